#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/SpriteNode.h"
#include "game/app/GBaseSceneNode.h"

namespace quellbay {

class GLogosConfiguration;

// The first scene: loads the dictionary and sets the caption when entered,
// then shows the logos of the logos configuration one after the other,
// cross-fading between the sprites "Logo1" (the one going) and "Logo2" (the
// one coming) under "Scene", lets a click cut a skippable logo short, waits one
// more second and opens the start-up loading scene.
class GLogosScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GLogosScene, EGT_LOGOS_SCENE, GBaseSceneNode)
public:
	static constexpr const char* NextScenePath = "scenes/IntroScene.kscn";
	static constexpr const char* DictionaryPath = "strings/Dictionary.xml";
	static constexpr int FinalWaitMs = 1000;

	explicit GLogosScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;
	// A left-button press ends a skippable logo and goes no further.
	bool sendDown(int mode, korvix::CEvent* event) override;

	// Ends the logo on screen at the next tick when it may be skipped.
	virtual bool skipLogo();
	// Shows the next logo of the configuration; false when none was left.
	bool nextLogo();

	bool isLogoSkippable() const { return LogoSkippable; }
	int getLogoTimeLeft() const { return LogoTimeLeft; }
	bool isFinished() const { return Finished; }
	korvix::SpriteNode* getLogo1() const { return Logo1.get(); }
	korvix::SpriteNode* getLogo2() const { return Logo2.get(); }

private:
	GLogosConfiguration* getConfiguration() const;
	// True once the start-up loading scene is open.
	bool openNextScene();

	bool LogoSkippable = false;
	int LogoTimeLeft = 0;
	korvix::CSmartPointer<korvix::SpriteNode> Logo1;
	korvix::CSmartPointer<korvix::SpriteNode> Logo2;
	bool Finished = false;
	bool NextSceneMissingLogged = false;
};

} // namespace quellbay
