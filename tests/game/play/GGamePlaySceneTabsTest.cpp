/*
 * Checks the action tabs of the play screen: which tab a selection opens, which buttons, texts and
 * pictures it gets, and how the build and purchase lists follow money, unlocks and running jobs.
 * CTabsBed writes a small level into a temporary folder, starts a play screen on it, and its
 * select() dresses the first place as the building under test. A test then calls one of the
 * screen's fill, setup or refresh methods, or sends an event, and reads the resulting nodes by
 * path through part(). The stock and extra files have to be in place before the code that loads
 * them runs.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/StringHelpers.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GPurchaseOption.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GBuildMenuTables.h"
#include "tests/game/support/CPlayScreenBed.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenBed;

// The stock a fixture level starts with.
struct SStock
{
	// The defaults form the rich stock, so a test that needs one thing different changes a single
	// field.
	int Money = 1000000;
	int Materials = 10000;
	int Workers = 50;
	int SettingIndex = 1;
	bool SellOn = true;
};

constexpr SStock Rich{};
// Values follow the order of the fields: no money, materials or workers, but the same setting and
// sell switch as Rich, so that only affordability differs between the two.
constexpr SStock Poor{0, 0, 0, 1, true};

std::string readBuilt(const std::string& name)
{
	// Opened in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an
	// empty string, not an error here; the level's start would then have to show it.
	std::ifstream file(std::string(test::CGameBed::BuiltAssetsFolder) + "/" + name, std::ios::binary);
	std::stringstream bytes;
	bytes << file.rdbuf();
	return bytes.str();
}

// A play screen over "levels/tabs/": the second level's field with a stock of
// the test's choosing, no random events and one objective far away.
class CTabsBed : public CPlayScreenBed
{
public:
	explicit CTabsBed(const SStock& stock = Rich)
	{
		// the field of the second level (its pictures named from beside it)
		Pack.writeFile("levels/tabs/Level.kscn", readBuilt("levels/level2/Level.kscn"));
		Pack.writeFile("levels/tabs/LevelPaths.xml", readBuilt("levels/level2/LevelPaths.xml"));
		// The stock is written into the level file as text, so it takes effect when the level
		// loads. Changing the SStock afterwards does nothing. The objective asks for 900000000,
		// far beyond Rich's 1000000, so the level is not won during a test.
		Pack.writeFile("levels/tabs/LevelConfiguration.xml",
			"<?xml version=\"1.0\"?>\n<Level><Properties><stringw Name=\"Name\" Value=\"7\"/>"
			"<int Name=\"SettingIndex\" Value=\"" + std::to_string(stock.SettingIndex) + "\"/>"
			"<string Name=\"AvailableBuildingsForBuild\" Value=\"Camping1;Camping2;Camping3;Hostel1;Cafe;Statue;Garden;CityMall;"
			"AquaPark;TruckStation;PRAgency;REAgency\"/>"
			"<int Name=\"DayLength\" Value=\"600\"/>"
			"<float Name=\"InitMoney\" Value=\"" + std::to_string(stock.Money) + "\"/>"
			"<float Name=\"InitMaterialsCount\" Value=\"" + std::to_string(stock.Materials) + "\"/>"
			"<int Name=\"InitWorkersCount\" Value=\"" + std::to_string(stock.Workers) + "\"/>"
			"<bool Name=\"IsSellOn\" Value=\"" + (stock.SellOn ? "true" : "false") + "\"/>"
			"<bool Name=\"IsBuildingPlaceLuckinessOn\" Value=\"false\"/>"
			"</Properties><Objectives><Objective Type=\"Money\" Value=\"900000000\"/></Objectives></Level>\n");
		// Registered once the level's files are written and before start() loads them. Files
		// written to the folder later, such as Upgrades.xml, are read through this same archive.
		application()->getFileSystem()->addArchive(Pack.path());
	}

	GGamePlayScene* start() { return CPlayScreenBed::start("levels/tabs/"); }

	GBuildingsConfiguration* buildings() const { return game()->getBuildingsConfiguration(); }

	// The level's unlock set anew, from a free upgrade that allows every building and
	// the statue's second feature (numbered from 1 in the file).
	void allowSecondFeatures()
	{
		// FeatureIndex 2 in the file is the feature the code asks for with isFeatureUnlocked(1).
		Pack.writeFile("levels/tabs/Upgrades.xml",
			"<?xml version=\"1.0\"?>\n<UpgradesConfiguration><Upgrade><Name Value=\"All\"/><Price Value=\"0\"/>"
			"<Level Value=\"0\"/><AllowsBuilding Value=\"Statue\"/>"
			"<AllowsBuildingFeature Building=\"Statue\" FeatureIndex=\"2\"/></Upgrade></UpgradesConfiguration>\n");
		auto upgrades = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
		auto reader = CSmartPointer<io::IXMLReader>::adopt(application()->getFileSystem()->createXMLReader("levels/tabs/Upgrades.xml"));
		// EXPECT lets the helper run on after a failed load, so the first failure reported here
		// explains the later ones.
		EXPECT_TRUE(reader && upgrades->load(reader.get()));
		auto unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
		// The level comes from the running play screen, so start() must have been called before
		// this method.
		GGameLevelScene* level = playScreen()->getLevel();
		unlocks->build(upgrades.get(), level->getLevelConfiguration(), 0);
		// The local pointer ends with this function, so the level has to hold a reference of its
		// own to go on using the set.
		level->setUnlockSet(unlocks.get());
	}

	// The first place showing that configuration, owned and selected.
	GBuildingNode* select(const char* configuration, int32_t state = 0, int32_t problem = 0)
	{
		GGameLevelScene* level = playScreen()->getLevel();
		// Uses the same place on each call, so a second select() in one test changes the building
		// on it instead of choosing another place.
		GBuildingNode* place = level->getBuildings().front().get();
		// The name is looked up in the game's own buildings; one from a test's extra file is not
		// found here and has to be set by the test.
		place->setConfiguration(buildings()->find(NameId(configuration)), false);
		place->setOwned(true);
		place->setState(state, nullptr);
		place->setProblem(problem);
		// Focus is what makes the place the level's selection, as the next line confirms.
		place->setFocused(true);
		EXPECT_EQ(level->getSelectedBuilding(), place);
		return place;
	}

	BaseNode* tab(int32_t index) const
	{
		// Tab indices count from 0 and node names from 1, so index 0 finds "Tab1".
		return playScreen()->getActionsTabs()->findChild(NameId(("Tab" + std::to_string(index + 1)).c_str()), 1);
	}

	// Takes the bare key, without the percent signs that mark a key inside a node's text.
	std::wstring text(const char* key) const { return application()->getTextDictionary()->lookup(key); }

	// Holds the files of levels/tabs/. Tests add their own Buildings.xml or Upgrades.xml to it
	// before loading them.
	korvix::test::CTemporaryFolder Pack;
};

// Walks a slash-separated path one name at a time: "BuildingInfoNode/NameText" first finds
// BuildingInfoNode, then NameText below it. The walk stops at the first name that is missing.
// Tests name the node type they need; without one, ControlNode is used, which suits buttons.
template <class TNode = ControlNode>
TNode* part(const BaseNode* parent, const char* path)
{
	const BaseNode* node = parent;
	std::string rest = path;
	while (node && !rest.empty()) {
		// On the last name no slash is found; substr then takes the whole rest and the loop ends
		// with an empty path.
		const size_t slash = rest.find('/');
		node = node->findChild(NameId(rest.substr(0, slash).c_str()), 1);
		rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
	}
	// The search runs on const nodes so that a const parent can be passed; the cast gives the test
	// back a node it can change.
	return nodeCast<TNode>(const_cast<BaseNode*>(node));
}

// --- selection

TEST(GGamePlaySceneTabsTest, ASelectionFillsTheTabItSwitchesTo)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* place = bed.select("Camping1");
	// The event is sent by hand, so the test does not depend on when the selection itself would be
	// announced.
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, nullptr).get());
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
	auto* name = part<TextNode>(bed.tab(GGamePlayScene::ET_BUILDING), "BuildingInfoNode/NameText");
	ASSERT_TRUE(name);
	// Only the start is compared, up to the colon, because the price follows the name in the same
	// text.
	EXPECT_EQ(name->getText().rfind(bed.text("Building_Camping1_Name") + L":", 0), 0u) << name->getText();

	place->setOwned(false);
	// The same place is sent as both arguments: its ownership changed, not the selection, and the
	// tab must still switch.
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, place).get());
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUY);
	auto* price = part<TextNode>(bed.tab(GGamePlayScene::ET_BUY), "PriceText");
	ASSERT_TRUE(price);
	// Adding 0.5 and taking the floor rounds to the nearest whole number, so a price of 1234.5 is
	// shown as "$1,235".
	EXPECT_EQ(price->getText(), L"$" + formatThousands(static_cast<int32_t>(std::floor(place->getPrice() + 0.5f)), L','));

	place->setOwned(true);
	place->setForSale(true);
	// An owned place that is for sale and has a buy request opens the offer tab instead of the
	// building tab it opened above.
	place->setBuyRequest(true);
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, place).get());
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_OFFER);
	auto* offer = part<TextNode>(bed.tab(GGamePlayScene::ET_OFFER), "OfferPriceText");
	ASSERT_TRUE(offer);
	EXPECT_EQ(offer->getText(), L"$" + formatThousands(place->getOfferPrice(), L','));
}

TEST(GGamePlaySceneTabsTest, ThePlaceTabSellsOrTakesBackAndFollowsTheLevelsSellSwitch)
{
	for (bool sellOn : {true, false}) {
		SStock stock;
		stock.SellOn = sellOn;
		// The sell switch is read from the level file, so each setting needs a bed of its own.
		CTabsBed bed(stock);
		GGamePlayScene* screen = bed.start();
		ASSERT_TRUE(screen);
		GBuildingNode* place = bed.select("BuildingPlace");
		for (bool forSale : {false, true}) {
			place->setForSale(forSale);
			screen->fillPlaceTab();
			auto* sell = part(bed.tab(GGamePlayScene::ET_PLACE), "SellButton");
			ASSERT_TRUE(sell);
			// The look depends on the place and the enabled state on the level. With selling
			// switched off, the button that takes the place back from sale is disabled too.
			EXPECT_EQ(sell->getTemplateName(), NameId(forSale ? "Game_UnSellButton" : "Game_SellButton"));
			EXPECT_EQ(sell->isEnabled(), sellOn);
		}
	}
}

// --- the building tab's buttons

struct SBuildingTabCase
{
	const char* Label;
	const char* Configuration;
	int32_t State;
	int32_t Problem;
	SStock Stock;
	// the node shown: "HotelButtonsNode", "JoyButtonsNode", "CustomServiceButtonsNode" or "ProgressNode"
	const char* Shown;
	// the serve button, when the row is about it
	bool ServeVisible;
	// Compared only when the button is expected to be visible.
	bool ServeEnabled;
	// Null leaves the serve button unchecked in that row, whatever the two flags before it say.
	const char* ServeTemplate;
};

void PrintTo(const SBuildingTabCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneBuildingTabTest : public testing::TestWithParam<SBuildingTabCase>
{
};

TEST_P(GGamePlaySceneBuildingTabTest, TheButtonsFitTheBuildingAndWhatIsWrongWithIt)
{
	const SBuildingTabCase& row = GetParam();
	CTabsBed bed(row.Stock);
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	BaseNode* tab = bed.tab(GGamePlayScene::ET_BUILDING);
	// Found once and used for both fills below, so the test sees the same button with its
	// leftovers.
	auto* serve = part(tab, "CustomServiceButtonsNode/CustomServeButton");
	ASSERT_TRUE(serve);
	// what a building before left on the button: hidden, another look
	bed.select("AquaPark");
	screen->fillBuildingTab();
	serve->setVisible(false);
	// A look planted as a marker. Rows that expect another template prove that the fill replaced
	// it; rows that expect "Game_U" prove that it was left alone.
	serve->setTemplateNameId(NameId("Game_U"));

	bed.select(row.Configuration, row.State, row.Problem);
	screen->fillBuildingTab();
	for (const char* node : {"HotelButtonsNode", "JoyButtonsNode", "CustomServiceButtonsNode", "ProgressNode"}) {
		BaseNode* group = part<BaseNode>(tab, node);
		ASSERT_TRUE(group) << node;
		// Exactly the named group may be visible, so each of the four is checked both ways. The
		// std::string makes this a comparison of text and not of addresses.
		EXPECT_EQ(group->isVisible(), std::string(node) == row.Shown) << node;
	}
	if (row.ServeTemplate) {
		EXPECT_EQ(serve->isVisible(), row.ServeVisible);
		if (row.ServeVisible)
			EXPECT_EQ(serve->isEnabled(), row.ServeEnabled);
		EXPECT_EQ(serve->getTemplateName(), NameId(row.ServeTemplate));
	}
}

// Pairs with the same building and problem but Rich or Poor stock keep the same group and look;
// only the enabled state differs. Problems 2, 4 and 5 bring a hotel to the service button, while
// problem 1 leaves it with the hotel buttons.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneBuildingTabTest,
	testing::Values(SBuildingTabCase{"IdleHotel", "Camping1", 0, 0, Rich, "HotelButtonsNode", false, false, nullptr},
		SBuildingTabCase{"BrokenHotel", "Camping1", 0, 1, Rich, "HotelButtonsNode", false, false, nullptr},
		// a dirty hotel can ask for service after a building that hid the button
		SBuildingTabCase{"DirtyHotel", "Camping1", 0, 2, Rich, "CustomServiceButtonsNode", true, true, "Game_U"},
		SBuildingTabCase{"HotelWaitingForTheCafe", "Camping1", 0, 5, Rich, "CustomServiceButtonsNode", true, true,
			"Game_CafeOrderButton"},
		SBuildingTabCase{"HotelWithAnotherNeedKeepsTheLook", "Camping1", 0, 4, Rich, "CustomServiceButtonsNode", true, true,
			"Game_U"},
		SBuildingTabCase{"ServingIsNoJob", "Camping1", 4, 0, Rich, "HotelButtonsNode", false, false, nullptr},
		SBuildingTabCase{"Construction", "Camping1", 1, 0, Rich, "ProgressNode", false, false, nullptr},
		SBuildingTabCase{"Attraction", "Statue", 0, 0, Rich, "JoyButtonsNode", false, false, nullptr},
		// shown again after the building before hid it
		SBuildingTabCase{"RestoringAffordable", "CityMall", 0, 3, Rich, "CustomServiceButtonsNode", true, true,
			"Game_RestoreButton"},
		SBuildingTabCase{"RestoringTooDear", "CityMall", 0, 3, Poor, "CustomServiceButtonsNode", true, false,
			"Game_RestoreButton"},
		SBuildingTabCase{"FeatureAffordable", "CityMall", 0, 0, Rich, "CustomServiceButtonsNode", true, true,
			"CityMallFeatureButton"},
		SBuildingTabCase{"FeatureTooDear", "CityMall", 0, 0, Poor, "CustomServiceButtonsNode", true, false,
			"CityMallFeatureButton"},
		SBuildingTabCase{"AnotherFeature", "AquaPark", 0, 0, Rich, "CustomServiceButtonsNode", true, true,
			"AquaParkFeatureButton"}),
	[](const testing::TestParamInfo<SBuildingTabCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneTabsTest, TheProgressOfAJobShowsItsTextsAndTheStopOnlyWhereItCanStop)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	BaseNode* progress = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "ProgressNode");
	// The state of the place and whether its job can be stopped. State 4 is absent because it is
	// not treated as a job, as the row "ServingIsNoJob" shows.
	const std::pair<int32_t, bool> states[] = {{1, true}, {2, true}, {3, true}, {5, false}};
	for (const auto& [state, stoppable] : states) {
		bed.select("Statue", state);
		screen->fillBuildingTab();
		EXPECT_TRUE(progress->isVisible()) << state;
		EXPECT_EQ(part<BaseNode>(progress, "AbortButton")->isVisible(), stoppable) << state;
		std::wstring title, hint;
		// The expected texts come from the screen's own getTaskTexts, so this test checks that
		// they reach the nodes; which text belongs to which job is checked by the task text rows
		// further down.
		screen->getTaskTexts(screen->getLevel()->getSelectedBuilding(), title, hint);
		EXPECT_EQ(part<TextNode>(progress, "Text")->getText(), title);
		EXPECT_EQ(part<TextNode>(progress, "HintText")->getText(), hint);
		// The tab's own hint is empty during a job, as the progress node carries one.
		EXPECT_EQ(part<TextNode>(bed.tab(GGamePlayScene::ET_BUILDING), "HintText")->getText(), L"");
		// Progress runs from 0 to 1, so the bar's end has to be 1.
		EXPECT_EQ(part<BaseProgressBarNode>(progress, "ProgressBar")->getMaxValue(), 1.f);
	}
}

struct SHotelCase
{
	const char* Label;
	int32_t Problem;
	bool ForSale;
	SStock Stock;
	// The four flags are the enabled states expected of the upgrade, destroy, sell and repair
	// buttons, in that order.
	bool UpgradeEnabled;
	bool DestroyEnabled;
	bool SellEnabled;
	bool RepairEnabled;
};

void PrintTo(const SHotelCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneHotelButtonsTest : public testing::TestWithParam<SHotelCase>
{
};

TEST_P(GGamePlaySceneHotelButtonsTest, EachButtonNeedsWhatItsActionNeeds)
{
	const SHotelCase& row = GetParam();
	CTabsBed bed(row.Stock);
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* hotel = bed.select("Camping1", 0, row.Problem);
	hotel->setForSale(row.ForSale);
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "HotelButtonsNode");
	// Called directly instead of through fillBuildingTab, so the buttons are judged without the
	// choice of which group is shown.
	screen->setupHotelButtons(hotel, buttons);
	EXPECT_TRUE(part(buttons, "UpgradeButton")->isVisible());
	EXPECT_EQ(part(buttons, "UpgradeButton")->isEnabled(), row.UpgradeEnabled);
	EXPECT_TRUE(part(buttons, "DestroyButton")->isVisible());
	EXPECT_EQ(part(buttons, "DestroyButton")->isEnabled(), row.DestroyEnabled);
	EXPECT_TRUE(part(buttons, "SellButton")->isVisible());
	EXPECT_EQ(part(buttons, "SellButton")->isEnabled(), row.SellEnabled);
	// The look follows the sale alone: a broken hotel that is not for sale shows the plain sell
	// button, though disabled.
	EXPECT_EQ(part(buttons, "SellButton")->getTemplateName(), NameId(row.ForSale ? "Game_UnSellButton" : "Game_SellButton"));
	EXPECT_EQ(part(buttons, "RepairButton")->isEnabled(), row.RepairEnabled);
	EXPECT_FALSE(part(buttons, "CustomAction1Button")->isVisible());
	EXPECT_FALSE(part(buttons, "CustomAction1Button")->isEnabled());
}

// Each row after the first changes one thing. Being broken swaps upgrade and sell for repair,
// being for sale blocks only the upgrade, and having no money on top of the damage leaves nothing
// enabled.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneHotelButtonsTest,
	testing::Values(SHotelCase{"Fine", 0, false, Rich, true, true, true, false},
		SHotelCase{"Broken", 1, false, Rich, false, true, false, true},
		SHotelCase{"ForSale", 0, true, Rich, false, true, true, false},
		SHotelCase{"BrokenAndPoor", 1, false, Poor, false, false, false, false}),
	[](const testing::TestParamInfo<SHotelCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneTabsTest, AnEmptyPlaceShowsNoUpgradeOrDemolition)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* place = bed.select("BuildingPlace");
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "HotelButtonsNode");
	screen->setupHotelButtons(place, buttons);
	// On an empty place these buttons disappear, where a hotel that lacks the means keeps them
	// visible but disabled.
	EXPECT_FALSE(part(buttons, "UpgradeButton")->isVisible());
	EXPECT_FALSE(part(buttons, "DestroyButton")->isVisible());
}

// --- attractions and their features

TEST(GGamePlaySceneTabsTest, AnAttractionWithTwoFeaturesShowsBothButtonsSideBySide)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// Has to follow start(), since it replaces the unlock set of the level already running.
	bed.allowSecondFeatures();
	GBuildingNode* statue = bed.select("Statue");
	ASSERT_EQ(statue->getConfiguration()->getActiveFeatures().size(), 2u);
	// Features count from 0 in code, so index 1 is the second one, unlocked by the file's
	// FeatureIndex 2.
	ASSERT_TRUE(statue->isFeatureUnlocked(1));
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "JoyButtonsNode");
	screen->setupJoyButtons(statue, buttons);
	ControlNode* first = part(buttons, "ActiveFeature1Button");
	ControlNode* second = part(buttons, "ActiveFeature2Button");
	EXPECT_TRUE(first->isVisible() && first->isEnabled());
	EXPECT_TRUE(second->isVisible() && second->isEnabled());
	EXPECT_EQ(first->getTemplateName(), statue->getConfiguration()->getActiveFeature(0)->getButtonName());
	EXPECT_EQ(second->getTemplateName(), statue->getConfiguration()->getActiveFeature(1)->getButtonName());
	// The two buttons stand 121 apart around a middle of about 625, which is where a single button
	// goes.
	EXPECT_EQ(first->getPosition(), irr::core::vector3df(564, 10, 0));
	EXPECT_EQ(second->getPosition(), irr::core::vector3df(685, 10, 0));
	auto* added = part<SpriteNode>(second, "AddImage");
	ASSERT_TRUE(added);
	// AddImage carries the lock picture; without a texture the button shows no lock.
	EXPECT_FALSE(added->getAtlasTexture());
	EXPECT_FALSE(part<BaseNode>(buttons, "SellButton")->isVisible());
	// ready features show no progress: the whole cover, no fill
	ASSERT_TRUE(first->getTemplateRoot() && first->getTemplateRoot()->getChildCount() >= 2);
	// Child 0 of the button's template is the cover and child 1 the fill that shows progress, so a
	// hidden child 1 means no progress is drawn.
	EXPECT_FALSE(first->getTemplateRoot()->getChild(1)->isVisible());

	// one feature running: neither can be used, the running one shows its progress
	statue->activateFeature(0);
	// The buttons are not refreshed by activateFeature here, so the setup has to run again before
	// the new state can be read from them.
	screen->setupJoyButtons(statue, buttons);
	EXPECT_FALSE(first->isEnabled());
	EXPECT_FALSE(second->isEnabled());
	EXPECT_TRUE(first->getTemplateRoot()->getChild(1)->isVisible());
}

TEST(GGamePlaySceneTabsTest, ALockedSecondFeatureShowsItsLockPictureAndADisabledButton)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* statue = bed.select("Statue");
	// a level whose upgrades allow no second feature
	screen->getLevel()->setUnlockSet(CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet()).get());
	ASSERT_FALSE(statue->isFeatureUnlocked(1));
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "JoyButtonsNode");
	screen->setupJoyButtons(statue, buttons);
	ControlNode* second = part(buttons, "ActiveFeature2Button");
	EXPECT_TRUE(second->isVisible());
	EXPECT_FALSE(second->isEnabled());
	// A locked feature gets this neutral look and not the template named by its configuration.
	EXPECT_EQ(second->getTemplateName(), NameId("Game_U"));
	auto* lock = part<SpriteNode>(second, "AddImage");
	ASSERT_TRUE(lock);
	ASSERT_TRUE(lock->getAtlasTexture());
	// The picture's name contains the building and the feature's number counted from 1, so index 1
	// gives "Feature2".
	EXPECT_EQ(lock->getAtlasTexture()->getContentId().getName(),
		"scenes/images/GameMenu/Buttons/Building_Statue_NameFeature2ButtonLock.png");
	// unlocked again, the picture goes
	bed.allowSecondFeatures();
	screen->setupJoyButtons(statue, buttons);
	// The same sprite node is checked again, so a lock left over from the earlier setup would be
	// noticed.
	EXPECT_FALSE(lock->getAtlasTexture());
	EXPECT_EQ(second->getTemplateName(), statue->getConfiguration()->getActiveFeature(1)->getButtonName());
}

TEST(GGamePlaySceneTabsTest, ASingleFeatureButtonIsCentredAndACleanNeedsADirtyBuilding)
{
	CTabsBed bed;
	// A building with a single active feature, next to the statue's two. Its serve area bonus and
	// type are written out so that it can be set up like an attraction.
	bed.Pack.writeFile("levels/tabs/Buildings.xml",
		"<?xml version=\"1.0\"?>\n<BuildingsConfiguration><Building><Properties>"
		"<string Name=\"Name\" Value=\"Kiosk\"/><string Name=\"DisplayName\" Value=\"Building_Cafe_Name\"/>"
		"<int Name=\"Level\" Value=\"1\"/><int Name=\"Type\" Value=\"2\"/>"
		"<float Name=\"ServeAreaIncomeBonus\" Value=\"5\"/></Properties>"
		"<ActiveFeature ButtonName=\"StatueFeatureButton\" Name=\"%Feature_Spotlight_Name%\" MoneyCost=\"10\"/>"
		"</Building></BuildingsConfiguration>\n");
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// Loaded into a set of its own, so the game's buildings stay as they are.
	auto extra = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	auto reader = CSmartPointer<io::IXMLReader>::adopt(bed.application()->getFileSystem()->createXMLReader("levels/tabs/Buildings.xml"));
	ASSERT_TRUE(reader && extra->load(reader.get()));
	// Selected as a statue first, because select() looks only in the game's buildings; the next
	// line then turns the place into the kiosk.
	GBuildingNode* kiosk = bed.select("Statue");
	kiosk->setConfiguration(extra->find(NameId("Kiosk")), false);
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "JoyButtonsNode");
	screen->setupJoyButtons(kiosk, buttons);
	EXPECT_TRUE(part(buttons, "ActiveFeature1Button")->isVisible());
	EXPECT_FALSE(part(buttons, "ActiveFeature2Button")->isVisible());
	// One button alone takes the middle, between the 564 and 685 used for a pair.
	EXPECT_EQ(part(buttons, "ActiveFeature1Button")->getPosition(), irr::core::vector3df(625, 10, 0));
	ControlNode* clean = part(buttons, "CleanButton");
	EXPECT_TRUE(clean->isVisible());
	// The clean button is shown while the building is clean but stays disabled until there is dirt
	// to remove.
	EXPECT_FALSE(clean->isEnabled());
	kiosk->setProblem(GBuildingNode::EP_DIRTY);
	// Setting the problem does not touch the button; the setup has to run again to read it.
	screen->setupJoyButtons(kiosk, buttons);
	EXPECT_TRUE(clean->isEnabled());
}

struct SProgressCase
{
	const char* Label;
	// A fraction from 0 to 1, or a negative value when there is no progress to show.
	float Value;
	// The cover's height out of the button's 101; the fill takes the rest.
	float CoverHeight;
	bool FillShown;
};

class GGamePlaySceneFeatureProgressTest : public testing::TestWithParam<SProgressCase>
{
};

TEST_P(GGamePlaySceneFeatureProgressTest, TheFillRisesFromTheBottom)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* statue = bed.select("Statue");
	BaseNode* buttons = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "JoyButtonsNode");
	// Gives the button its template first, because the cover and fill set below are children of
	// that template.
	screen->setupJoyButtons(statue, buttons);
	ControlNode* button = part(buttons, "ActiveFeature1Button");
	ASSERT_TRUE(button->getTemplateRoot() && button->getTemplateRoot()->getChildCount() >= 2);
	auto* cover = nodeCast<SpriteNode>(button->getTemplateRoot()->getChild(0));
	auto* fill = nodeCast<SpriteNode>(button->getTemplateRoot()->getChild(1));
	ASSERT_TRUE(cover && fill);
	const SProgressCase& row = GetParam();
	screen->setFeatureButtonProgress(button, row.Value);
	EXPECT_EQ(cover->getBounds(), irr::core::vector3df(119, row.CoverHeight, 0));
	EXPECT_EQ(cover->getImageStretchY(), 3);
	EXPECT_EQ(fill->isVisible(), row.FillShown);
	// The fill's position and size mean nothing while it is hidden, so the row ends here.
	if (!row.FillShown)
		return;
	EXPECT_EQ(fill->getPosition(), irr::core::vector3df(0, row.CoverHeight, 0.01f));
	// The two heights add up to 101: at 0.5 the cover has 50 and the fill 51, starting right below
	// it.
	EXPECT_EQ(fill->getBounds(), irr::core::vector3df(119, 101 - row.CoverHeight, 0));
	// The fill's picture is shifted by the cover's height, matching its position, so the visible
	// part lines up with the whole button and is not squeezed into the smaller area.
	EXPECT_EQ(fill->getImagePivotPoint(), irr::core::vector2df(0, row.CoverHeight));
	EXPECT_EQ(fill->getImageStretchY(), 3);
}

// Between 0 and 1 the cover shrinks from 96 to 5. At either end 5 units of the other part remain,
// so an empty bar still shows a little fill and a full one a little cover. Only the negative value
// gives the cover the full 101.
INSTANTIATE_TEST_SUITE_P(Values, GGamePlaySceneFeatureProgressTest,
	testing::Values(SProgressCase{"NoProgress", -1.f, 101, false}, SProgressCase{"Empty", 0.f, 96, true},
		SProgressCase{"Half", 0.5f, 50, true}, SProgressCase{"Full", 1.f, 5, true}),
	[](const testing::TestParamInfo<SProgressCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneTabsTest, AButtonWithoutCoverAndFillSpritesIsLeftAsItIs)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// the sell button's look: a frame and a caption
	ControlNode* sell = part(bed.tab(GGamePlayScene::ET_PLACE), "SellButton");
	// It has at least two children, as a feature button has, so counting children cannot tell the
	// two apart; the method must look at what they are.
	ASSERT_TRUE(sell && sell->getTemplateRoot() && sell->getTemplateRoot()->getChildCount() >= 2);
	BaseNode* frame = sell->getTemplateRoot()->getChild(0);
	const irr::core::vector3df bounds = frame->getBounds();
	screen->setFeatureButtonProgress(sell, 0.5f);
	EXPECT_EQ(frame->getBounds(), bounds);
	// A missing button must be passed over; the test only needs the call to return.
	screen->setFeatureButtonProgress(nullptr, 0.5f);
}

// --- texts

struct STaskTextCase
{
	const char* Configuration;
	int32_t State;
	const char* Key; // null: the outputs stay as they were
};

void PrintTo(const STaskTextCase& row, std::ostream* stream) { *stream << row.Configuration << " in state " << row.State; }

class GGamePlaySceneTaskTextsTest : public testing::TestWithParam<STaskTextCase>
{
};

TEST_P(GGamePlaySceneTaskTextsTest, TheTitleAndHintNameTheJob)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	const STaskTextCase& row = GetParam();
	GBuildingNode* place = bed.select(row.Configuration, row.State);
	// The marker text shows whether the method wrote to its outputs; empty strings could not tell
	// an untouched output from an empty result.
	std::wstring title = L"before", hint = L"before";
	screen->getTaskTexts(place, title, hint);
	EXPECT_EQ(title, row.Key ? bed.text(row.Key) : L"before");
	// A hint's key is the title's key with "Hint" added: InProgress_Building gives
	// InProgress_BuildingHint.
	EXPECT_EQ(hint, row.Key ? bed.text((std::string(row.Key) + "Hint").c_str()) : L"before");
	// A percent sign would mean that a raw key reached the player instead of its text.
	EXPECT_EQ(title.find(L'%'), std::wstring::npos);
}

// State 1 reads as building for Camping1 and as an upgrade for Camping2. States 3 and 5 have
// special texts for some buildings and a general one for the statue. States 0 and 4 are no jobs,
// so they write nothing.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneTaskTextsTest,
	testing::Values(STaskTextCase{"Camping1", 1, "InProgress_Building"}, STaskTextCase{"Camping2", 1, "InProgress_Upgrade"},
		STaskTextCase{"Camping1", 2, "InProgress_Destroy"}, STaskTextCase{"CityMall", 3, "FishingCenterInProgress"},
		STaskTextCase{"TruckStation", 3, "InProgress_Building"}, STaskTextCase{"REAgency", 3, "InProgress_Building"},
		STaskTextCase{"AquaPark", 3, "InProgress_Building"}, STaskTextCase{"PRAgency", 3, "PyramidInProgress"},
		STaskTextCase{"Statue", 3, "InProgress_Repare"}, STaskTextCase{"PRAgency", 5, "PyramidConfInProgress"},
		STaskTextCase{"Statue", 5, "InProgress_Feature"}, STaskTextCase{"Camping1", 0, nullptr},
		STaskTextCase{"Camping1", 4, nullptr}));

TEST(GGamePlaySceneTabsTest, TheInformationListsIncomeGuestsAndTheNextLevel)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* camping = bed.select("Camping1");
	BaseNode* info = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "BuildingInfoNode");
	const GBuildingConfiguration* configuration = camping->getConfiguration();
	// The last argument picks the description: true for the full one, false for the short one used
	// at the end of this test.
	screen->fillBuildingInfo(info, configuration, camping, true);
	CTextDictionary* dictionary = bed.application()->getTextDictionary();
	auto* stats = part<TextNode>(info, "StatsText");
	ASSERT_TRUE(stats);
	const int32_t income = static_cast<int32_t>(std::floor(camping->getIncome(configuration) + 0.5f));
	// Without income the line would be missing and the comparison below would prove nothing.
	ASSERT_GT(income, 0);
	EXPECT_TRUE(stats->isVisible());
	// Built with the same dictionary entry as the screen uses, so the check does not depend on the
	// wording or language.
	const std::wstring incomeLine = dictionary->format("GamePlay_Income", formatThousands(income, L',')) + L"\n";
	EXPECT_EQ(stats->getText().rfind(incomeLine, 0), 0u) << stats->getText();
	const int32_t guests = configuration->getGuestsCount(nullptr);
	ASSERT_GT(guests, 0);
	EXPECT_NE(stats->getText().find(dictionary->format("GamePlay_Guests", dictionary->format("GuestsSign", formatThousands(guests, L',')))),
		std::wstring::npos);
	// an operating hotel with a next level shows what the upgrade brings
	ASSERT_TRUE(camping->isOperating());
	BaseNode* after = part<BaseNode>(info, "AfterUpgradeNode");
	EXPECT_TRUE(after->isVisible());
	const GBuildingConfiguration* next = bed.buildings()->find(configuration->getNextLevelName());
	ASSERT_TRUE(next);
	// The income line is worked out for the next level's configuration on the same place, so what
	// the place itself adds is included.
	EXPECT_EQ(part<TextNode>(after, "IncomeNode/Text")->getText(),
		dictionary->format("GamePlay_Income", formatThousands(static_cast<int32_t>(std::floor(camping->getIncome(next) + 0.5f)), L',')));
	// Here the guests are counted with the level's configuration, while the statistics above are
	// compared with the count taken without one.
	EXPECT_EQ(part<TextNode>(after, "GuestsNode/Text")->getText(),
		dictionary->format("GamePlay_Guests", std::to_wstring(next->getGuestsCount(screen->getLevel()->getLevelConfiguration()))));
	EXPECT_FALSE(part<BaseNode>(info, "BrokenNode")->isVisible());
	// the full description under the statistics
	BaseNode* description = part<BaseNode>(info, "DescriptionNode");
	auto* text = part<TextNode>(description, "Text");
	EXPECT_TRUE(description->isVisible());
	EXPECT_EQ(text->getText(), configuration->getFullDescription());
	// The gap under the statistics depends on the text's vertical alignment. This alignment moves
	// the description up by 6; a top-aligned one moves up by 17, as the next test shows.
	ASSERT_NE(text->getTextVAlign(), 1);
	EXPECT_FLOAT_EQ(description->getPosition().Y, stats->getPosition().Y + stats->getTextHeight() - 6.f);

	// broken: no upgrade line, the broken sign; the short description
	camping->setProblem(GBuildingNode::EP_BROKEN);
	// A broken hotel no longer operates, and this is what takes the upgrade preview away.
	ASSERT_FALSE(camping->isOperating());
	screen->fillBuildingInfo(info, configuration, camping, false);
	EXPECT_FALSE(after->isVisible());
	EXPECT_TRUE(part<BaseNode>(info, "BrokenNode")->isVisible());
	EXPECT_EQ(text->getText(), configuration->getDescription());
}

TEST(GGamePlaySceneTabsTest, TheDescriptionMovesUnderTheNameWithoutStatistics)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// An empty place has no income or guests to list, so the statistics stay hidden.
	GBuildingNode* place = bed.select("BuildingPlace");
	BaseNode* info = part<BaseNode>(bed.tab(GGamePlayScene::ET_PLACE), "BuildingInfoNode");
	screen->fillBuildingInfo(info, place->getConfiguration(), place, true);
	auto* name = part<TextNode>(info, "NameText");
	auto* description = part<BaseNode>(info, "DescriptionNode");
	EXPECT_FALSE(part<BaseNode>(info, "StatsText")->isVisible());
	EXPECT_TRUE(description->isVisible());
	// Measured from the end of the name's text, since the hidden statistics leave no line to hang
	// the description under.
	EXPECT_FLOAT_EQ(description->getPosition().Y, name->getPosition().Y + name->getTextHeight() + 15.f);
	// a top-aligned description sits 17 under the end of the statistics
	auto* text = part<TextNode>(description, "Text");
	text->setTextVAlign(TextNode::EVA_TOP);
	auto* stats = part<TextNode>(info, "StatsText");
	screen->fillBuildingInfo(info, place->getConfiguration(), place, true);
	// With top alignment the place is taken from the statistics node even though it is hidden.
	EXPECT_FLOAT_EQ(description->getPosition().Y, stats->getPosition().Y + stats->getTextHeight() - 17.f);
	// the name breaks before the price when it does not fit on one line
	EXPECT_EQ(name->getText().find(L'\n'), std::wstring::npos);
	// Too narrow for name and price together, which forces the break after the colon.
	name->setBounds(irr::core::vector3df(60, 24, 0));
	// Cleared so that the text checked below must come from the new fill.
	name->setText(L"");
	screen->fillBuildingInfo(info, place->getConfiguration(), place, true);
	EXPECT_NE(name->getText().find(L":\n$"), std::wstring::npos) << name->getText();
}

TEST(GGamePlaySceneTabsTest, TheHoveredFeatureTellsWhatItDoesInPlaceOfTheDescription)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* statue = bed.select("Statue");
	BaseNode* info = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "BuildingInfoNode");
	auto* text = part<TextNode>(info, "DescriptionNode/Text");
	// Feature 1 exists and shows its own text. Index 2 lies past the statue's two features and -1
	// means none is hovered; both fall back to the full description.
	const std::pair<int32_t, std::wstring> rows[] = {{1, statue->getConfiguration()->getActiveFeature(1)->getInfoText()},
		{2, statue->getConfiguration()->getFullDescription()}, {-1, statue->getConfiguration()->getFullDescription()}};
	for (const auto& [feature, shown] : rows) {
		// The hover is only remembered here; the fill that follows reads it and chooses the text.
		screen->setHoveredFeature(feature);
		screen->fillBuildingInfo(info, statue->getConfiguration(), statue, true);
		EXPECT_EQ(text->getText(), shown) << feature;
	}
}

// --- pictures

struct SPreviewCase
{
	const char* Configuration;
	int SettingIndex;
	const char* Picture;
	// The number of filled pictures out of five, counted from the left-most child index 0.
	int FilledStars; // -1: no star pictures
};

void PrintTo(const SPreviewCase& row, std::ostream* stream) { *stream << row.Configuration << " " << row.SettingIndex; }

class GGamePlaySceneTabsPreviewTest : public testing::TestWithParam<SPreviewCase>
{
};

TEST_P(GGamePlaySceneTabsPreviewTest, ThePreviewShowsTheBuildingAndAHotelsStars)
{
	const SPreviewCase& row = GetParam();
	SStock stock;
	// The setting goes into the level file, so it must be chosen before the bed is made.
	stock.SettingIndex = row.SettingIndex;
	CTabsBed bed(stock);
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* place = bed.select(row.Configuration);
	BaseNode* info = part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "BuildingInfoNode");
	screen->fillBuildingInfo(info, place->getConfiguration(), place, true);
	auto* preview = part<SpriteNode>(info, "Preview");
	ASSERT_TRUE(preview && preview->getAtlasTexture());
	EXPECT_EQ(preview->getAtlasTexture()->getContentId().getName(), row.Picture);
	// The five star nodes exist for every building; those that are no hotels leave them without a
	// picture.
	ASSERT_EQ(preview->getChildCount(), 5u);
	for (uint32_t i = 0; i < preview->getChildCount(); ++i) {
		auto* star = nodeCast<SpriteNode>(preview->getChild(i));
		if (row.FilledStars < 0) {
			EXPECT_FALSE(star->getAtlasTexture()) << i;
			continue;
		}
		ASSERT_TRUE(star->getAtlasTexture()) << i;
		// The first FilledStars children are filled and the others empty: with 2, children 0 and 1
		// are filled and 2 to 4 are empty.
		EXPECT_EQ(star->getAtlasTexture()->getContentId().getName(),
			static_cast<int>(i) < row.FilledStars ? "levels/common/Stars/FilledStar.png" : "levels/common/Stars/EmptyStar.png")
			<< i;
	}
}

// Setting 4 swaps in the picture ending in "_snow" for hotel and attraction alike, while the stars
// stay the same.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneTabsPreviewTest,
	testing::Values(SPreviewCase{"Camping1", 1, "scenes/images/GameMenu/Icons/Camping1.png", 0},
		SPreviewCase{"Camping3", 1, "scenes/images/GameMenu/Icons/Camping3.png", 2},
		SPreviewCase{"Camping3", 4, "scenes/images/GameMenu/Icons/Camping3_snow.png", 2},
		SPreviewCase{"Statue", 4, "scenes/images/GameMenu/Icons/Statue_snow.png", -1},
		SPreviewCase{"BuildingPlace", 1, "scenes/images/GameMenu/Icons/BuildingPlace.png", -1}));

// --- materials and workers

TEST(GGamePlaySceneTabsTest, ThePurchaseListsOfferEveryOptionAndTheSixthLooksLikeTheFifth)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	const GLevelConfiguration* configuration = screen->getLevel()->getLevelConfiguration();
	const std::tuple<int32_t, const char*, const char*, size_t> lists[] = {
		{GGamePlayScene::ET_MATERIALS, "ButtonsNode/BuyMaterialsList", "Game_MaterialsButton", configuration->getMaterialsOffers().size()},
		{GGamePlayScene::ET_WORKERS, "ButtonsNode/TrainWorkersList", "Game_WorkersButton", configuration->getWorkersOffers().size()}};
	for (const auto& [tab, path, prefix, count] : lists) {
		auto* list = part<ListNode>(bed.tab(tab), path);
		ASSERT_TRUE(list) << path;
		// The expected count comes from the level's offers, so the list must hold one item for
		// each of them.
		ASSERT_EQ(list->getItemCount(), static_cast<int32_t>(count));
		for (int32_t i = 0; i < list->getItemCount(); ++i) {
			EXPECT_TRUE(dynamic_cast<GPurchaseOption*>(list->getItemObject(i))) << i;
			// Templates are numbered from 1 to 5 only, so items 4 and 5 both use number 5.
			EXPECT_EQ(list->getItem(i)->TemplateName, NameId(prefix + std::to_string(std::min(i + 1, 5)))) << i;
		}
	}
	// Makes sure there is a sixth offer; with five or fewer the shared look would not be tested.
	EXPECT_EQ(configuration->getMaterialsOffers().size(), 6u);
}

TEST(GGamePlaySceneTabsTest, PurchasesShowTheirPricesAndWaitForTheRunningOne)
{
	for (const SStock& stock : {Rich, Poor}) {
		CTabsBed bed(stock);
		GGamePlayScene* screen = bed.start();
		ASSERT_TRUE(screen);
		GGameLevelScene* level = screen->getLevel();
		const GLevelConfiguration* configuration = level->getLevelConfiguration();
		auto* materials = part<ListNode>(bed.tab(GGamePlayScene::ET_MATERIALS), "ButtonsNode/BuyMaterialsList");
		auto* workers = part<ListNode>(bed.tab(GGamePlayScene::ET_WORKERS), "ButtonsNode/TrainWorkersList");
		BaseNode* materialsProgress = part<BaseNode>(bed.tab(GGamePlayScene::ET_MATERIALS), "ProgressNode");
		screen->updateMaterialsTab();
		screen->updateWorkersTab();
		EXPECT_FALSE(materialsProgress->isVisible());
		for (int32_t i = 0; i < materials->getItemCount(); ++i) {
			const auto* option = dynamic_cast<GPurchaseOption*>(materials->getItemObject(i));
			// The price shown and charged is the option's own price times the level's modifier, so
			// both checks below use the product.
			const float price = option->getPrice() * configuration->getModifierValues().MaterialPriceM;
			// Having exactly the price is enough.
			EXPECT_EQ(materials->isItemEnabled(i), level->getMoney() >= price) << i;
			EXPECT_EQ(materials->getItem(i)->Texts[0], formatThousands(static_cast<int32_t>(option->getAmount()), L','));
			// Cut down to whole dollars, not rounded as in the buy tab: 1234.9 reads "$1,234".
			EXPECT_EQ(materials->getItem(i)->Texts[1], L"$" + formatThousands(static_cast<int32_t>(price), L','));
		}
		EXPECT_EQ(materials->isItemEnabled(0), &stock == &Rich || stock.Money > 0);
		const auto* option = dynamic_cast<GPurchaseOption*>(workers->getItemObject(0));
		EXPECT_EQ(workers->getItem(0)->Texts[0], std::to_wstring(static_cast<int32_t>(option->getAmount())));

		// a delivery and a training under way: their progress, nothing more to buy
		level->startMaterialsDelivery(10000.f, 1234.f);
		level->startWorkersTraining(10000.f, 1);
		// The tabs are not updated by hand this time; the tick has to notice the jobs and refresh
		// them.
		bed.advance(200);
		EXPECT_TRUE(materialsProgress->isVisible());
		auto* bar = part<BaseProgressBarNode>(materialsProgress, "ProgressBar");
		EXPECT_EQ(bar->getMaxValue(), level->getMaterialsDeliveryTime());
		EXPECT_GT(bar->getValue(), 0.f);
		CTextDictionary* dictionary = bed.application()->getTextDictionary();
		// The amount under way appears in the text with its thousands separated.
		EXPECT_EQ(part<TextNode>(materialsProgress, "Text")->getText(), dictionary->format("InProgress_PBMaterials", L"1,234"));
		EXPECT_EQ(part<TextNode>(bed.tab(GGamePlayScene::ET_MATERIALS), "HintText")->getText(), L"%InProgress_MaterialsHint%");
		EXPECT_EQ(part<TextNode>(bed.tab(GGamePlayScene::ET_WORKERS), "ProgressNode/Text")->getText(),
			dictionary->format("InProgress_PBWorker", L"1"));
		// While a delivery runs no item can be bought, even with the rich stock that could pay for
		// it.
		for (int32_t i = 0; i < materials->getItemCount(); ++i)
			EXPECT_FALSE(materials->isItemEnabled(i)) << i;
		for (int32_t i = 0; i < workers->getItemCount(); ++i)
			EXPECT_FALSE(workers->isItemEnabled(i)) << i;
		// Started again with more than one worker, because one and several use different
		// dictionary entries.
		level->startWorkersTraining(10000.f, 3);
		bed.advance(40);
		EXPECT_EQ(part<TextNode>(bed.tab(GGamePlayScene::ET_WORKERS), "ProgressNode/Text")->getText(),
			dictionary->format("InProgress_PBWorkers", L"3"));
	}
}

// --- build lists

TEST(GGamePlaySceneTabsTest, AFactoryTheLevelHasIsGreyedOutAndAHotelIsNot)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GGameLevelScene* level = screen->getLevel();
	// the single kinds (Type 1) of the joys list
	ListNode* joys = screen->getJoysList();
	// Stays at -1 when no such item exists, which the assertion after the loop turns into a
	// failure instead of a bad index.
	int32_t single = -1;
	for (int32_t i = 0; i < joys->getItemCount(); ++i) {
		auto* configuration = dynamic_cast<GBuildingConfiguration*>(joys->getItemObject(i));
		if (configuration && configuration->getType() == 1)
			single = i;
	}
	ASSERT_GE(single, 0);
	auto* kind = dynamic_cast<GBuildingConfiguration*>(joys->getItemObject(single));
	// Places that already show this kind are turned into empty ones, so the count starts at 0
	// whatever the level's field contains.
	for (const CSmartPointer<GBuildingNode>& each : level->getBuildings())
		if (each->getConfiguration() && each->getConfiguration()->getName() == kind->getName())
			each->setConfiguration(bed.buildings()->find(NameId("BuildingPlace")), false);
	ASSERT_EQ(level->countBuildingsOfType(kind->getName()), 0);
	screen->refreshBuildListAffordability(GGamePlayScene::ET_JOYS);
	EXPECT_TRUE(joys->isItemEnabled(single));
	// one built: greyed out although affordable
	GBuildingNode* other = level->getBuildings().back().get();
	other->setConfiguration(kind, false);
	other->setOwned(true);
	ASSERT_EQ(level->countBuildingsOfType(kind->getName()), 1);
	// The money is sufficient, so the building already standing is the only reason left for the
	// item to be greyed out.
	ASSERT_TRUE(level->canAffordBuilding(kind));
	screen->refreshBuildListAffordability(GGamePlayScene::ET_JOYS);
	EXPECT_FALSE(joys->isItemEnabled(single));
	// a hotel already standing does not grey out more hotels
	other->setConfiguration(bed.buildings()->find(NameId("Camping1")), false);
	screen->refreshBuildListAffordability(GGamePlayScene::ET_HOTELS);
	EXPECT_TRUE(screen->getHotelsList()->isItemEnabled(0));
	screen->refreshBuildListAffordability(7);
}

TEST(GGamePlaySceneTabsTest, NothingIsAffordableWithoutMoneyAndLockedItemsStayDisabled)
{
	CTabsBed bed(Poor);
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// a level that allows nothing: every item locked
	screen->getLevel()->setUnlockSet(CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet()).get());
	// Locks are applied when a list is filled, so the hotels list has to be filled again after the
	// unlock set was exchanged.
	screen->fillHotelsList();
	for (int32_t category : {GGamePlayScene::ET_HOTELS, GGamePlayScene::ET_JOYS, GGamePlayScene::ET_FACTORIES})
		screen->refreshBuildListAffordability(category);
	ListNode* hotels = screen->getHotelsList();
	for (int32_t i = 0; i < hotels->getItemCount(); ++i) {
		// a row without a configuration keeps the item setItemCount made: enabled, without an object
		const bool known = bed.buildings()->find(gHotelsMenu()[static_cast<size_t>(i)].Name) != nullptr;
		// Item i belongs to row i of the menu table. A row whose building exists was locked and
		// disabled; one whose building is unknown was skipped and keeps its default state.
		EXPECT_EQ(hotels->isItemEnabled(i), !known) << i;
		// Both kinds lack an object, and that is what keeps an enabled but unknown item from being
		// built.
		EXPECT_FALSE(hotels->getItemObject(i)) << i;
	}
	// the items found were locked with their picture; those without a configuration kept none
	ASSERT_TRUE(hotels->getItem(0)->Images.size() >= 1 && hotels->getItem(0)->Images[0]);
	EXPECT_EQ(hotels->getItem(0)->Images[0]->getContentId().getName(), gHotelsMenu()[0].LockImage);
	// This list is not filled again by the test, so its items may still hold their buildings. What
	// is checked is that an item with a building is disabled, as there is no money for it.
	for (int32_t i = 0; i < screen->getJoysList()->getItemCount(); ++i)
		EXPECT_FALSE(screen->getJoysList()->isItemEnabled(i) && screen->getJoysList()->getItemObject(i)) << i;
}

TEST(GGamePlaySceneTabsTest, BuildingFromTheListStartsTheConstructionOnTheSelectedPlace)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	ListNode* hotels = screen->getHotelsList();
	// nothing selected: nothing happens
	screen->buildFromList(hotels, 0);
	GBuildingNode* place = bed.select("BuildingPlace");
	screen->openBuildCategory(GGamePlayScene::ET_HOTELS);
	// an item without a configuration, or a list that is not a build list, builds nothing
	screen->buildFromList(hotels, 5);
	screen->buildFromList(nullptr, 0);
	// Idle after both refused calls, and the build tab is still open, so a refusal changes neither
	// the place nor the tab.
	EXPECT_EQ(place->getState(), GBuildingNode::ES_IDLE);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_HOTELS);
	// Opens the cost tooltip first, so that the build below has something to hide.
	screen->previewBuildItem(hotels, 0);
	BaseNode* tooltip = part<BaseNode>(screen->getInternalScene(), "GameMenu/MaterialsWorkersTooltipNode");
	ASSERT_TRUE(tooltip && tooltip->isVisible());
	screen->buildFromList(hotels, 0);
	EXPECT_EQ(place->getState(), GBuildingNode::ES_CONSTRUCTION);
	EXPECT_FALSE(tooltip->isVisible());
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
	EXPECT_TRUE(part<BaseNode>(bed.tab(GGamePlayScene::ET_BUILDING), "ProgressNode")->isVisible());
	// the tick follows the job
	auto* bar = part<BaseProgressBarNode>(bed.tab(GGamePlayScene::ET_BUILDING), "ProgressNode/ProgressBar");
	// A wrong value is planted on purpose; after the advance the bar must show the job's real
	// progress again, which proves that the tick writes it.
	bar->setValue(0.77f);
	bed.advance(100);
	EXPECT_EQ(bar->getValue(), place->getTaskProgress());
}

TEST(GGamePlaySceneTabsTest, ThePreviewShowsTheBuildingsInformationInTheBuildTab)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	bed.select("BuildingPlace");
	ListNode* joys = screen->getJoysList();
	const std::pair<const char*, const wchar_t*> rows[] = {{"Cafe", L"%Hint_BuildTabJoys1%"}, {"Statue", L"%Hint_BuildTabJoys2%"}};
	for (const auto& [name, label] : rows) {
		// The item's position is searched by name, so the test does not depend on the order of the
		// menu.
		int32_t item = -1;
		for (int32_t i = 0; i < joys->getItemCount(); ++i) {
			auto* configuration = dynamic_cast<GBuildingConfiguration*>(joys->getItemObject(i));
			if (configuration && configuration->getName() == NameId(name))
				item = i;
		}
		ASSERT_GE(item, 0) << name;
		screen->previewBuildItem(joys, item);
		// The list is a direct child of its tab, so the parent gives the label and information
		// nodes that belong to this list.
		BaseNode* tab = joys->getParent();
		EXPECT_EQ(part<TextNode>(tab, "Label")->getText(), label) << name;
		EXPECT_FALSE(part<BaseNode>(tab, "LabelText")->isVisible());
		BaseNode* info = part<BaseNode>(tab, "BuildingInfoNode");
		EXPECT_TRUE(info->isVisible());
		// the costs over the item pointed at
		BaseNode* tooltip = part<BaseNode>(screen->getInternalScene(), "GameMenu/MaterialsWorkersTooltipNode");
		ASSERT_TRUE(tooltip);
		EXPECT_TRUE(tooltip->isVisible());
		// The item's slot is counted from the first visible item: item 5 in a list scrolled to 2
		// stands in slot 3. The height is fixed, so only X follows the item.
		EXPECT_EQ(tooltip->getPosition(),
			irr::core::vector3df(joys->getPosition().X + joys->getElementPosition(item - joys->getTopItem()).X, 632, 0));
		EXPECT_EQ(part<TextNode>(info, "NameText")->getText().rfind(bed.text(("Building_" + std::string(name) + "_Name").c_str()), 0), 0u);
	}
	// Ending the preview must bring back the tab's general label as well as hide the information.
	screen->endBuildPreview();
	EXPECT_FALSE(part<BaseNode>(joys->getParent(), "BuildingInfoNode")->isVisible());
	EXPECT_EQ(part<TextNode>(joys->getParent(), "Label")->getText(), L"%Hint_BuildTabJoys%");
}

// --- highlight and serve areas

TEST(GGamePlaySceneTabsTest, APlaceLosingTheFocusHidesItsServeArea)
{
	CTabsBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GBuildingNode* statue = bed.select("Statue");
	// Shown by hand first, so that the check after the event can only pass if the event hid it.
	statue->showServeArea(statue->getConfiguration());
	ASSERT_TRUE(statue->getServeAreaNode() && statue->getServeAreaNode()->isVisible());
	// True means that the screen used the event; losing the focus on another control, below, has
	// to return false.
	EXPECT_TRUE(screen->onEvent(CScopedEvent<CEventControlUnfocused>(statue, static_cast<BaseNode*>(nullptr)).get()));
	EXPECT_FALSE(statue->getServeAreaNode()->isVisible());
	// another control is none of the tabs' business
	EXPECT_FALSE(screen->onEvent(CScopedEvent<CEventControlUnfocused>(screen->getActionsTabs(), static_cast<BaseNode*>(nullptr)).get()));
}

// The panel holds what it previews: with the list's and the configuration's
// own references gone and the place switched twice, the hovered
// configuration is still alive (a freed one fails at once in the sanitizer
// build; here its name is read back).
TEST(GGamePlaySceneTabsTest, AHoveredPlaceThatChangesItsConfigurationTwiceKeepsThePreviewedOne)
{
	CTabsBed bed;
	// Tent exists only in this file, so no reference from the game's own buildings can keep it
	// alive unnoticed.
	bed.Pack.writeFile("levels/tabs/Buildings.xml",
		"<?xml version=\"1.0\"?>\n<BuildingsConfiguration><Building><Properties>"
		"<string Name=\"Name\" Value=\"Tent\"/><string Name=\"DisplayName\" Value=\"Building_Camping1_Name\"/>"
		"<int Name=\"Level\" Value=\"1\"/><int Name=\"Type\" Value=\"0\"/></Properties></Building></BuildingsConfiguration>\n");
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	auto extra = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	auto reader = CSmartPointer<io::IXMLReader>::adopt(bed.application()->getFileSystem()->createXMLReader("levels/tabs/Buildings.xml"));
	ASSERT_TRUE(reader && extra->load(reader.get()));
	GBuildingNode* place = bed.select("BuildingPlace");
	ListNode* hotels = screen->getHotelsList();
	// Puts the foreign configuration into the list, so that the normal preview path picks it up.
	hotels->setItemObject(0, extra->find(NameId("Tent")));
	screen->previewBuildItem(hotels, 0);
	ASSERT_EQ(screen->getHoveredPlace(), place);
	// From here on the references go one by one: first the list's, then the set that loaded the
	// building, then the reader.
	hotels->setItemObject(0, nullptr);
	extra = nullptr;
	reader = nullptr;
	// Two changes in a row, so that a configuration kept only as the place's previous one would
	// also be gone.
	place->setConfiguration(bed.buildings()->find(NameId("Camping1")), false);
	place->setConfiguration(bed.buildings()->find(NameId("BuildingPlace")), false);
	ASSERT_TRUE(screen->getHoveredConfiguration());
	EXPECT_EQ(screen->getHoveredConfiguration()->getName(), NameId("Tent"));
	// A selection event while the preview is open makes the screen work with the hovered
	// configuration once more before the preview ends.
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, place).get());
	screen->endBuildPreview();
	// Ending the preview must drop both pointers, otherwise the panel would go on holding the
	// place and the configuration.
	EXPECT_EQ(screen->getHoveredPlace(), nullptr);
	EXPECT_EQ(screen->getHoveredConfiguration(), nullptr);
}

} // namespace
} // namespace quellbay
