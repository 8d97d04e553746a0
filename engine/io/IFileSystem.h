#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace irr::io {
class IReadFile;
}

namespace korvix::io {

// Every file the engine reads or writes goes through one file system.
class IFileSystem : public virtual CRefCounted
{
public:
	// The named file opened for reading (the caller drops it), or null.
	virtual irr::io::IReadFile* openFile(const std::string& name) = 0;
};

// A new file system; the caller owns the reference.
IFileSystem* createFileSystem();

} // namespace korvix::io
