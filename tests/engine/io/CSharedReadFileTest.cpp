/*
 * Checks reads at a given offset in a ten-byte file: readAt succeeds only if the whole range fits,
 * while readSomeAt returns how many bytes it could give.
 */
#include "engine/io/CSharedReadFile.h"
#include "tests/support/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvix::io {
namespace {

TEST(CSharedReadFile, ReadsOnlyInsideTheFile)
{
	auto bytes = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile("0123456789", "ten"));
	auto file = CSmartPointer<CSharedReadFile>::adopt(new CSharedReadFile(bytes.get()));
	struct SCase
	{
		uint64_t Offset;
		uint32_t Count;
		bool Exact;
		uint32_t Some;
	};
	// Offset 9 with count 2 has one byte left, so Exact is false and Some is 1. An empty range is
	// accepted at 10 but not at 11. UINT64_MAX + 1 would wrap to 0.
	const SCase cases[] = {
		{0, 10, true, 10},
		{8, 2, true, 2},
		{10, 0, true, 0},
		{9, 2, false, 1},
		{10, 1, false, 0},
		{11, 0, false, 0},
		{UINT64_MAX, 1, false, 0},
	};
	for (const SCase& c : cases) {
		char buffer[10] = {};
		EXPECT_EQ(file->readAt(c.Offset, buffer, c.Count), c.Exact) << c.Offset << " " << c.Count;
		EXPECT_EQ(file->readSomeAt(c.Offset, buffer, c.Count), c.Some) << c.Offset << " " << c.Count;
		// substr throws for an offset past the end, so cases without bytes skip the comparison.
		if (c.Some > 0) {
			EXPECT_EQ(std::string(buffer, c.Some), std::string("0123456789").substr(c.Offset, c.Some));
		}
	}
}

} // namespace
} // namespace korvix::io
