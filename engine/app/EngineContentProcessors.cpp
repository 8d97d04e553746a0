/*
 * Builds the registry of content processors for the engine. A table pairs content type codes with
 * small maker functions of one signature, and createEngineContentProcessors walks it from top to
 * bottom, calls each maker with the caller's services and hands the result to a new manager. Each
 * maker picks from the services what its processor's constructor takes, so a further content kind
 * needs a maker and a table row while the loop stays as it is.
 */
#include "engine/app/EngineContentProcessors.h"

#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/CImageProcessor.h"
#include "engine/content/CTextureProcessor.h"
#include "engine/nodes/CAtlasTextureCollectionProcessor.h"
#include "engine/nodes/CAtlasTextureProcessor.h"
#include "engine/nodes/CFontProcessor.h"
#include "engine/nodes/CParticleCollectionProcessor.h"
#include "engine/nodes/CParticleEmitterProcessor.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/CSceneNodeProcessor.h"
#include "engine/sound/CSoundPackProcessor.h"
#include "engine/sound/CSoundProcessor.h"

namespace korvix {

namespace {

using ProcessorMaker = IContentProcessor* (*)(const SContentProcessorServices& services);

// Like the makers below, returns the object with the reference that new gave it, which the loop in
// createEngineContentProcessors adopts. The service pointers are passed on unchecked, null
// included.
IContentProcessor* makeTextureProcessor(const SContentProcessorServices& services)
{
	return new CTextureProcessor(services.VideoDevice);
}

IContentProcessor* makeAtlasTextureProcessor(const SContentProcessorServices& services)
{
	return new CAtlasTextureProcessor(services.VideoDevice);
}

IContentProcessor* makeAtlasTextureCollectionProcessor(const SContentProcessorServices& services)
{
	return new CAtlasTextureCollectionProcessor(services.FileSystem);
}

IContentProcessor* makeFontProcessor(const SContentProcessorServices& services)
{
	return new CFontProcessor(services.VideoDevice, services.FileSystem);
}

// Needs no service; the unnamed parameter is there to fit ProcessorMaker.
IContentProcessor* makeImageProcessor(const SContentProcessorServices&) { return new CImageProcessor(); }

IContentProcessor* makeSceneNodeProcessor(const SContentProcessorServices& services)
{
	return new CSceneNodeProcessor(services.FileSystem, services.NodeFactory, services.VideoDevice);
}

IContentProcessor* makeSoundProcessor(const SContentProcessorServices& services)
{
	return new CSoundProcessor(services.AudioDriver);
}

IContentProcessor* makeSoundPackProcessor(const SContentProcessorServices& services)
{
	return new CSoundPackProcessor(services.FileSystem, services.AudioDriver);
}

IContentProcessor* makeParticleCollectionProcessor(const SContentProcessorServices& services)
{
	return new CParticleCollectionProcessor(services.FileSystem);
}

IContentProcessor* makeParticleEmitterProcessor(const SContentProcessorServices& services)
{
	return new CParticleEmitterProcessor(services.FileSystem);
}

struct SEngineProcessor
{
	// Not read by the loop: addProcessor goes by the processor's own getTypeCode(), so the two
	// must be kept equal by hand.
	ContentTypeCode Type;
	// null while the processor's class is not part of the engine
	ProcessorMaker Make;
};

// Every content kind of the engine, in the order its processor is registered.
// Each maker takes the driver, file system or node factory it needs.
const SEngineProcessor EngineProcessors[] = {
	{ECT_TEXTURE, &makeTextureProcessor},
	{ECT_ATLAS_TEXTURE, &makeAtlasTextureProcessor},
	{ECT_ATLAS_TEXTURE_COLLECTION, &makeAtlasTextureCollectionProcessor},
	{ECT_IMAGE, &makeImageProcessor},
	{ECT_SCENE_NODE, &makeSceneNodeProcessor},
	{ECT_FONT, &makeFontProcessor},
	{ECT_PARTICLE_COLLECTION, &makeParticleCollectionProcessor},
	{ECT_PARTICLE_EMITTER, &makeParticleEmitterProcessor},
	{ECT_SOUND, &makeSoundProcessor},
	{ECT_SOUND_PACK, &makeSoundPackProcessor},
};

} // namespace

CContentProcessorsManager* createEngineContentProcessors(const SContentProcessorServices& services)
{
	auto* manager = new CContentProcessorsManager(services.VideoDevice);
	for (const auto& entry : EngineProcessors) {
		// Such a type gets no processor, and findProcessor answers null for it.
		if (!entry.Make)
			continue;
		// adopt takes over the maker's reference without adding one, and addProcessor takes its
		// own. When processor goes out of scope the manager's reference is the one left; had the
		// manager refused it as a duplicate, the object would be released here.
		auto processor = CSmartPointer<IContentProcessor>::adopt(entry.Make(services));
		manager->addProcessor(processor.get());
	}
	return manager;
}

CContentProcessorsManager* createEngineContentProcessors(video::CVideoDevice* videoDevice,
	IAudioDriver* audioDriver, io::IFileSystem* fileSystem, CNodeFactory* nodeFactory)
{
	return createEngineContentProcessors({videoDevice, audioDriver, fileSystem, nodeFactory});
}

} // namespace korvix
