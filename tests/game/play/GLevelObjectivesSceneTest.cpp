#include "engine/app/CProfileManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/play/GLevelObjectivesScene.h"
#include "tests/game/play/PlayFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CDialogBed;
using test::childAt;

// A child that does not cast to a TextNode reads as "?", so a comparison fails with a readable
// value instead of a null dereference.
std::wstring textOf(SceneNode* dialog, const std::string& name)
{
	auto* text = nodeCast<TextNode>(childAt(dialog, "Scene/" + name));
	return text ? text->getText() : L"?";
}

// The name has to exist under "Scene/", because the node is dereferenced unchecked.
bool shown(SceneNode* dialog, const std::string& name) { return childAt(dialog, "Scene/" + name)->isVisible(); }

// The objectives opened over what the bed shows and handed the level, as the
// play screen does; null level: none handed.
GLevelObjectivesScene* openObjectives(CDialogBed& bed, GGameLevelScene* level)
{
	SceneNode* opened = bed.active()->openSceneFile("scenes/LevelObjectivesScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	// The kind is checked before the static_cast; a scene of another kind becomes null, which the
	// callers assert on.
	auto* dialog = opened && opened->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE) ? static_cast<GLevelObjectivesScene*>(opened) : nullptr;
	if (dialog && level)
		dialog->setLevelScene(level);
	// These 300 ms count towards the delay that the music test measures.
	bed.advance(300);
	return dialog;
}

struct SObjectives
{
	const char* Label;
	int LevelIndex;
	bool Welcome;
	bool TimeAndTarget;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the row.
void PrintTo(const SObjectives& objectives, std::ostream* stream) { *stream << objectives.Label; }

class GLevelObjectivesTextsTest : public testing::TestWithParam<SObjectives>
{
};

TEST_P(GLevelObjectivesTextsTest, TheTextsAndTheLinesShownFollowTheLevelIndex)
{
	CDialogBed bed;
	bed.addActivePlayer(L"Ann 100%")->setInt("LevelIndex", GetParam().LevelIndex);
	bed.showStandIn<test::CMapStandIn>();
	test::SLevelValues values;
	values.ExpertScore = 12500;
	auto level = test::makeLevel(bed, values);
	GLevelObjectivesScene* dialog = openObjectives(bed, level.get());
	ASSERT_TRUE(dialog);
	EXPECT_EQ(bed.Cues.count("ObjectivesWindow"), 1);
	// The same "12 Harbour" is expected for the level indices 0, 2 and 3, so the number shown does
	// not follow the player's LevelIndex.
	EXPECT_EQ(textOf(dialog, "LevelText"), L"12 Harbour");
	EXPECT_EQ(textOf(dialog, "InfoText"), L"Build by the harbour.");
	EXPECT_EQ(textOf(dialog, "ExpertTimeText"), L"- Expert time: 05:00");
	EXPECT_EQ(textOf(dialog, "ExpertScoreText"), L"- Expert score: 12,500");
	EXPECT_EQ(textOf(dialog, "ScoreText"), L"- Score to reach: 1,000");
	EXPECT_EQ(shown(dialog, "WelcomeText"), GetParam().Welcome);
	if (GetParam().Welcome) {
		// the "%" of the name is shown, not taken for a key
		EXPECT_EQ(textOf(dialog, "WelcomeText"), L"Welcome back, Ann 100%%!");
	}
	for (const char* name : {"Clock", "ExpertTimeText", "SStar", "ScoreText"})
		EXPECT_EQ(shown(dialog, name), GetParam().TimeAndTarget) << name;
	for (const char* name : {"GStar", "ExpertScoreText"})
		EXPECT_TRUE(shown(dialog, name)) << name;
}

// Indices 2 and 3 lie on either side of the point where the time and score lines appear; index 0
// adds the welcome line.
INSTANTIATE_TEST_SUITE_P(Levels, GLevelObjectivesTextsTest,
	testing::Values(SObjectives{"FirstLevel", 0, true, false}, SObjectives{"ThirdLevel", 2, false, false},
		SObjectives{"FourthLevel", 3, false, true}),
	[](const testing::TestParamInfo<SObjectives>& info) { return std::string(info.param.Label); });

TEST(GLevelObjectivesSceneTest, WithoutALevelTheFileTextsStay)
{
	CDialogBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<test::CMapStandIn>();
	GLevelObjectivesScene* dialog = openObjectives(bed, nullptr);
	ASSERT_TRUE(dialog);
	EXPECT_EQ(bed.Cues.count("ObjectivesWindow"), 1);
	// With no level handed over, the key is still unreplaced and its line stays visible.
	EXPECT_EQ(textOf(dialog, "ScoreText"), L"- %Obj_ScoreTxt%");
	EXPECT_TRUE(shown(dialog, "ScoreText"));
}

TEST(GLevelObjectivesSceneTest, OkEscAndEnterCloseIt)
{
	// Key 0 stands for a press of the OK button; the other two are sent as key-up events.
	for (int key : {0, int(VK_ESCAPE), int(VK_RETURN)}) {
		CDialogBed bed;
		bed.addActivePlayer(L"Ann");
		bed.showStandIn<test::CMapStandIn>();
		auto level = test::makeLevel(bed, test::SLevelValues());
		GLevelObjectivesScene* dialog = openObjectives(bed, level.get());
		ASSERT_TRUE(dialog);
		EXPECT_TRUE(key ? bed.keyUpAt(dialog, key) : bed.press(dialog, "Scene/OkButton")) << key;
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn") << key;
	}
}

struct SMusic
{
	const char* Label;
	bool PlayScreenBelow;
	// Used just when PlayScreenBelow is set, so the cue in the "AnotherScene" row never reaches a
	// scene.
	const char* Cue;
	int PlaysAfterTwoSeconds;
};

void PrintTo(const SMusic& music, std::ostream* stream) { *stream << music.Label; }

class GLevelObjectivesMusicTest : public testing::TestWithParam<SMusic>
{
};

TEST_P(GLevelObjectivesMusicTest, TheMusicOfThePlayScreenBelowStartsAfterTwoSeconds)
{
	CDialogBed bed;
	bed.addActivePlayer(L"Ann");
	if (GetParam().PlayScreenBelow) {
		auto below = bed.showStandIn<test::CPlayScreenStandIn>();
		below->Cue = NameId(GetParam().Cue);
	} else {
		bed.showStandIn<test::CMapStandIn>();
	}
	auto level = test::makeLevel(bed, test::SLevelValues());
	ASSERT_TRUE(openObjectives(bed, level.get()));
	// With the 300 ms of openObjectives this makes 1800 ms, just short of the two seconds; the
	// next step reaches 2800 ms.
	bed.advance(1500);
	EXPECT_EQ(bed.Cues.count("MenuMusic"), 0);
	bed.advance(1000);
	EXPECT_EQ(bed.Cues.count("MenuMusic"), GetParam().PlaysAfterTwoSeconds);
	// only when it is not playing already
	bed.advance(1000);
	EXPECT_EQ(bed.Cues.count("MenuMusic"), GetParam().PlaysAfterTwoSeconds);
}

INSTANTIATE_TEST_SUITE_P(Below, GLevelObjectivesMusicTest,
	testing::Values(SMusic{"PlayScreenWithACue", true, "MenuMusic", 1}, SMusic{"PlayScreenWithoutACue", true, "", 0},
		SMusic{"AnotherScene", false, "MenuMusic", 0}),
	[](const testing::TestParamInfo<SMusic>& info) { return std::string(info.param.Label); });

} // namespace
} // namespace quellbay
