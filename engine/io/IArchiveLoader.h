#pragma once

#include "engine/io/IArchive.h"

namespace korvix::io {

// Makes archives of one kind; the file system asks its loaders in order.
class IArchiveLoader : public virtual CRefCounted
{
public:
	// file is at position 0.
	virtual bool recognises(irr::io::IReadFile* file) = 0;
	// By the name's extension.
	virtual bool acceptsName(const std::string& name) = 0;
	// The archive holds its own reference to file.
	virtual IArchive* createArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths) = 0;
	virtual IArchive* createArchive(const std::string& name, bool ignoreCase, bool ignorePaths) = 0;
};

} // namespace korvix::io
