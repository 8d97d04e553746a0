/*
 * Checks a growing in-memory file that stores its bytes in chunks of a chosen size. Tests write
 * through it, move the shared position back and read again, so data has to survive crossing chunk
 * borders. Seeking stops at the written size, and overwriting inside that size does not change it.
 * The last test covers an unusable chunk size, null buffers and empty transfers.
 */
#include "engine/io/CVirtualFile.h"

#include "engine/core/CSmartPointer.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvix::io {
namespace {

CSmartPointer<CVirtualFile> makeFile(long chunkSize)
{
	return CSmartPointer<CVirtualFile>::adopt(new CVirtualFile("virtual", chunkSize));
}

TEST(CVirtualFileTest, ChunkedWritesAndReads)
{
	auto file = makeFile(4);
	EXPECT_EQ(file->write("0123", 4), 4);
	EXPECT_EQ(file->getChunkCount(), 2) << "a write ending on a chunk boundary adds the next chunk";
	EXPECT_EQ(file->write("456", 3), 3);
	EXPECT_EQ(file->getSize(), 7);
	EXPECT_EQ(file->getChunkCount(), 2);

	ASSERT_TRUE(file->seek(2));
	char buffer[16] = {};
	// Seven bytes are stored and the position is 2, so a request for 10 yields 7 - 2 = 5.
	EXPECT_EQ(file->read(buffer, 10), 5);
	EXPECT_EQ(std::string(buffer, 5), "23456");
	EXPECT_EQ(file->getPos(), 7);
	EXPECT_EQ(file->read(buffer, 1), 0);
	EXPECT_EQ(file->read(buffer, 0xFFFFFFFFu), 0);
}

TEST(CVirtualFileTest, LargeWriteAcrossManyChunks)
{
	auto file = makeFile(3);
	std::string data;
	for (int i = 0; i < 100; ++i)
		data += static_cast<char>('A' + i % 26);
	EXPECT_EQ(file->write(data.data(), 100), 100);
	// 100 bytes fill 33 chunks of 3 and leave one byte for the 34th.
	EXPECT_EQ(file->getChunkCount(), 34);
	ASSERT_TRUE(file->seek(0));
	std::string back(100, '\0');
	EXPECT_EQ(file->read(back.data(), 100), 100);
	EXPECT_EQ(back, data);
}

TEST(CVirtualFileTest, OverwriteKeepsTheSize)
{
	auto file = makeFile(4);
	EXPECT_EQ(file->write("0123456789", 10), 10);
	ASSERT_TRUE(file->seek(0));
	EXPECT_EQ(file->write("ab", 2), 2);
	EXPECT_EQ(file->getSize(), 10);
	EXPECT_EQ(file->getPos(), 2);
	// The position is 2 after the overwrite, so -2 relative returns to the start.
	ASSERT_TRUE(file->seek(-2, true));
	char buffer[10];
	EXPECT_EQ(file->read(buffer, 10), 10);
	EXPECT_EQ(std::string(buffer, 10), "ab23456789");
}

TEST(CVirtualFileTest, SeekLimitsAndSharedPosition)
{
	auto file = makeFile(4);
	EXPECT_EQ(file->write("abcde", 5), 5);
	irr::io::IReadFile* readSide = file.get();
	irr::io::IWriteFile* writeSide = file.get();
	EXPECT_TRUE(writeSide->seek(5));
	EXPECT_FALSE(writeSide->seek(6));
	EXPECT_EQ(readSide->getPos(), 5);
	EXPECT_FALSE(readSide->seek(-6, true));
	// From position 5 the sum would overflow a long; the seek must fail and leave the position,
	// since the next step moves back exactly 5 to reach 0.
	EXPECT_FALSE(readSide->seek(LONG_MAX, true));
	EXPECT_TRUE(readSide->seek(-5, true));
	EXPECT_EQ(writeSide->getPos(), 0);
	EXPECT_EQ(readSide->getSize(), 5);
}

TEST(CVirtualFileTest, BadArguments)
{
	// The capture has to exist before the file is made, because the warning comes from its
	// construction.
	test::CScopedLogCapture log;
	auto file = makeFile(0);
	EXPECT_TRUE(log.contains("Bad chunk size 0 for virtualFile virtual, using 65536", ELL_WARNING));
	EXPECT_EQ(file->write("x", 1), 1);
	EXPECT_EQ(file->getChunkCount(), 1);
	EXPECT_EQ(file->write(nullptr, 4), 0);
	EXPECT_EQ(file->write("x", 0), 0);
	EXPECT_EQ(file->getSize(), 1);
	ASSERT_TRUE(file->seek(0));
	EXPECT_EQ(file->read(nullptr, 1), 0);
	char byte = 0;
	EXPECT_EQ(file->read(&byte, 1), 1);
	EXPECT_EQ(file->read(&byte, 1), 0);
}

} // namespace
} // namespace korvix::io
