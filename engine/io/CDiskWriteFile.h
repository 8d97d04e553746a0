#pragma once

#include "engine/core/CRefCounted.h"

#include <IWriteFile.h>
#include <cstdio>
#include <string>

namespace korvix::io {

// A file on the disk opened for writing, truncated or appended to.
class CDiskWriteFile : public irr::io::IWriteFile, public CRefCounted
{
public:
	// Null when the file cannot be opened for writing (or is a folder).
	static CDiskWriteFile* open(const std::string& path, bool append);
	~CDiskWriteFile() override;

	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getPos() const override;
	const irr::io::path& getFileName() const override { return Name; }

private:
	CDiskWriteFile(std::FILE* file, const std::string& path);

	std::FILE* File;
	irr::io::path Name;
};

} // namespace korvix::io
