/*
 * Sets up the content, timer and scene managers for an application, registers them as event
 * listeners and renders the scene manager on the draw event. mountAssets() has to come before
 * loads that need files of the asset folder, and loadFirst() before scenes that use its templates.
 * shutdown() undoes the registration and drops the managers, so loadFirst() and showSceneFile()
 * may not be called after it.
 */
#include "game/app/GSceneHost.h"

#include "engine/core/CLogger.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"

#include <irrlicht.h>

namespace quellbay {

using namespace korvix;

namespace {
// the colour behind the scenes
const irr::video::SColor BackgroundColour(255, 32, 96, 160);
} // namespace

KORVIX_EVENT_MAP(GSceneHost, IEventListener, map.on(CEventSystemFlowDraw::TypeId, &GSceneHost::onDraw))

GSceneHost::GSceneHost(CApplication* application)
	: Application(application),
	  ContentManager(CSmartPointer<CContentManager>::adopt(application->createContentManager())),
	  LoadedFirst(application, ContentManager.get())
{
	CategoryMask |= EEC_FLOW;
	Timers = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
	SceneManager = CSmartPointer<korvix::SceneManager>::adopt(Application->createSceneManager());
	SceneManager->setTimerManager(Timers.get());
	Application->addEventListener(ContentManager.get(), ELP_CONTENT_MANAGER);
	Application->addEventListener(Timers.get(), ELP_TIMER_MANAGER);
	Application->addEventListener(SceneManager.get(), ELP_SCENE_MANAGER);
	// drawn after the scenes have had the draw event
	Application->addEventListener(this, ELP_OVERLAY);
}

GSceneHost::~GSceneHost() = default;

bool GSceneHost::mountAssets()
{
	const std::string folder = toUtf8(Application->getSettings()->getStringW("AssetsFolder"));
	if (folder.empty() || !Application->getFileSystem()->addArchive(folder)) {
		getLogger()->logWithSource("Could not mount the asset folder", folder.c_str(), ELL_ERROR);
		return false;
	}
	return true;
}

bool GSceneHost::loadFirst(const std::string& listPath)
{
	const bool loaded = LoadedFirst.load(listPath);
	// Set even when some entries failed, so that templates which did load can be used; null when
	// no collection was loaded.
	SceneManager->setTemplateCollection(LoadedFirst.getTemplateCollection());
	return loaded;
}

bool GSceneHost::showSceneFile(const std::string& path)
{
	auto content = CSmartPointer<CContent>::adopt(ContentManager->getContent(ECT_SCENE_NODE, path, false));
	auto* scene = dynamic_cast<SceneNode*>(content.get());
	// The cast gives null both for content that did not load and for content that is not a scene.
	if (!scene) {
		getLogger()->logWithSource("Could not load the scene", path.c_str(), ELL_ERROR);
		return false;
	}
	return SceneManager->showScene(scene);
}

void GSceneHost::shutdown()
{
	SceneManager->showScene(nullptr);
	Application->removeEventListener(this);
	Application->removeEventListener(SceneManager.get());
	Application->removeEventListener(Timers.get());
	Application->removeEventListener(ContentManager.get());
	// The scene manager goes before LoadedFirst, whose template collection it was given, and the
	// content manager goes last because the content came from it.
	SceneManager = nullptr;
	Timers = nullptr;
	LoadedFirst.release();
	ContentManager->releaseAllContent();
	ContentManager = nullptr;
}

bool GSceneHost::onDraw(CEventSystemFlowDraw*)
{
	video::CVideoDevice* device = Application->getVideoDevice();
	irr::video::IVideoDriver* driver = Application->getVideoDriver();
	// SceneManager is null after shutdown(). When beginScene() fails the frame is skipped, so
	// endScene() is called only for a frame that began.
	if (!device || !driver || !SceneManager || !driver->beginScene(true, true, BackgroundColour))
		return false;
	SceneManager->render(device);
	driver->endScene();
	return false;
}

} // namespace quellbay
