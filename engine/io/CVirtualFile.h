#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>
#include <IWriteFile.h>

#include <memory>
#include <vector>

namespace korvix::io {

// A growable file in memory, kept as a list of equal chunks: both an Irrlicht
// read file and write file, with one position and one reference count.
// Growing only appends chunks; written data is never moved. Sizes stay within
// 32 bits.
class CVirtualFile : public irr::io::IReadFile, public irr::io::IWriteFile, public CRefCounted
{
public:
	static constexpr long DefaultChunkSize = 65536;

	// A chunk size below 1 is replaced by DefaultChunkSize (logged).
	CVirtualFile(const irr::io::path& fileName, long chunkSize = DefaultChunkSize);

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	// Grows the file as needed; 0 when memory runs out or the size would pass 32 bits.
	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override;
	// The end of the data is a valid position; beyond it, or below 0, is refused.
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override { return Size; }
	long getPos() const override { return Pos; }
	const irr::io::path& getFileName() const override { return FileName; }

	long getChunkCount() const { return static_cast<long>(Chunks.size()); }

private:
	bool addChunks(long count);
	// Copies between the chunks at the position and buffer, moving the position.
	template <class Copy>
	void copyAtPosition(long count, Copy copy);

	std::vector<std::unique_ptr<unsigned char[]>> Chunks;
	long ChunkSize;
	long Size = 0; // the highest position a write reached
	long Pos = 0;
	irr::io::path FileName;
};

} // namespace korvix::io
