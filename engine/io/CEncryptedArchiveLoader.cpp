/*
 * Spots scrambled archives by their header or by their extension, and creates them with the key
 * the settings hold at that moment. Creating by name opens the file through the file system and
 * continues in the overload that takes a file.
 */
#include "engine/io/CEncryptedArchiveLoader.h"

#include "engine/io/ArchiveNames.h"
#include "engine/io/CEncryptedArchive.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/ISettingsSource.h"

namespace korvix::io {

CEncryptedArchiveLoader::CEncryptedArchiveLoader(IFileSystem* fileSystem, ISettingsSource* settings)
	: FileSystem(fileSystem), Settings(settings)
{
}

CEncryptedArchiveLoader::~CEncryptedArchiveLoader() = default;

bool CEncryptedArchiveLoader::recognises(irr::io::IReadFile* file)
{
	uint8_t header[16] = {};
	if (!file || !file->seek(0))
		return false;
	const irr::s32 read = file->read(header, sizeof(header));
	// Rewound so that whoever reads next starts at the header. A file shorter than 16 bytes fails
	// the count test below.
	file->seek(0);
	return read == static_cast<irr::s32>(sizeof(header)) && header[0] == 'K' && header[1] == 'C' &&
		header[2] == 'A' && header[3] == 0;
}

bool CEncryptedArchiveLoader::acceptsName(const std::string& name)
{
	return equalsIgnoringAsciiCase(getFileExtension(name), "kca");
}

std::string CEncryptedArchiveLoader::getKey() const
{
	if (!Settings)
		return {};
	const std::wstring text = Settings->getSettingText("AssetsCryptKey");
	std::string key;
	key.reserve(text.size());
	// Characters above 0xff lose their upper bits: 0x141 becomes the byte 0x41.
	for (wchar_t c : text)
		key += static_cast<char>(static_cast<uint32_t>(c) & 0xff);
	return key;
}

IArchive* CEncryptedArchiveLoader::createArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return nullptr;
	file->seek(0);
	return CEncryptedArchive::create(file, getKey(), ignoreCase, ignorePaths);
}

IArchive* CEncryptedArchiveLoader::createArchive(const std::string& name, bool ignoreCase, bool ignorePaths)
{
	// adopt() takes over the reference openFile() gave, so it is let go on return whether or not
	// an archive was made.
	CSmartPointer<irr::io::IReadFile> file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(name));
	return file ? createArchive(file.get(), ignoreCase, ignorePaths) : nullptr;
}

} // namespace korvix::io
