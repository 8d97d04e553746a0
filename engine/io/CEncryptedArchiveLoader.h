#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IArchiveLoader.h"

namespace korvix::io {

class ISettingsSource;
class IFileSystem;

// Scrambled content archives (".kca"). The key is the setting "AssetsCryptKey"
// as it is when an archive is mounted, one byte per character (the low byte).
class CEncryptedArchiveLoader : public IArchiveLoader
{
public:
	// The file system owns the loader and is not counted; settings (held) may be null.
	CEncryptedArchiveLoader(IFileSystem* fileSystem, ISettingsSource* settings);
	~CEncryptedArchiveLoader() override;

	bool recognises(irr::io::IReadFile* file) override;
	bool acceptsName(const std::string& name) override;
	IArchive* createArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths) override;
	IArchive* createArchive(const std::string& name, bool ignoreCase, bool ignorePaths) override;

private:
	std::string getKey() const;

	IFileSystem* FileSystem;
	CSmartPointer<ISettingsSource> Settings;
};

} // namespace korvix::io
