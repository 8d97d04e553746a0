#pragma once

#include "engine/io/IArchive.h"

namespace korvix::io {

// A disk folder mounted as an archive ("mount"). It lists nothing; names are
// opened below its base path, ignoring case when not found as given, and
// never outside it.
class CFolderArchive : public IArchive
{
public:
	// The case of names is ignored when they are not found as given, the way
	// content expects; paths are always kept.
	explicit CFolderArchive(const std::string& absolutePath);

	// The base path, with '/' separators and a trailing '/'.
	const std::string& getName() const override { return BasePath; }
	const std::string& getType() const override { return Type; }
	unsigned getFileCount() const override { return 0; }
	irr::io::IReadFile* openFile(unsigned) override { return nullptr; }
	// The file reports the name as it was asked for.
	irr::io::IReadFile* openFile(const std::string& name) override;
	// 1 when the name opens (an existence answer, not an index), else -1.
	int findFile(const std::string& name) override;
	const ArchiveEntry* getFileInfo(unsigned) const override { return nullptr; }

private:
	std::string BasePath;
	std::string Type = "mount";
};

} // namespace korvix::io
