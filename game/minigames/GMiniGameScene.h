#pragma once

#include "game/app/GBaseSceneNode.h"

#include <cstdint>
#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class GLevelPaths;

// The common base of the mini games: reads "MiniGameConfiguration.xml" of the
// level folder, runs the start prompt ("Scene"/"UI"/"Linet" and "LinetText")
// before play, keeps the time and score of a game and finishes it: the result
// goes into the player's profile and the results dialog opens over the game.
// Only the games are made; a clone of the base is null.
class GMiniGameScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GMiniGameScene, EGT_MINI_GAME_SCENE, GBaseSceneNode)
public:
	static constexpr uint32_t TimerIntervalMs = 20;
	static constexpr const char* ConfigurationFileName = "MiniGameConfiguration.xml";
	static constexpr const char* ResultsScenePath = "scenes/MiniCompletedScene.kscn";

	// 0 not shown yet, 1 prompt hidden, 2 prompt shown, 3 playing, 4 finished
	// (nothing plays any more and the clock stands).
	enum EIntroPhase
	{
		EIP_NOT_SHOWN = 0,
		EIP_PROMPT_HIDDEN = 1,
		EIP_PROMPT_SHOWN = 2,
		EIP_PLAYING = 3,
		EIP_FINISHED = 4
	};

	explicit GMiniGameScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	korvix::CContent* clone() override { return nullptr; }
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onTick(uint32_t milliseconds) override;

	// folder: "levels/<name>/". False, logged, when the file cannot be opened.
	bool loadConfiguration(const std::string& levelFolder);
	// Up to the end tag "MiniGame" (true) or the end of the input (false).
	bool readConfiguration(korvix::io::IXMLReader* reader);
	// The reader stands on the start tag of an element the base does not know.
	virtual void readGameElement(korvix::io::IXMLReader* reader);

	void setIntroPhase(int phase);
	// Stores the result once, then opens the results dialog over the game.
	void finishGame();

	int getIntroPhase() const { return IntroPhase; }
	int getIntroPhaseTime() const { return IntroPhaseTime; }
	uint32_t getElapsedTime() const { return ElapsedTime; }
	int getScore() const { return Score; }
	int getMaxLevelTime() const { return MaxLevelTime; }
	int getExpertScore() const { return ExpertScore; }

protected:
	// The intro rule of a playing action: true when it plays; in phase 2 it
	// starts play instead.
	bool takePlayingAction();
	// The score gain of the finished game; 0 without a usable profile.
	int storeResult();
	// The mini games' music, looping, on the application's sound manager.
	void playMiniGameMusic();
	// The hint paths of the file named by the element's "Value", through the application's file system.
	void loadHintPathsOf(korvix::io::IXMLReader* reader, GLevelPaths& paths);

	int IntroPhase = EIP_NOT_SHOWN;
	int IntroPhaseTime = 0;
	int PromptDelay = 300;
	korvix::BaseNode* LinetNode = nullptr;
	korvix::BaseNode* LinetTextNode = nullptr;
	uint32_t ElapsedTime = 0;
	int Score = 0;
	int MaxLevelTime = 0;
	int ExpertScore = 0;
};

} // namespace quellbay
