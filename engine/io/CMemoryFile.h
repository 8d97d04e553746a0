#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>
#include <IWriteFile.h>

namespace korvix::io {

// A file over one memory block of fixed size: both an Irrlicht read file and
// write file, with one position and one reference count. It never grows:
// reads and writes past the end are shortened.
class CMemoryFile : public irr::io::IReadFile, public irr::io::IWriteFile, public CRefCounted
{
public:
	// The block is borrowed and must outlive the file, unless deleteWhenDropped
	// is set: then it was allocated with new[] of bytes and the file frees it.
	CMemoryFile(void* memory, long size, const irr::io::path& fileName, bool deleteWhenDropped);
	~CMemoryFile() override;

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override;
	// The end of the data is a valid position; beyond it, or below 0, is refused.
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override { return Size; }
	long getPos() const override { return Pos; }
	const irr::io::path& getFileName() const override { return FileName; }

private:
	// How many of count bytes fit from the position to the end.
	long available(irr::u32 count) const;

	unsigned char* Memory;
	long Size;
	long Pos = 0;
	irr::io::path FileName;
	bool DeleteWhenDropped;
};

} // namespace korvix::io
