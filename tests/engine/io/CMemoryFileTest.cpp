/*
 * Checks a file that reads and writes a fixed block of memory in place. The fixture puts an
 * eight-byte file over its own array, so answers can be compared with the raw bytes. Reads, writes
 * and seeks share one position, and a transfer is cut at the end of the block instead of growing
 * it. The last test covers a block the file owns, a negative size and a null block.
 */
#include "engine/io/CMemoryFile.h"

#include "engine/core/CSmartPointer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace korvix::io {
namespace {

class CMemoryFileFixture : public ::testing::Test
{
protected:
	// The file takes Block's address before Block is filled, which works because it uses the array
	// in place. The final false keeps it from freeing an array it does not own.
	CMemoryFileFixture() : File(CSmartPointer<CMemoryFile>::adopt(new CMemoryFile(Block, 8, "block", false)))
	{
		std::memcpy(Block, "01234567", 8);
	}

	char Block[8];
	CSmartPointer<CMemoryFile> File;
};

TEST_F(CMemoryFileFixture, Seek)
{
	// Positions 0 to 8 are valid. From 3, a relative 5 lands on 8, while 6 would give 9 and leaves
	// the position at 3. Adding LONG_MAX to 3 would overflow a long.
	const struct
	{
		long Start;
		long Target;
		bool Relative;
		bool Accepted;
		long End;
	} cases[] = {
	    {0, 8, false, true, 8},  {0, 9, false, false, 0}, {0, -1, false, false, 0},  {3, 5, true, true, 8},
	    {3, 6, true, false, 3},  {3, -3, true, true, 0},  {3, -4, true, false, 3},   {5, 0, false, true, 0},
	    {3, LONG_MAX, true, false, 3}, {3, LONG_MIN, true, false, 3}, {3, LONG_MAX, false, false, 3},
	};
	for (const auto& c : cases) {
		ASSERT_TRUE(File->seek(c.Start));
		EXPECT_EQ(File->seek(c.Target, c.Relative), c.Accepted) << c.Start << " " << c.Target << " " << c.Relative;
		EXPECT_EQ(File->getPos(), c.End) << c.Start << " " << c.Target << " " << c.Relative;
	}
}

TEST_F(CMemoryFileFixture, ReadsAndWritesStopAtTheEnd)
{
	// Done is the smaller of Count and the bytes left: from 6, a count of 4 gives 8 - 6 = 2. The
	// two huge counts would be negative as signed 32-bit numbers.
	const struct
	{
		long Start;
		irr::u32 Count;
		irr::s32 Done;
	} cases[] = {{0, 3, 3}, {6, 4, 2}, {8, 4, 0}, {8, 0, 0}, {6, 0xFFFFFFFFu, 2}, {0, 0x80000000u, 8}};
	for (const auto& c : cases) {
		char buffer[16] = {};
		ASSERT_TRUE(File->seek(c.Start));
		EXPECT_EQ(File->read(buffer, c.Count), c.Done) << c.Start << " " << c.Count;
		EXPECT_EQ(std::string(buffer, c.Done), std::string(Block + c.Start, c.Done));
		EXPECT_EQ(File->getPos(), c.Start + c.Done);

		ASSERT_TRUE(File->seek(c.Start));
		EXPECT_EQ(File->write("abcdefghijklmnop", c.Count), c.Done) << c.Start << " " << c.Count;
		EXPECT_EQ(File->getPos(), c.Start + c.Done);
		EXPECT_EQ(File->getSize(), 8) << "a memory file never grows";
		// The write changed the shared block, so the digits are restored for the next case.
		std::memcpy(Block, "01234567", 8);
	}
	ASSERT_TRUE(File->seek(0));
	EXPECT_EQ(File->read(nullptr, 4), 0);
	EXPECT_EQ(File->write(nullptr, 4), 0);
	EXPECT_EQ(File->getPos(), 0);
}

TEST_F(CMemoryFileFixture, OverwriteInPlace)
{
	ASSERT_TRUE(File->seek(2));
	EXPECT_EQ(File->write("xy", 2), 2);
	EXPECT_EQ(std::string(Block, 8), "01xy4567");
	EXPECT_EQ(File->getSize(), 8);
}

TEST_F(CMemoryFileFixture, BothSidesShareOnePositionAndOneCount)
{
	irr::io::IReadFile* readSide = File.get();
	irr::io::IWriteFile* writeSide = File.get();
	ASSERT_TRUE(writeSide->seek(5));
	EXPECT_EQ(readSide->getPos(), 5);
	char c = 0;
	EXPECT_EQ(readSide->read(&c, 1), 1);
	EXPECT_EQ(c, '5');
	EXPECT_EQ(writeSide->getPos(), 6);
	EXPECT_EQ(&readSide->getFileName(), &writeSide->getFileName());
	EXPECT_EQ(readSide->getFileName(), irr::io::path("block"));

	// A reference taken through one interface can be released through the other.
	readSide->grab();
	EXPECT_EQ(writeSide->getReferenceCount(), 2);
	writeSide->drop();
	EXPECT_EQ(File->getReferenceCount(), 1);
}

TEST(CMemoryFileTest, OwnedBlockIsFreedAndBadSizesAreEmpty)
{
	// The sanitizer build checks that the block is freed with the matching delete.
	CSmartPointer<CMemoryFile> owned =
	    CSmartPointer<CMemoryFile>::adopt(new CMemoryFile(new unsigned char[4]{1, 2, 3, 4}, 4, "owned", true));
	unsigned char byte = 0;
	ASSERT_TRUE(owned->seek(3));
	EXPECT_EQ(owned->read(&byte, 1), 1);
	EXPECT_EQ(byte, 4);

	CSmartPointer<CMemoryFile> negative =
	    CSmartPointer<CMemoryFile>::adopt(new CMemoryFile(&byte, -5, "negative", false));
	EXPECT_EQ(negative->getSize(), 0);
	EXPECT_EQ(negative->read(&byte, 1), 0);
	CSmartPointer<CMemoryFile> null = CSmartPointer<CMemoryFile>::adopt(new CMemoryFile(nullptr, 16, "null", false));
	EXPECT_EQ(null->getSize(), 0);
	EXPECT_EQ(null->write(&byte, 1), 0);
	EXPECT_FALSE(null->seek(1));
}

} // namespace
} // namespace korvix::io
