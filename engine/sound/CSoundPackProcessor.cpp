#include "engine/sound/CSoundPackProcessor.h"

#include "engine/content/CXmlContentFile.h"
#include "engine/sound/CSoundPack.h"

namespace korvix {

CSoundPackProcessor::CSoundPackProcessor(io::IFileSystem* fileSystem, IAudioDriver* driver)
	: FileSystem(fileSystem), Driver(driver)
{
}

CContent* CSoundPackProcessor::load(CContentManager* manager, irr::io::IReadFile* file, const ContentId& id)
{
	CXmlContentFile xml(manager, FileSystem.get(), file);
	if (!xml.getReader())
		return nullptr;
	auto pack = CSmartPointer<CSoundPack>::adopt(new CSoundPack(id));
	if (!xml.readInFolder([&] { return pack->load(xml.getReader(), Driver.get()); }))
		return xml.refuse("No SoundPack element in the sound pack");
	return xml.loaded(pack, "sound pack");
}

// nothing is written, so the content manager must not put the empty file in place of the old one
bool CSoundPackProcessor::save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) { return false; }

void CSoundPackProcessor::handleAll(CEvent*, ContentMap&) {}

} // namespace korvix
