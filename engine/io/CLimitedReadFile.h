#pragma once

#include "engine/io/CSharedReadFile.h"

#include <string>

namespace korvix::io {

// A window of an archive's file (a stored zip entry) with its own position.
class CLimitedReadFile : public irr::io::IReadFile, public CRefCounted
{
public:
	// The window must lie inside the file; the archive checked it.
	CLimitedReadFile(CSharedReadFile* file, uint64_t start, uint32_t size, const std::string& name);

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override { return static_cast<long>(Size); }
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	CSharedReadFileHold File;
	uint64_t Start;
	uint32_t Size;
	long Position = 0;
	irr::io::path Name;
};

} // namespace korvix::io
