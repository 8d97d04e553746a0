#include "engine/content/CContentProcessorsManager.h"

#include "engine/core/CLogger.h"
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

#include <string>

namespace korvix {

namespace {

using ProcessorMaker = IContentProcessor* (*)(const CContentProcessorsManager& manager);

IContentProcessor* makeTextureProcessor(const CContentProcessorsManager& manager)
{
	return new CTextureProcessor(manager.getVideoDevice());
}

IContentProcessor* makeAtlasTextureProcessor(const CContentProcessorsManager& manager)
{
	return new CAtlasTextureProcessor(manager.getVideoDevice());
}

IContentProcessor* makeAtlasTextureCollectionProcessor(const CContentProcessorsManager& manager)
{
	return new CAtlasTextureCollectionProcessor(manager.getFileSystem());
}

IContentProcessor* makeFontProcessor(const CContentProcessorsManager& manager)
{
	return new CFontProcessor(manager.getVideoDevice(), manager.getFileSystem());
}

IContentProcessor* makeImageProcessor(const CContentProcessorsManager&) { return new CImageProcessor(); }

IContentProcessor* makeSceneNodeProcessor(const CContentProcessorsManager& manager)
{
	return new CSceneNodeProcessor(manager.getFileSystem(), manager.getNodeFactory());
}

IContentProcessor* makeSoundProcessor(const CContentProcessorsManager& manager)
{
	return new CSoundProcessor(manager.getAudioDriver());
}

IContentProcessor* makeSoundPackProcessor(const CContentProcessorsManager& manager)
{
	return new CSoundPackProcessor(manager.getFileSystem());
}

IContentProcessor* makeParticleCollectionProcessor(const CContentProcessorsManager& manager)
{
	return new CParticleCollectionProcessor(manager.getFileSystem());
}

IContentProcessor* makeParticleEmitterProcessor(const CContentProcessorsManager& manager)
{
	return new CParticleEmitterProcessor(manager.getFileSystem());
}

struct SEngineProcessor
{
	ContentTypeCode Type;
	// null while the processor's class is not part of the engine
	ProcessorMaker Make;
};

// The engine's processors in the order they are registered. Each maker takes
// from the manager the driver, file system or node factory it needs.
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

KORVIX_EVENT_MAP(CContentProcessorsManager, IEventListener,
	map.on(CEventSystemDeviceVideoDriverDestroyed::TypeId, &CContentProcessorsManager::onVideoDriverDestroyed);
	map.on(CEventSystemDeviceVideoDriverCreated::TypeId, &CContentProcessorsManager::onVideoDriverCreated))

CContentProcessorsManager::CContentProcessorsManager(video::CVideoDevice* videoDevice,
	IAudioDriver* audioDriver, io::IFileSystem* fileSystem, CNodeFactory* nodeFactory)
	: VideoDevice(videoDevice), AudioDriver(audioDriver), FileSystem(fileSystem), NodeFactory(nodeFactory)
{
	CategoryMask |= EEC_DEVICE;
	registerEngineProcessors();
}

CContentProcessorsManager::~CContentProcessorsManager()
{
	for (auto& processor : Processors)
		processor = nullptr;
	Processors.clear();
}

void CContentProcessorsManager::registerEngineProcessors()
{
	for (const auto& entry : EngineProcessors) {
		if (!entry.Make)
			continue;
		auto processor = CSmartPointer<IContentProcessor>::adopt(entry.Make(*this));
		addProcessor(processor.get());
	}
}

IContentProcessor* CContentProcessorsManager::findProcessor(ContentTypeCode type) const
{
	for (const auto& processor : Processors) {
		if (processor->getTypeCode() == type)
			return processor.get();
	}
	return nullptr;
}

void CContentProcessorsManager::addProcessor(IContentProcessor* processor)
{
	if (!processor)
		return;
	const ContentTypeCode type = processor->getTypeCode();
	if (findProcessor(type)) {
		const std::string text =
			"IContentProcessor for the type #" + std::to_string(type) + " is already present";
		getLogger()->logWithSource(text.c_str(), "CContentProcessorsManager", ELL_WARNING);
		return;
	}
	Processors.emplace_back(processor);
}

bool CContentProcessorsManager::sendDown(int, CEvent* event)
{
	if (!event)
		return false;
	CSmartPointer<CContentProcessorsManager> self(this);
	// a processor may register another one while it handles the event
	const auto snapshot = Processors;
	for (const auto& processor : snapshot) {
		if ((processor->getCategoryMask() & event->getCategory()) != 0)
			processor->onEvent(event);
	}
	return false;
}

bool CContentProcessorsManager::onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed*)
{
	VideoDevice = nullptr;
	return false;
}

bool CContentProcessorsManager::onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event)
{
	VideoDevice = event->getVideoDevice();
	return false;
}

} // namespace korvix
