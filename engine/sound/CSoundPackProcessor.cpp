#include "engine/sound/CSoundPackProcessor.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundPack.h"

namespace korvix {

CSoundPackProcessor::CSoundPackProcessor(io::IFileSystem* fileSystem, IAudioDriver* driver)
	: FileSystem(fileSystem), Driver(driver)
{
}

CContent* CSoundPackProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	if (!FileSystem || !file)
		return nullptr;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(FileSystem->createXMLReader(file));
	if (!reader)
		return nullptr;
	auto pack = CSmartPointer<CSoundPack>::adopt(new CSoundPack(id));
	const std::string fileName = file->getFileName().c_str();
	if (manager)
		manager->pushFolder(fileName);
	const bool isPack = pack->load(reader.get(), Driver.get());
	if (manager)
		manager->popFolder();
	reader = nullptr;
	if (!isPack) {
		getLogger()->logWithSource("No SoundPack element in the sound pack", fileName.c_str(), ELL_ERROR);
		return nullptr;
	}
	getLogger()->logWithSource("Loaded sound pack", fileName.c_str(), ELL_INFORMATION);
	return pack.release();
}

// nothing is written, so the content manager must not put the empty file in place of the old one
bool CSoundPackProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) { return false; }

void CSoundPackProcessor::handleAll(CEvent*, ContentMap&) {}

} // namespace korvix
