#pragma once

#include "game/app/GBaseSceneNode.h"

#include <cstdint>

namespace korvix {
class TextNode;
}

namespace quellbay {

// The results of a mini game: the time used and the score gained count up
// from zero together in about 1.33 s, "DoneText" names the player, and
// "OkButton", Esc or Enter go back past the game and its loading scene.
class GMiniCompletedScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GMiniCompletedScene, EGT_MINI_COMPLETED_SCENE, GBaseSceneNode)
public:
	static constexpr uint32_t CountDelayMs = 100;
	// of the target per second
	static constexpr float CountRate = 0.75f;

	enum ECountPhase
	{
		ECP_IDLE = 0,
		ECP_WAITING = 1,
		ECP_COUNTING = 2
	};

	explicit GMiniCompletedScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;

	// Before the dialog opens.
	void setResults(uint32_t maxLevelTime, uint32_t elapsedTime, uint32_t scoreGain);

	int getCountPhase() const { return CountPhase; }
	float getShownTime() const { return ShownTime; }
	float getShownScore() const { return ShownScore; }
	uint32_t getScoreGain() const { return ScoreGain; }

private:
	void showCounters();
	void showDoneText();
	void leave();

	int CountPhase = ECP_IDLE;
	uint32_t PhaseTime = 0;
	korvix::BaseNode* TimeNode = nullptr;
	korvix::TextNode* TimeText = nullptr;
	float ShownTime = 0;
	uint32_t TargetTime = 0;
	korvix::BaseNode* ScoreNode = nullptr;
	korvix::TextNode* ScoreText = nullptr;
	float ShownScore = 0;
	uint32_t TargetScore = 0;
	korvix::TextNode* DoneText = nullptr;
	uint32_t MaxLevelTime = 0;
	uint32_t ElapsedTime = 0;
	uint32_t ScoreGain = 0;
};

} // namespace quellbay
