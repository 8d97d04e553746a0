#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

namespace korvix {
class TextNode;
}

namespace quellbay {

class GGameLevelScene;

// The results of a finished level: level and expert time, completion, bonus
// and total score, the total counted up from zero, and a greeting. Confirming
// leaves the level down the stack to the scene it was started from and opens,
// where due, the level map or the comic that comes next.
class GLevelCompletedScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GLevelCompletedScene, EGT_LEVEL_COMPLETED_SCENE, GBaseSceneNode)
public:
	static constexpr uint32_t FanfareDelayMs = 2000;
	static constexpr uint32_t MusicDelayMs = 5000;
	static constexpr int CountDelayMs = 100;
	static constexpr int32_t FinalLevelNumber = 35;

	enum ECountState
	{
		ECS_IDLE = 0,
		ECS_WAITING = 1,
		ECS_COUNTING = 2
	};

	explicit GLevelCompletedScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GLevelCompletedScene() override;

	void setLevelScene(GGameLevelScene* level);
	GGameLevelScene* getLevelScene() const { return LevelScene.get(); }
	int getCountState() const { return CountState; }

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onTick(uint32_t milliseconds) override;

	// Leaves the results: the level emptied, down the stack, the map or the
	// comic opened where due.
	void finish();

private:
	void fill();
	void count(uint32_t milliseconds);
	void showLine(korvix::TextNode* text, const char* key, const std::wstring& value) const;
	int32_t levelNumber() const;
	// The scene count steps below this one; null when the stack is shorter.
	korvix::SceneNode* sceneBelowBy(uint32_t steps) const;

	int CountState = ECS_IDLE;
	int CountClock = 0;
	korvix::BaseNode* ExpertTimeNode = nullptr;
	korvix::TextNode* ExpertTimeText = nullptr;
	korvix::BaseNode* TimeNode = nullptr;
	korvix::TextNode* TimeText = nullptr;
	float ShownTime = 0;
	uint32_t TargetTime = 0;
	korvix::BaseNode* TimeScoreNode = nullptr;
	korvix::TextNode* TimeScoreText = nullptr;
	korvix::BaseNode* ExpertScoreNode = nullptr;
	korvix::TextNode* ExpertScoreText = nullptr;
	korvix::BaseNode* ScoreNode = nullptr;
	korvix::TextNode* ScoreText = nullptr;
	float ShownScore = 0;
	uint32_t TargetScore = 0;
	korvix::TextNode* DoneText = nullptr;
	bool FanfarePlayed = false;
	bool MusicStarted = false;
	korvix::CSmartPointer<GGameLevelScene> LevelScene;
	// the active scene since it was last entered
	bool Entered = false;
};

} // namespace quellbay
