/*
 * Pins the byte order of archive names and the case folding that is limited to ASCII letters.
 */
#include "engine/io/ArchiveNames.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

TEST(ArchiveNames, OrderIsBytewiseSignedWithPrefixesFirst)
{
	struct SCase
	{
		const char* A;
		const char* B;
		bool Before;
	};
	const SCase cases[] = {
		{"a", "b", true},
		{"b", "a", false},
		{"a", "a", false},
		{"a", "ab", true},
		{"ab", "a", false},
		{"B", "a", true},
		// bytes of 128 and more count as negative
		{"\xe9", "a", true},
		{"a", "\xe9", false},
	};
	for (const SCase& c : cases)
		EXPECT_EQ(isArchiveNameBefore(c.A, c.B), c.Before) << c.A << " " << c.B;
}

TEST(ArchiveNames, CaseFoldingTouchesAsciiLettersOnly)
{
	// @ and [ sit right beside A and Z, and ` and { beside a and z, so a range that is off by one
	// shows here.
	EXPECT_EQ(toLowerAscii("@AZ[`az{\xc9"), "@az[`az{\xc9");
	EXPECT_TRUE(equalsIgnoringAsciiCase("ZiP", "zIp"));
	EXPECT_FALSE(equalsIgnoringAsciiCase("zi", "zip"));
	EXPECT_FALSE(equalsIgnoringAsciiCase("\xc9", "\xe9"));
}

} // namespace
} // namespace korvix::io
