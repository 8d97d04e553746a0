// Sound packs over arbitrary bytes, through the "sndp" processor with a content
// manager (bytes without a "SoundPack" element load nothing), and again with a
// driver whose streaming threshold the cues override. Nothing may crash or
// leave the threshold changed; the cues register and are played and stopped.
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CNullAudioDriver.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"
#include "engine/sound/CSoundPackProcessor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

namespace {

constexpr uint32_t Threshold = 12345;

// Opens no file: the names a pack gives go no further than the content manager.
class CNoFilesFileSystem : public io::CFileSystem
{
public:
	CNoFilesFileSystem() : io::CFileSystem(nullptr) {}
	irr::io::IReadFile* openFile(const std::string&) override { return nullptr; }
};

void playAll(CSoundPack& pack)
{
	auto manager = CSmartPointer<CSoundManager>::adopt(new CSoundManager(nullptr));
	pack.registerCues(manager.get());
	for (size_t i = 0; i < pack.getCueCount(); ++i) {
		const NameId name = pack.getCue(i)->getName();
		manager->playCue(name, i % 2 == 0, static_cast<int32_t>(i % 3) * 100 - 100);
		manager->stopCue(name, 50);
	}
	manager->update(60);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool quiet = [] {
		getLogger()->setSink(nullptr);
		return true;
	}();
	(void)quiet;
	static auto* fileSystem = new CNoFilesFileSystem();
	static auto* driver = new CNullAudioDriver(fileSystem);
	static auto* processors = createEngineContentProcessors(nullptr, driver, fileSystem, nullptr);
	static auto* processor = processors->findProcessor(ECT_SOUND_PACK);

	std::vector<unsigned char> bytes(data, data + size);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "sounds/pack.xml", false));
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, fileSystem, processors));
	auto content = CSmartPointer<CContent>::adopt(
		processor->load(manager.get(), file.get(), ContentId(manager.get(), "sounds/pack.xml")));
	auto* pack = dynamic_cast<CSoundPack*>(content.get());
	if (content && !pack)
		__builtin_trap();
	if (pack)
		playAll(*pack);

	file->seek(0);
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	auto again = CSmartPointer<CSoundPack>::adopt(new CSoundPack(ContentId()));
	driver->setStreamingThreshold(Threshold);
	// the processor gives a pack exactly when the bytes hold a "SoundPack" element
	if (again->load(reader.get(), driver) != (pack != nullptr))
		__builtin_trap();
	if (driver->getStreamingThreshold() != Threshold || (pack && again->getCueCount() != pack->getCueCount()))
		__builtin_trap();
	playAll(*again);
	return 0;
}
