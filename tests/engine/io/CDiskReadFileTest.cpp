/*
 * Checks that a disk file accepts seeks from its start up to and including its end, and that
 * refused seeks and null reads leave the position alone.
 */
#include "engine/core/CSmartPointer.h"
#include "engine/io/CDiskReadFile.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

TEST(CDiskReadFile, SeeksWithinTheFileOnly)
{
	test::CTemporaryFolder folder;
	folder.writeFile("ten.bin", "0123456789");
	auto file = CSmartPointer<CDiskReadFile>::adopt(CDiskReadFile::open(folder / "ten.bin", "ten.bin"));
	ASSERT_TRUE(file);
	// With ten bytes, 10 is the last valid position: from 4, a relative 6 lands on it, while 7
	// gives 11 and -5 gives -1.
	const struct
	{
		long Start;
		long Target;
		bool Relative;
		bool Accepted;
	} cases[] = {{0, 10, false, true}, {0, 11, false, false}, {0, -1, false, false}, {4, 6, true, true},
		{4, 7, true, false}, {4, -5, true, false}};
	for (const auto& c : cases) {
		ASSERT_TRUE(file->seek(c.Start));
		EXPECT_EQ(file->seek(c.Target, c.Relative), c.Accepted) << c.Start << " " << c.Target;
		EXPECT_EQ(file->getPos(), c.Accepted ? (c.Relative ? c.Start : 0) + c.Target : c.Start);
	}
	ASSERT_TRUE(file->seek(0));
	EXPECT_EQ(file->read(nullptr, 4), 0);
	EXPECT_EQ(file->getPos(), 0);
	EXPECT_STREQ(file->getFileName().c_str(), "ten.bin");
}

} // namespace
} // namespace korvix::io
