#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

#include <string>

namespace quellbay {

// Starts a level: one stage per scene-timer tick, it loads "Level.kscn" of
// the level's folder under "levels/", identifies it, loads the play screen
// and opens it over itself, the bar jumping to each stage's value. Any stage
// that fails goes back to the scene that opened it. Entering it again (the
// in-game menu's restart) loads the same level anew.
class GLoadingLevelScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GLoadingLevelScene, EGT_LOADING_LEVEL_SCENE, GBaseSceneNode)
public:
	static constexpr const char* PlayScreenFile = "scenes/GamePlayScene.kscn";
	static constexpr uint32_t WaitBeforeLoadingMs = 500;

	enum EStage
	{
		ES_IDLE = 0,
		ES_WAITING = 1,
		ES_LOAD_LEVEL = 2,
		ES_IDENTIFY_LEVEL = 3,
		ES_LOAD_PLAY_SCREEN = 4,
		ES_OPEN_PLAY_SCREEN = 5
	};

	explicit GLoadingLevelScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GLoadingLevelScene() override;

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onTick(uint32_t milliseconds) override;

	// The folder name under "levels/", handed by the opener right after it
	// opened this scene.
	void setLevelName(const std::string& name) { LevelName = name; }
	const std::string& getLevelName() const { return LevelName; }
	int getStage() const { return Stage; }
	float getShownProgress() const { return ShownProgress; }
	korvix::BaseNode* getLevelScene() const { return LevelScene.get(); }
	korvix::BaseNode* getPlayScreen() const { return PlayScreen.get(); }

private:
	// Each answers false when its stage failed.
	bool loadLevelScene();
	bool identifyLevelScene();
	bool loadPlayScreen();
	bool openPlayScreen();
	bool runStage();
	void updateBar();
	std::string levelFolder() const { return "levels/" + LevelName + "/"; }

	std::string LevelName;
	korvix::BaseNode* ProgressBg = nullptr;
	korvix::BaseNode* Progress = nullptr;
	float ShownProgress = 0;
	float TargetProgress = 0;
	float TotalWeight = 100;
	int Stage = ES_IDLE;
	korvix::CSmartPointer<korvix::BaseNode> LevelScene;
	korvix::CSmartPointer<korvix::SceneNode> PlayScreen;
};

} // namespace quellbay
