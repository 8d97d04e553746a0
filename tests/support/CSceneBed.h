#pragma once

#include "engine/content/CContentManager.h"
#include "engine/app/CApplication.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CRecordingBatchBackend.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/CUpdateDriver.h"

#include <string>

namespace korvix::test {

// A whole engine on the null driver for node tests: the application (fake
// window, fake clock) with its processors, a content manager listening to its
// device events, a scene manager with a timer manager driven by an update
// driver, one scene shown, and a recording back end behind the video device's
// quad batch. Content files go into a temporary folder.
class CSceneBed
{
public:
	explicit CSceneBed(int width = 1024, int height = 768);
	~CSceneBed();
	CSceneBed(const CSceneBed&) = delete;
	CSceneBed& operator=(const CSceneBed&) = delete;

	// The absolute path of a name in the folder.
	std::string path(const std::string& name) const { return Folder / name; }
	// A node of class T (ContentId owned by the content manager) added to the
	// shown scene; lent, the scene holds it.
	template <class T>
	T* addToScene()
	{
		auto node = CSmartPointer<T>::adopt(new T(ContentId(Content.get(), "")));
		Scene->addChild(node.get());
		return node.get();
	}
	// One sorted render pass of the scene manager into the back end; the
	// draws of earlier frames are forgotten first.
	void renderFrame();
	void update(int elapsedMs) { Updates.update(elapsedMs); }
	// The application's device made again (events 9 and 10 to the listeners);
	// the back end stands behind the new device's batch.
	bool recreateDevice();

	video::CVideoDevice* getVideoDevice() const { return Application->getVideoDevice(); }

	CTemporaryFolder Folder;
	CRecordingBatchBackend Backend;
	CSmartPointer<CFakeWindowSystem> Windows;
	CSmartPointer<CFakeClock> Clock;
	SApplicationParameters Parameters;
	CSmartPointer<CApplication> Application;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<CTimerManager> Timers;
	CSmartPointer<SceneManager> Scenes;
	CSmartPointer<SceneNode> Scene;
	CUpdateDriver Updates;
};

} // namespace korvix::test
