#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

namespace korvix {
class TextNode;
}

namespace quellbay {

class GGameLevelScene;

// Presents a level over the play screen: its name, a welcome on the very first
// level, its description, expert time, expert score and score target. Two
// seconds after it is shown it starts the play screen's music.
class GLevelObjectivesScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GLevelObjectivesScene, EGT_LEVEL_OBJECTIVES_SCENE, GBaseSceneNode)
public:
	static constexpr uint32_t MusicDelayMs = 1999;

	explicit GLevelObjectivesScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GLevelObjectivesScene() override;

	void setLevelScene(GGameLevelScene* level);
	GGameLevelScene* getLevelScene() const { return LevelScene.get(); }

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;

private:
	void fill();

	korvix::TextNode* LevelText = nullptr;
	korvix::TextNode* WelcomeText = nullptr;
	korvix::TextNode* InfoText = nullptr;
	korvix::BaseNode* ClockNode = nullptr;
	korvix::TextNode* ExpertTimeText = nullptr;
	korvix::BaseNode* GoldStarNode = nullptr;
	korvix::TextNode* ExpertScoreText = nullptr;
	korvix::BaseNode* SilverStarNode = nullptr;
	korvix::TextNode* ScoreText = nullptr;
	korvix::CSmartPointer<GGameLevelScene> LevelScene;
	// the active scene since it was last entered
	bool Entered = false;
};

} // namespace quellbay
