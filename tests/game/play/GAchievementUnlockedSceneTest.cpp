#include "engine/content/CContentManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "game/app/GGameApplication.h"
#include "game/level/GAchievementsTracker.h"
#include "game/play/GAchievementUnlockedScene.h"
#include "tests/game/play/PlayFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CDialogBed;
using test::childAt;

// A null cast gives "?", which no expected text equals, so a missing node fails the comparison
// instead of being dereferenced.
std::wstring textOf(SceneNode* popup, const char* name)
{
	auto* text = nodeCast<TextNode>(childAt(popup, std::string("Scene/") + name));
	return text ? text->getText() : L"?";
}

// The pop-up opened over what the bed shows, kept visible, as the shop and
// the play screen open it.
GAchievementUnlockedScene* openPopup(CDialogBed& bed, const std::string& path = "scenes/AchievementUnlockedScene.kscn")
{
	SceneNode* opened = bed.openOver(path, true);
	// The root type comes from the scene file, so the kind is checked before the static cast;
	// callers assert on the null.
	return opened && opened->isKindOf(EGT_ACHIEVEMENT_UNLOCKED_SCENE) ? static_cast<GAchievementUnlockedScene*>(opened) : nullptr;
}

// The adopted reference keeps the texture alive while the caller compares its address with the one
// the pop-up holds.
CSmartPointer<AtlasTexture> iconOf(CDialogBed& bed, int index)
{
	return CSmartPointer<AtlasTexture>::adopt(bed.game()->getContentManager()->loadAtlasTexture(
		bed.game()->getAchievementsTracker()->getIconPath(index), false));
}

TEST(GAchievementUnlockedSceneTest, ShowsTheIconNameAndEarnedTextOfTheAchievement)
{
	CDialogBed bed;
	bed.showStandIn<test::CMapStandIn>();
	GAchievementUnlockedScene* popup = openPopup(bed);
	ASSERT_TRUE(popup);
	popup->setAchievement(4);
	// The index counts from 0 and the text keys from 1: index 4 shows the texts of Achievements_5.
	EXPECT_EQ(textOf(popup, "AchName"), L"%Achievements_5Name%");
	EXPECT_EQ(textOf(popup, "AchDesc"), L"%Achievements_5DescAfter%");
	auto* icon = nodeCast<SpriteNode>(childAt(popup, "Scene/AchImage"));
	ASSERT_TRUE(icon);
	auto expected = iconOf(bed, 4);
	ASSERT_TRUE(expected);
	EXPECT_EQ(icon->getAtlasTexture(), expected.get());
	// Without this, one icon shared by all achievements would pass the check above.
	EXPECT_NE(icon->getAtlasTexture(), iconOf(bed, 0).get());
	EXPECT_EQ(bed.sceneStack(), "GAchievementUnlockedScene > CMapStandIn");
}

TEST(GAchievementUnlockedSceneTest, MissingOrMistypedNodesAreSkippedAndTheOthersFilled)
{
	CDialogBed bed;
	// "AchImage" is a text here: of the wrong kind, so missing; no "AchDesc"
	bed.Pack.writeFile("scenes/PartialUnlocked.kscn",
		"<?xml version=\"1.0\"?>\n<SceneNode Type=\"GAchievementUnlockedScene\"><SceneNode Type=\"ControlNode\">"
		"<Properties><string Name=\"Name\" Value=\"Scene\"/></Properties>"
		"<SceneNode Type=\"TextNode\"><Properties><string Name=\"Name\" Value=\"AchImage\"/>"
		"<stringw Name=\"Text\" Value=\"icon\"/></Properties></SceneNode>"
		"<SceneNode Type=\"TextNode\"><Properties><string Name=\"Name\" Value=\"AchName\"/></Properties></SceneNode>"
		"</SceneNode></SceneNode>\n");
	bed.showStandIn<test::CMapStandIn>();
	GAchievementUnlockedScene* popup = openPopup(bed, "scenes/PartialUnlocked.kscn");
	ASSERT_TRUE(popup);
	popup->setAchievement(11);
	EXPECT_EQ(textOf(popup, "AchName"), L"%Achievements_12Name%");
	// The unchanged text shows that a node of the wrong kind is left alone, and the filled name
	// that a failed lookup does not end the call.
	EXPECT_EQ(textOf(popup, "AchImage"), L"icon");
}

TEST(GAchievementUnlockedSceneTest, OkEscAndEnterCloseItOtherKeysDoNot)
{
	// Key 0 stands for a click on the OK button. Each way of closing gets its own bed, as it uses
	// up the pop-up.
	for (int key : {0, int(VK_ESCAPE), int(VK_RETURN)}) {
		CDialogBed bed;
		bed.showStandIn<test::CMapStandIn>();
		GAchievementUnlockedScene* popup = openPopup(bed);
		ASSERT_TRUE(popup);
		EXPECT_FALSE(bed.keyUpAt(popup, VK_SPACE));
		EXPECT_EQ(bed.sceneStack(), "GAchievementUnlockedScene > CMapStandIn");
		EXPECT_TRUE(key ? bed.keyUpAt(popup, key) : bed.press(popup, "Scene/OkButton")) << key;
		bed.advance(400);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn") << key;
	}
}

TEST(GAchievementUnlockedSceneTest, PopupsStackAndCloseOneByOne)
{
	CDialogBed bed;
	bed.showStandIn<test::CMapStandIn>();
	GAchievementUnlockedScene* first = openPopup(bed);
	ASSERT_TRUE(first);
	first->setAchievement(0);
	GAchievementUnlockedScene* second = openPopup(bed);
	ASSERT_TRUE(second);
	second->setAchievement(1);
	EXPECT_EQ(bed.sceneStack(), "GAchievementUnlockedScene > GAchievementUnlockedScene > CMapStandIn");
	EXPECT_TRUE(bed.press(second, "Scene/OkButton"));
	bed.advance(400);
	EXPECT_EQ(bed.sceneStack(), "GAchievementUnlockedScene > CMapStandIn");
	// The lower pop-up still has the name of index 0, so setting index 1 on the upper one did not
	// reach it.
	EXPECT_EQ(textOf(first, "AchName"), L"%Achievements_1Name%");
	EXPECT_TRUE(bed.press(first, "Scene/OkButton"));
	bed.advance(400);
	EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
}

} // namespace
} // namespace quellbay
