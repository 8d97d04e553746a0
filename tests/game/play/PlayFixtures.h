#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"
#include "game/field/GGameLevelScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/support/CTemporaryFolder.h"

#include <string>

namespace quellbay::test {

// A play screen that answers a music cue (none when empty).
class CPlayScreenStandIn : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(CPlayScreenStandIn, EGT_GAME_PLAY_SCENE, GBaseSceneNode)
public:
	using GBaseSceneNode::GBaseSceneNode;
	korvix::NameId getMusicCue() const override { return Cue; }
	korvix::NameId Cue;
};

// What a level's dialogs read of it.
struct SLevelValues
{
	std::wstring Name = L"12 Harbour";
	int LevelTime = 300;
	int Score = 1000;
	int ExpertScore = 2500;
	float ScoreGain = 0;
	std::wstring Description = L"Build by the harbour.";
};

// A level play field with a configuration of those values.
korvix::CSmartPointer<GGameLevelScene> makeLevel(CFrontEndBed& bed, const SLevelValues& values);

// A front-end bed with the dictionary and a pack over the built assets for
// the scenes whose classes come later: "scenes/comics/Comic.kscn" (a credits
// scene standing in), and a
// "scenes/Stand.kscn" with states to stack as a loading scene or a play screen.
class CDialogBed : public CFrontEndBed
{
public:
	CDialogBed();
	// The scene file opened over the active scene (the scene below kept
	// visible or not), its transition run; null when it did not open.
	korvix::SceneNode* openOver(const std::string& path, bool keepBelow = false);
	korvix::SceneNode* active() const;

	korvix::test::CTemporaryFolder Pack;
};

} // namespace quellbay::test
