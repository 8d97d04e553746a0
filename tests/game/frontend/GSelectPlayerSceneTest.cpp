/*
 * Drives the player list and the name entry that opens over it, from a first start with no
 * profiles to adding, choosing and deleting players. The tests prepare the global profile manager,
 * open the scenes, send key, press or value events, and let time pass so that scenes can open or
 * close before the stack is read. The scenes work on that same manager, so the list, the buttons
 * and the profiles can be checked against one another. Adding, deleting and choosing are saved at
 * once, which is shown by loading the profiles again.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/EditNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/MessageBoxNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameSettings.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GSelectPlayerInputNameScene.h"
#include "game/frontend/GSelectPlayerScene.h"
#include "game/level/GAchievementsTracker.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;

constexpr const char* ListFile = "scenes/SelectPlayerScene.kscn";
constexpr const char* NameEntryFile = "scenes/SelectPlayerInputNameScene.kscn";

// The number in the name follows the index, so starting from no profiles, Player 4 sits at index
// 4. Callers that need an active player set one themselves.
void addPlayers(int count)
{
	for (int i = 0; i < count; ++i)
		getProfileManager()->addProfile(L"Player " + std::to_wstring(i));
}

// The list opened over a plain scene, as the menu's button opens it.
GSelectPlayerScene* openList(CFrontEndBed& bed)
{
	bed.showStandIn<GBaseSceneNode>();
	auto* list = nodeCast<GSelectPlayerScene>(bed.open(ListFile, true));
	EXPECT_TRUE(list && list->getPlayersList() && list->getOkButton() && list->getNewPlayerButton() &&
		list->getDeletePlayerButton());
	return list;
}

// Typing as the edit reports it: its text changed, then the value event.
void typeName(GSelectPlayerInputNameScene* entry, const std::wstring& name)
{
	entry->getNameEdit()->setText(name);
	CScopedEvent<CEventValueChanged> changed(entry->getNameEdit());
	// The entry returns false for the event even though it acts on it: this is the moment at which
	// the OK button is enabled or disabled for the new text.
	EXPECT_FALSE(entry->onEvent(changed.get()));
}

// Button 0 confirms the deletion and button 1 declines it. The box must already be the active
// scene, so callers advance the bed after pressing delete. A failed ASSERT returns from this
// helper alone; the calling test goes on.
void answerBox(CFrontEndBed& bed, uint32_t button)
{
	auto* box = nodeCast<MessageBoxNode>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(box);
	ASSERT_EQ(box->getButtonCount(), 2u);
	CScopedEvent<CEventControlActivated> pressed(box->getButton(button));
	box->onEvent(pressed.get());
	bed.advance(600);
}

std::vector<std::wstring> listedNames(const GSelectPlayerScene* list)
{
	std::vector<std::wstring> names;
	const ListNode* players = list->getPlayersList();
	// An item without texts counts as an empty name, so the result keeps one entry per list item
	// and can be compared by position.
	for (int i = 0; i < players->getItemCount(); ++i)
		names.push_back(players->getItem(i)->Texts.empty() ? L"" : players->getItem(i)->Texts[0]);
	return names;
}

TEST(GSelectPlayerSceneTest, AFirstStartAsksForANameAndGreetsThatPlayer)
{
	CFrontEndBed bed;
	bed.showStandIn<GBaseSceneNode>();
	auto* menu = nodeCast<GMainMenuScene>(bed.open("scenes/MainMenuScene.kscn"));
	ASSERT_TRUE(menu);
	// With no profile at all, the menu opens the list and then the name entry by itself, and both
	// need this time to come up.
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerInputNameScene > GSelectPlayerScene > GMainMenuScene > GBaseSceneNode");
	auto* entry = nodeCast<GSelectPlayerInputNameScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(entry && entry->getNameEdit() && entry->getOkButton());
	EXPECT_FALSE(entry->getOkButton()->isEnabled());
	typeName(entry, L"Bea");
	EXPECT_TRUE(entry->getOkButton()->isEnabled());
	EXPECT_TRUE(bed.keyUpAt(entry, VK_RETURN));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerScene > GMainMenuScene > GBaseSceneNode");
	auto* list = nodeCast<GSelectPlayerScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(list);
	EXPECT_EQ(listedNames(list), std::vector<std::wstring>{L"Bea"});
	// The player just entered is already selected, which is why OK can be pressed without choosing
	// a row first.
	EXPECT_EQ(list->getPlayersList()->getSelectedItem(), 0);
	EXPECT_TRUE(list->getOkButton()->isEnabled());
	// a new player is not the active one before it is chosen
	EXPECT_EQ(getProfileManager()->getActiveProfile(), nullptr);
	EXPECT_TRUE(bed.press(list, "Scene/OkButton"));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMainMenuScene > GBaseSceneNode");
	ASSERT_TRUE(getProfileManager()->getActiveProfile());
	EXPECT_EQ(getProfileManager()->getActiveProfile()->getName(), L"Bea");
	const CTextDictionary* dictionary = bed.application()->getTextDictionary();
	// Compared as the dictionary resolves it, the form in which the active player's name appears
	// in the greeting.
	EXPECT_EQ(dictionary->resolve(menu->getWelcomeText()->getText()), L"Welcome back, Bea!");
}

TEST(GSelectPlayerSceneTest, TheMenuOpensTheListWithTheActivePlayerHighlighted)
{
	CFrontEndBed bed;
	addPlayers(3);
	// Set before the menu opens: with no player at all, the menu would bring up the name entry by
	// itself, as the first-start test shows.
	getProfileManager()->setActiveProfile(1);
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	ASSERT_TRUE(menu);
	EXPECT_TRUE(bed.press(menu, "Scene/ChangePlayerButton"));
	bed.advance(600);
	auto* list = nodeCast<GSelectPlayerScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(list);
	EXPECT_EQ(list->getPlayersList()->getSelectedItem(), 1);
	EXPECT_EQ(listedNames(list), (std::vector<std::wstring>{L"Player 0", L"Player 1", L"Player 2"}));
}

TEST(GSelectPlayerSceneTest, ANameWithPercentSignsIsListedAsTyped)
{
	CFrontEndBed bed;
	getProfileManager()->addProfile(L"100%Fun%");
	GSelectPlayerScene* list = openList(bed);
	ASSERT_TRUE(list);
	const CTextDictionary* dictionary = bed.application()->getTextDictionary();
	// The item's text is resolved before it is compared, so the list may hold the name in another
	// form as long as it comes out as 100%Fun%.
	EXPECT_EQ(dictionary->resolve(listedNames(list).at(0)), L"100%Fun%");
}

TEST(GSelectPlayerSceneTest, TenPlayersAreTheLimitUntilOneIsDeleted)
{
	CFrontEndBed bed;
	addPlayers(10);
	GSelectPlayerScene* list = openList(bed);
	ASSERT_TRUE(list);
	EXPECT_FALSE(list->getNewPlayerButton()->isEnabled());
	// Deleting index 4 leaves nine players, one below the limit, so the new-player button is
	// enabled again. The selection stays at 4, which now means Player 5.
	list->getPlayersList()->selectItem(4, true);
	EXPECT_TRUE(bed.press(list, "Scene/DeletePlayerButton"));
	bed.advance(600);
	answerBox(bed, 0);
	EXPECT_EQ(getProfileManager()->getProfileCount(), 9);
	EXPECT_EQ(getProfileManager()->findProfile(L"Player 4"), nullptr);
	EXPECT_TRUE(list->getNewPlayerButton()->isEnabled());
	EXPECT_EQ(list->getPlayersList()->getSelectedItem(), 4);
}

// One deletion: how many players exist, which one is selected, which box button answers, and what
// must remain. SelectedAfter is not compared when no player is left, so TheOnlyOne can carry -1
// there.
struct SDeleteCase
{
	const char* Name;
	int Players;
	int Selected;
	uint32_t Answer;
	int PlayersAfter;
	int SelectedAfter;
	bool OkAfter;
};

class GSelectPlayerDeleteTest : public testing::TestWithParam<SDeleteCase>
{
};

// Each deletion is saved: the profiles file read again holds what the list shows.
TEST_P(GSelectPlayerDeleteTest, DeletingKeepsASelectionWithinTheList)
{
	const SDeleteCase& c = GetParam();
	CFrontEndBed bed;
	addPlayers(c.Players);
	// Player 0 is active in each case, while LastOfThree deletes index 2. The active player is
	// therefore expected to be cleared even when somebody else is deleted.
	getProfileManager()->setActiveProfile(0);
	GSelectPlayerScene* list = openList(bed);
	ASSERT_TRUE(list);
	list->getPlayersList()->selectItem(c.Selected, true);
	EXPECT_TRUE(bed.press(list, "Scene/DeletePlayerButton"));
	bed.advance(600);
	answerBox(bed, c.Answer);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerScene > GBaseSceneNode");
	EXPECT_EQ(getProfileManager()->getProfileCount(), c.PlayersAfter);
	EXPECT_EQ(list->getPlayersList()->getItemCount(), c.PlayersAfter);
	if (c.PlayersAfter > 0)
		EXPECT_EQ(list->getPlayersList()->getSelectedItem(), c.SelectedAfter);
	EXPECT_EQ(list->getOkButton()->isEnabled(), c.OkAfter);
	EXPECT_EQ(list->getDeletePlayerButton()->isEnabled(), c.PlayersAfter > 0);
	// deleting leaves no player active; "No" keeps the active one
	EXPECT_EQ(getProfileManager()->getActiveProfile() != nullptr, c.Answer != 0);
	// Reloading proves that the deletion reached the stored profiles and not just the list in
	// memory; after "No" there is nothing new to save.
	if (c.Answer == 0) {
		getProfileManager()->loadUserProfiles();
		EXPECT_EQ(getProfileManager()->getProfileCount(), c.PlayersAfter);
	}
}

// LastOfThree removes index 2, so the selection must drop to 1, the new last row. FirstOfThree
// keeps index 0, where Player 1 has moved up. TheOnlyOne empties the list and disables OK, and
// AnsweredNo leaves the count and the selection as they were.
INSTANTIATE_TEST_SUITE_P(Cases, GSelectPlayerDeleteTest,
	testing::Values(SDeleteCase{"LastOfThree", 3, 2, 0, 2, 1, true}, SDeleteCase{"FirstOfThree", 3, 0, 0, 2, 0, true},
		SDeleteCase{"TheOnlyOne", 1, 0, 0, 0, -1, false}, SDeleteCase{"AnsweredNo", 3, 1, 1, 3, 1, true}),
	[](const testing::TestParamInfo<SDeleteCase>& info) { return std::string(info.param.Name); });

TEST(GSelectPlayerSceneTest, ANameIsRefusedOnlyWhenEmptyOrExactlyTaken)
{
	CFrontEndBed bed;
	getProfileManager()->addProfile(L"Ann");
	GSelectPlayerScene* list = openList(bed);
	ASSERT_TRUE(list);
	EXPECT_TRUE(bed.press(list, "Scene/NewPlayerButton"));
	bed.advance(600);
	auto* entry = nodeCast<GSelectPlayerInputNameScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(entry && entry->getOkButton());
	struct SName
	{
		const wchar_t* Name;
		bool Accepted;
	};
	// The comparison is exact: with Ann taken, a change of case or a trailing space makes a
	// different, acceptable name. Each name is typed over the one before, so the button has to go
	// both ways, from disabled to enabled.
	for (const SName& name : {SName{L"", false}, SName{L"Ann", false}, SName{L"ann", true}, SName{L"ANN", true},
			 SName{L"Ann ", true}}) {
		typeName(entry, name.Name);
		EXPECT_EQ(entry->getOkButton()->isEnabled(), name.Accepted) << name.Name;
	}
	// Enter on a refused name does nothing
	typeName(entry, L"Ann");
	// The key counts as handled although the name is refused, so the result of the call says
	// nothing about acceptance; the profile count and the stack do.
	EXPECT_TRUE(bed.keyUpAt(entry, VK_RETURN));
	bed.advance(600);
	EXPECT_EQ(getProfileManager()->getProfileCount(), 1);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerInputNameScene > GSelectPlayerScene > GBaseSceneNode");
	typeName(entry, L"ann");
	EXPECT_TRUE(bed.press(entry, "Scene/OkButton"));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerScene > GBaseSceneNode");
	EXPECT_EQ(listedNames(list), (std::vector<std::wstring>{L"Ann", L"ann"}));
	// The new player goes to the end of the list, index 1 after Ann, and takes the selection.
	EXPECT_EQ(list->getPlayersList()->getSelectedItem(), 1);
	// saved at once
	getProfileManager()->loadUserProfiles();
	EXPECT_TRUE(getProfileManager()->findProfile(L"ann"));
}

TEST(GSelectPlayerSceneTest, CancelAndEscapeLeaveTheNameEntryWithoutAPlayer)
{
	for (bool escape : {false, true}) {
		CFrontEndBed bed;
		GSelectPlayerScene* list = openList(bed);
		ASSERT_TRUE(list);
		EXPECT_TRUE(bed.press(list, "Scene/NewPlayerButton"));
		bed.advance(600);
		auto* entry = nodeCast<GSelectPlayerInputNameScene>(bed.game()->getMainSceneManager()->getActiveScene());
		ASSERT_TRUE(entry);
		// An acceptable name is typed first, so leaving has something to discard; the count of 0
		// below shows that typing alone adds no player.
		typeName(entry, L"Cy");
		if (escape)
			EXPECT_TRUE(bed.keyUpAt(entry, VK_ESCAPE));
		else
			EXPECT_TRUE(bed.press(entry, "Scene/CancelButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "GSelectPlayerScene > GBaseSceneNode");
		EXPECT_EQ(getProfileManager()->getProfileCount(), 0);
		EXPECT_FALSE(list->getOkButton()->isEnabled());
	}
}

TEST(GSelectPlayerSceneTest, WithoutAPlayerEscapeAndEnterLeaveTheListOpen)
{
	CFrontEndBed bed;
	GSelectPlayerScene* list = openList(bed);
	ASSERT_TRUE(list);
	EXPECT_FALSE(list->getOkButton()->isEnabled());
	EXPECT_FALSE(list->getDeletePlayerButton()->isEnabled());
	EXPECT_TRUE(list->getNewPlayerButton()->isEnabled());
	// Both keys are handled and yet change nothing, because there is no selected player to choose.
	for (int key : {int(VK_ESCAPE), int(VK_RETURN)})
		EXPECT_TRUE(bed.keyUpAt(list, key));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GSelectPlayerScene > GBaseSceneNode");
	EXPECT_EQ(getProfileManager()->getActiveProfile(), nullptr);
}

// Choosing by the button, Esc or Enter: the chosen player's volumes and
// achievement progress take over, and the list closes.
TEST(GSelectPlayerSceneTest, ChoosingAppliesThatPlayersVolumesAndProgress)
{
	// Key 0 stands for pressing the OK button; the other two values are sent as keys. Each round
	// has its own bed, so no choice carries over from the round before.
	for (int key : {0, int(VK_ESCAPE), int(VK_RETURN)}) {
		CFrontEndBed bed;
		addPlayers(2);
		CProfile* second = getProfileManager()->getProfile(1);
		// The profile holds volumes on a scale of 100 and the sound groups on a scale of 1, so 25
		// becomes 0.25 and 50 becomes 0.5. In the progress string the position is the
		// achievement's index: "3;0;7" gives 3 at index 0 and 7 at index 2.
		second->setFloat("SoundVolume", 25);
		second->setFloat("MusicVolume", 50);
		second->setBool("SoundOn", true);
		second->setBool("MusicOn", true);
		second->setString("AchievementsProgress", "3;0;7");
		GSelectPlayerScene* list = openList(bed);
		ASSERT_TRUE(list);
		list->getPlayersList()->selectItem(1, true);
		if (key == 0)
			EXPECT_TRUE(bed.press(list, "Scene/OkButton"));
		else
			EXPECT_TRUE(bed.keyUpAt(list, key));
		// Read before time advances: the choice takes effect with the press or key itself, and the
		// later advance is for closing the list.
		EXPECT_EQ(getProfileManager()->getActiveProfile(), second);
		CSoundManager* sounds = bed.application()->getSoundManager();
		EXPECT_FLOAT_EQ(sounds->getGroupVolume(ESG_SOUNDS), 0.25f);
		EXPECT_FLOAT_EQ(sounds->getGroupVolume(ESG_MUSIC), 0.5f);
		GAchievementsTracker* achievements = bed.game()->getAchievementsTracker();
		EXPECT_EQ(achievements->getProgress(0), 3);
		EXPECT_EQ(achievements->getProgress(2), 7);
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "GBaseSceneNode");
		// The active player is saved along with the profiles. After the reload it is looked up
		// again and compared by name, not through the earlier pointer.
		getProfileManager()->loadUserProfiles();
		ASSERT_TRUE(getProfileManager()->getActiveProfile());
		EXPECT_EQ(getProfileManager()->getActiveProfile()->getName(), L"Player 1");
	}
}

} // namespace
} // namespace quellbay
