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
	auto* pack = new CSoundPack(id);
	const std::string fileName = file->getFileName().c_str();
	if (manager)
		manager->pushFolder(fileName);
	pack->load(reader.get(), Driver.get());
	if (manager)
		manager->popFolder();
	reader = nullptr;
	getLogger()->logWithSource("Loaded sound pack", fileName.c_str(), ELL_INFORMATION);
	return pack;
}

bool CSoundPackProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) { return true; }

void CSoundPackProcessor::handleAll(CEvent*, ContentMap&) {}

} // namespace korvix
