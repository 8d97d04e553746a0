/*
 * Checks the achievements scene: which achievements its three lists hold, the texts and medals of
 * their items, and the ways back to the main menu. Progress goes into the game's tracker as a text
 * of values separated by semicolons, and the scene turns it into lists when it is entered, so a
 * test loads the progress before it opens the scene. Numbers in the texts are one higher than the
 * tracker's indices.
 */
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GAchievementsScene.h"
#include "game/level/GAchievementsTracker.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::stateOf;

constexpr const char* AchievementsFile = "scenes/AchievementsScene.kscn";

// Five of twelve earned: 0 (6 of 6), 2, 4, 7 (money at its threshold) and 11.
constexpr const char* FiveEarned = "6;1;3;0;50;149;0;2500000;1250;0;0;30";

GAchievementsScene* openList(CFrontEndBed& bed, const std::string& progress)
{
	bed.game()->getAchievementsTracker()->loadProgress(progress);
	bed.showStandIn<GBaseSceneNode>();
	return nodeCast<GAchievementsScene>(bed.open(AchievementsFile));
}

// A missing list, item or text gives "(none)", so that it cannot pass for a text that is there but
// empty, as the earned list has.
std::wstring text(const ListNode* list, int32_t item, size_t k)
{
	const ListItem* entry = list ? list->getItem(item) : nullptr;
	return entry && k < entry->Texts.size() ? entry->Texts[k] : L"(none)";
}

// The achievement numbers (1 to 12) the list shows, from the name keys.
std::string numbersOf(const ListNode* list)
{
	std::string numbers;
	for (int32_t i = 0; i < list->getItemCount(); ++i) {
		const std::wstring name = text(list, i, 0);
		// Cuts the number out of a key such as "%Achievements_12Name%": 14 characters before it, 5
		// after it, leaving "12". The name must have at least 19 characters, so this is not for an
		// item without one.
		numbers += (numbers.empty() ? "" : ",") + std::string(name.begin() + 14, name.end() - 5);
	}
	return numbers;
}

TEST(GAchievementsSceneTest, EachTabListsItsAchievementsInOrder)
{
	CFrontEndBed bed;
	GAchievementsScene* scene = openList(bed, FiveEarned);
	ASSERT_TRUE(scene && scene->getAllList() && scene->getEarnedList() && scene->getOpenList());
	EXPECT_EQ(numbersOf(scene->getAllList()), "1,2,3,4,5,6,7,8,9,10,11,12");
	EXPECT_EQ(numbersOf(scene->getEarnedList()), "1,3,5,8,12");
	EXPECT_EQ(numbersOf(scene->getOpenList()), "2,4,6,7,9,10,11");
	EXPECT_EQ(scene->getEarnedText()->getText(), L"5/12");

	const ListNode* all = scene->getAllList();
	// earned: the text after, and no progress
	EXPECT_EQ(text(all, 0, 1), L"%Achievements_1DescAfter%");
	EXPECT_EQ(text(all, 0, 2), L"%Achievements_AlreadyEarned%");
	// open: the text before and the progress
	EXPECT_EQ(text(all, 1, 1), L"%Achievements_2DescBefore%");
	EXPECT_EQ(text(all, 1, 2), L"1/3");
	EXPECT_EQ(text(all, 5, 2), L"149/150");
	EXPECT_EQ(text(all, 8, 2), L"$1,250/$7,500,000");

	const ListNode* earned = scene->getEarnedList();
	// The earned list words its items differently from the list of all: a line break before the
	// description and an empty progress text.
	EXPECT_EQ(text(earned, 1, 1), L"\n%Achievements_3DescAfter%");
	EXPECT_EQ(text(earned, 1, 2), L"");
	const ListNode* open = scene->getOpenList();
	EXPECT_EQ(text(open, 0, 1), L"%Achievements_2DescBefore%");
	EXPECT_EQ(text(open, 3, 2), L"0/250");
	EXPECT_EQ(text(open, 5, 2), L"$0/$10,000,000");

	// each item shows its medal
	CContentManager* content = bed.game()->getContentManager();
	// The medals are compared by pointer: loading the same path again yields the very texture that
	// the lists hold. Achievement 3 is item 2 among all, but item 1 among the earned.
	auto third = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture("scenes/images/Achievements/Icon3.png", false));
	ASSERT_TRUE(third);
	EXPECT_EQ(all->getItem(2)->Images.at(0).get(), third.get());
	EXPECT_EQ(earned->getItem(1)->Images.at(0).get(), third.get());
}

TEST(GAchievementsSceneTest, TheListsAreFilledAgainOnEachEntry)
{
	CFrontEndBed bed;
	GAchievementsScene* scene = openList(bed, "");
	ASSERT_TRUE(scene);
	// a new player has one lodging of six
	EXPECT_EQ(scene->getEarnedText()->getText(), L"0/12");
	EXPECT_EQ(text(scene->getAllList(), 0, 2), L"1/6");
	EXPECT_EQ(scene->getOpenList()->getItemCount(), 12);
	// Keeps the scene alive after Escape has taken it off the stack, so that the same object can
	// be opened again. Its new numbers can then come only from filling the lists on entry.
	CSmartPointer<GAchievementsScene> held(scene);
	EXPECT_TRUE(bed.keyUpAt(scene, VK_ESCAPE));
	bed.advance(600);
	bed.game()->getAchievementsTracker()->loadProgress(FiveEarned);
	ASSERT_TRUE(bed.game()->getMainSceneManager()->getActiveScene()->openScene(scene, false));
	bed.advance(600);
	EXPECT_EQ(scene->getEarnedText()->getText(), L"5/12");
	EXPECT_EQ(scene->getEarnedList()->getItemCount(), 5);
}

TEST(GAchievementsSceneTest, TheProgressTextOfEachKind)
{
	CFrontEndBed bed;
	GAchievementsTracker* tracker = bed.game()->getAchievementsTracker();
	const CTextDictionary* dictionary = bed.application()->getTextDictionary();
	struct SCase
	{
		const char* Progress;
		int Index;
		const wchar_t* Shown;
	};
	// A progress text may stop early, as "3" does. Indices 7 and 9 are money and get the currency
	// sign, with the minus after it; 1,234/250 shows that a value above its target is not cut down
	// to it.
	const SCase cases[] = {
		{"3", 0, L"3/6"},
		{"0;0;0;0;0;0;0;1250", 7, L"$1,250/$2,500,000"},
		{"0;0;0;0;0;0;0;0;0;-5000", 9, L"$-5,000/$10,000,000"},
		{"0;0;0;0;0;0;1234", 6, L"1,234/250"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Progress);
		tracker->loadProgress(c.Progress);
		EXPECT_EQ(GAchievementsScene::progressText(*tracker, c.Index, dictionary), c.Shown);
	}
	// without a dictionary the money goes bare
	tracker->loadProgress("0;0;0;0;0;0;0;1250");
	EXPECT_EQ(GAchievementsScene::progressText(*tracker, 7, nullptr), L"1,250/2,500,000");
}

// The order matters: wayName uses the value as an index into its names.
enum class EWayBack
{
	BackButton,
	Escape,
	Enter
};

class GAchievementsSceneWayBackTest : public testing::TestWithParam<EWayBack>
{
};

TEST_P(GAchievementsSceneWayBackTest, TheMainMenuOpensTheListAndEachWayBackSlidesItIn)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	ASSERT_TRUE(menu && bed.press(menu, "Scene/AchievementsButton"));
	bed.advance(600);
	auto* scene = nodeCast<GAchievementsScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(scene);
	EXPECT_EQ(scene->getAllList()->getItemCount(), 12);
	// False means that the scene leaves the press to others; tabs and ordinary keys do not close
	// it.
	EXPECT_FALSE(bed.press(scene, "Scene/TabScene/Tab2Button"));
	EXPECT_FALSE(bed.keyUpAt(scene, 'A'));
	switch (GetParam()) {
	case EWayBack::BackButton:
		EXPECT_TRUE(bed.press(scene, "Scene/BackButton"));
		break;
	case EWayBack::Escape:
		EXPECT_TRUE(bed.keyUpAt(scene, VK_ESCAPE));
		break;
	case EWayBack::Enter:
		EXPECT_TRUE(bed.keyUpAt(scene, VK_RETURN));
		break;
	}
	// A short advance catches the menu while it slides in, before the 600 ms below finish the
	// transition.
	bed.advance(10);
	EXPECT_EQ(stateOf(menu->findChild(NameId("Scene"), 1)), "NavBackToSlide");
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMainMenuScene > GBaseSceneNode");
}

std::string wayName(const testing::TestParamInfo<EWayBack>& info)
{
	const char* names[] = {"BackButton", "Escape", "Enter"};
	return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, GAchievementsSceneWayBackTest,
	testing::Values(EWayBack::BackButton, EWayBack::Escape, EWayBack::Enter), wayName);

} // namespace
} // namespace quellbay
