#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>
#include <cstdio>
#include <string>

namespace korvix::io {

// A regular file on the disk, read through the C library. Each one has its own
// position.
class CDiskReadFile : public irr::io::IReadFile, public CRefCounted
{
public:
	// Null when path is not a regular file that can be opened (logged when it
	// is something else: a folder, a FIFO, a device). reportedName is
	// what getFileName answers (the name as it was asked for).
	static CDiskReadFile* open(const std::string& path, const std::string& reportedName);
	~CDiskReadFile() override;

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override { return Size; }
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	CDiskReadFile(std::FILE* file, long size, const std::string& reportedName);

	std::FILE* File;
	long Size;
	long Position = 0;
	irr::io::path Name;
};

} // namespace korvix::io
