#pragma once

#include "engine/content/CContentManager.h"
#include "engine/app/CApplication.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GLoadFirstContent.h"

#include <string>

namespace quellbay {

// Owns the content manager, the main timer manager and the main scene manager,
// registered with the application, and draws the scenes every frame.
class GSceneHost : public korvix::IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	explicit GSceneHost(korvix::CApplication* application);
	~GSceneHost() override;

	// Mounts the asset folder named by the setting "AssetsFolder".
	bool mountAssets();
	// Loads and keeps what the list names to be loaded before any scene (the
	// dictionary, atlas collections, sound packs); false when something failed.
	bool loadFirst(const std::string& listPath);
	// Loads a scene file of the assets and shows it; false (logged) when it
	// does not load as a scene.
	bool showSceneFile(const std::string& path);
	// Unregisters everything and lets the scenes go.
	void shutdown();

	korvix::CContentManager* getContentManager() const { return ContentManager.get(); }
	korvix::SceneManager* getSceneManager() const { return SceneManager.get(); }

private:
	bool onDraw(korvix::CEventSystemFlowDraw* event);

	korvix::CApplication* Application;
	korvix::CSmartPointer<korvix::CContentManager> ContentManager;
	korvix::CSmartPointer<korvix::CTimerManager> Timers;
	korvix::CSmartPointer<korvix::SceneManager> SceneManager;
	GLoadFirstContent LoadedFirst;
};

} // namespace quellbay
