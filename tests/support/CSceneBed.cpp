/*
 * Builds a running engine around fake platform parts and takes it down in a set order. The
 * application comes first, because the content manager, timer manager and scene manager are made
 * from it; the destructor lets go of it last. The recording back end is a member lent to the video
 * device, so it has to be attached to each new device and detached before the bed goes.
 */
#include "tests/support/CSceneBed.h"

#include "engine/core/ListenerPriority.h"
#include "engine/video/CVideoDevice.h"

#include <stdexcept>

namespace korvix::test {

CSceneBed::CSceneBed(int width, int height)
	: Windows(CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem())),
	  Clock(CSmartPointer<CFakeClock>::adopt(new CFakeClock()))
{
	Parameters.DriverType = EDT_NULL_DRIVER;
	Parameters.Width = width;
	Parameters.Height = height;
	Parameters.WindowSystem = Windows.get();
	Parameters.Clock = Clock.get();
	Application = CSmartPointer<CApplication>::adopt(createApplication(Parameters));
	if (!Application || !Application->getVideoDevice())
		throw std::runtime_error("the scene bed's application has no video device");
	Application->getVideoDevice()->setBatchBackend(&Backend);
	Content = CSmartPointer<CContentManager>::adopt(Application->createContentManager());
	Application->addEventListener(Content.get(), ELP_CONTENT_MANAGER);
	Timers = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
	Scenes = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
	Scenes->setTimerManager(Timers.get());
	Updates.addListener(Timers.get(), 0);
	Scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(Content.get(), "")));
	Scene->setBounds(irr::core::vector3df(static_cast<float>(width), static_cast<float>(height), 0.f));
	Scenes->showScene(Scene.get());
	// Lets the timers deliver what showing the scene has queued, so a test starts with the scene
	// settled.
	update(1);
}

CSceneBed::~CSceneBed()
{
	Scenes->showScene(nullptr);
	// Hiding the scene queues work as well, and it has to run while the timers and the scene still
	// exist.
	Timers->update(1);
	Updates.removeListener(Timers.get());
	Scene = nullptr;
	Scenes = nullptr;
	// The device can be missing after a failed recreateDevice().
	if (Application->getVideoDevice())
		Application->getVideoDevice()->setBatchBackend(nullptr);
	// Stops device events from reaching the content manager before its content is released.
	Application->removeEventListener(Content.get());
	Content->releaseAllContent();
	Content = nullptr;
	Timers = nullptr;
	Application = nullptr;
}

void CSceneBed::renderFrame()
{
	Backend.Draws.clear();
	Backend.Transforms.clear();
	Scenes->render(Application->getVideoDevice());
}

bool CSceneBed::recreateDevice()
{
	if (!Application->recreateDevice(Parameters))
		return false;
	if (!Application->getVideoDevice())
		return false;
	Application->getVideoDevice()->setBatchBackend(&Backend);
	return true;
}

} // namespace korvix::test
