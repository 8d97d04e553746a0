// Particle collections and emitter files over arbitrary bytes, through the
// "prtc" and "pemt" processors with a content manager; then every emitter the
// collection registered feeds a particle system that is ticked and drawn.
// Nothing may crash, an emitter without a name must not be registered, and no
// array may hold more particles than its capacity.
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CLogger.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/ParticleCollection.h"
#include "engine/nodes/ParticleSystemNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

namespace {

// Opens no file: collections name no other files.
class CNoFilesFileSystem : public io::CFileSystem
{
public:
	CNoFilesFileSystem() : io::CFileSystem(nullptr) {}
	irr::io::IReadFile* openFile(const std::string&) override { return nullptr; }
};

CSmartPointer<CContent> load(IContentProcessor* processor, CContentManager* manager, std::vector<unsigned char>& bytes,
	const char* name)
{
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), name, false));
	return CSmartPointer<CContent>::adopt(processor->load(manager, file.get(), ContentId(manager, name)));
}

void run(CContentManager* manager, AtlasTexture* atlas, const std::string& name)
{
	auto node = CSmartPointer<ParticleSystemNode>::adopt(new ParticleSystemNode(ContentId(manager, "")));
	node->setAtlasTexture(atlas);
	node->setEmitterName(name);
	BaseEmitter* emitter = node->getEmitter();
	if (!emitter)
		__builtin_trap();
	for (int tick = 0; tick < 40; ++tick) {
		emitter->onTick(BaseEmitter::TickInterval);
		node->updateParticles(ParticleSystemNode::TickInterval);
		if (node->getParticles().getCount() > ParticleSystemNode::MaxParticles)
			__builtin_trap();
	}
	RenderList list;
	node->collectRenderables(list);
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
	static auto* processors = createEngineContentProcessors(nullptr, nullptr, fileSystem, nullptr);
	// a picture without a driver texture: quads are made, nothing is drawn
	static auto* texture = new TextureContent(ContentId(), "spark.png", nullptr, nullptr, nullptr);
	static auto* atlas = new AtlasTexture(ContentId(nullptr, "spark.png"), texture, irr::core::rectf(0.f, 0.f, 1.f, 1.f),
		irr::core::vector2df(0.f, 0.f), irr::core::vector2df(0.f, 0.f));

	std::vector<unsigned char> bytes(data, data + size);
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, fileSystem, processors));
	auto content = load(processors->findProcessor(ECT_PARTICLE_COLLECTION), manager.get(), bytes, "effects.xml");
	if (auto* collection = dynamic_cast<ParticleCollection*>(content.get())) {
		if (collection->getEmitter(""))
			__builtin_trap();
		// at most a few, so that one input stays quick
		int shown = 0;
		for (const std::string& name : collection->getEmitterNames()) {
			if (shown++ == 4)
				break;
			run(manager.get(), atlas, name);
		}
	}
	auto emitter = load(processors->findProcessor(ECT_PARTICLE_EMITTER), manager.get(), bytes, "emitter.xml");
	if (emitter && !dynamic_cast<BaseEmitter*>(emitter.get()))
		__builtin_trap();
	manager->releaseAllContent();
	return 0;
}
