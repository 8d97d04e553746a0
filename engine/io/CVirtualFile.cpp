/*
 * Keeps a file's bytes in equal memory chunks that are added as writes need them. read() and
 * write() check their range first and then share copyAtPosition(), which splits the range at chunk
 * borders and moves the one position both use. Because seek() stops at Size, writes leave no gaps,
 * and the unset bytes of a new chunk stay out of reach of read().
 */
#include "engine/io/CVirtualFile.h"
#include "engine/io/FilePosition.h"

#include "engine/core/CLogger.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace korvix::io {

CVirtualFile::CVirtualFile(const irr::io::path& fileName, long chunkSize)
    : ChunkSize(chunkSize), FileName(fileName)
{
	if (ChunkSize < 1 || ChunkSize > INT32_MAX) {
		getLogger()->log(("Bad chunk size " + std::to_string(chunkSize) + " for virtualFile " + fileName.c_str() +
		                  ", using " + std::to_string(DefaultChunkSize))
		                     .c_str(),
		                 ELL_WARNING);
		ChunkSize = DefaultChunkSize;
	}
}

bool CVirtualFile::addChunks(long count)
{
	// Chunks added before a failure stay; write() then leaves Size and Pos alone, and the next
	// write counts them as capacity.
	for (long i = 0; i < count; ++i) {
		unsigned char* chunk = new (std::nothrow) unsigned char[static_cast<size_t>(ChunkSize)];
		if (!chunk) {
			getLogger()->log(("Not enough memory for write data in virtualFile " + std::string(FileName.c_str())).c_str(),
			                 ELL_ERROR);
			return false;
		}
		Chunks.emplace_back(chunk);
	}
	return true;
}

template <class Copy>
void CVirtualFile::copyAtPosition(long count, Copy copy)
{
	long done = 0;
	while (done < count) {
		const size_t index = static_cast<size_t>(Pos / ChunkSize);
		const long offset = Pos % ChunkSize;
		// With chunks of 100, 50 bytes at position 80 are copied as 20 in chunk 0 and 30 in chunk
		// 1. The chunks must already exist, as the index is not checked.
		const long piece = std::min(count - done, ChunkSize - offset);
		copy(Chunks[index].get() + offset, done, piece);
		done += piece;
		Pos += piece;
	}
}

irr::s32 CVirtualFile::read(void* buffer, irr::u32 sizeToRead)
{
	// In 64 bits: a huge count cannot wrap past the end.
	const int64_t count = std::min<int64_t>(sizeToRead, int64_t(Size) - Pos);
	if (!buffer || count <= 0)
		return 0;
	unsigned char* out = static_cast<unsigned char*>(buffer);
	copyAtPosition(static_cast<long>(count),
	               [out](unsigned char* chunk, long done, long piece) { std::memcpy(out + done, chunk, piece); });
	return static_cast<irr::s32>(count);
}

irr::s32 CVirtualFile::write(const void* buffer, irr::u32 sizeToWrite)
{
	if (!buffer || sizeToWrite == 0)
		return 0;
	const int64_t end = int64_t(Pos) + sizeToWrite;
	if (end > INT32_MAX) {
		getLogger()->log(("Write past 2 GiB refused in virtualFile " + std::string(FileName.c_str())).c_str(), ELL_ERROR);
		return 0;
	}
	// A write that ends on a chunk boundary already adds the next chunk.
	const int64_t capacity = int64_t(Chunks.size()) * ChunkSize;
	// With chunks of 100 and none yet, end 250 gives 250 / 100 - 0 + 1 = 3 chunks, and end 100
	// gives 2.
	if (end >= capacity && !addChunks(static_cast<long>(end / ChunkSize - static_cast<int64_t>(Chunks.size()) + 1)))
		return 0;
	const unsigned char* in = static_cast<const unsigned char*>(buffer);
	copyAtPosition(static_cast<long>(sizeToWrite),
	               [in](unsigned char* chunk, long done, long piece) { std::memcpy(chunk, in + done, piece); });
	// Overwriting inside the file leaves Size as it was.
	Size = std::max(Size, Pos);
	return static_cast<irr::s32>(sizeToWrite);
}

bool CVirtualFile::seek(long finalPos, bool relativeMovement)
{
	return seekWithin(Pos, Size, finalPos, relativeMovement);
}

} // namespace korvix::io
