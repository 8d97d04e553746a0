/*
 * Checks the shop with small upgrade configurations of known prices and levels: what is offered,
 * what a purchase changes, what is marked or described, and when a tutorial runs. Configuration
 * and profile are filled in before the scene opens, because the money, button states, marks and
 * achievement counts seen on entering depend on them. A press on a button leads to a purchase if
 * the upgrade is offered, affordable and not yet bought; the profile is then saved, which the
 * tests confirm by loading the profiles again. The last group follows the tutorial flags, which
 * are cleared when the shop is left.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GDeveloperMode.h"
#include "game/frontend/GShopButton.h"
#include "game/frontend/GShopScene.h"
#include "game/level/GAchievementsTracker.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GTutorial.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::childAt;
using test::stateOf;

constexpr const char* ShopFile = "scenes/ShopScene.kscn";

// Builds one Upgrade element. A negative obligatory level leaves that element out, so
// upgrade("Cafe", 0) has price 0, level 0 and no ObligatoryLevel. The name is inserted unescaped
// and must therefore hold no characters that are special in XML.
std::string upgrade(const std::string& name, int price, int level = 0, int obligatory = -1)
{
	std::string xml = "<Upgrade><Name Value=\"" + name + "\"/><Price Value=\"" + std::to_string(price) +
		"\"/><Level Value=\"" + std::to_string(level) + "\"/>";
	if (obligatory >= 0)
		xml += "<ObligatoryLevel Value=\"" + std::to_string(obligatory) + "\"/>";
	return xml + "</Upgrade>";
}

// Upgrades of the test's own for buttons of the real shop; the shop's other
// buttons name upgrades this configuration does not know.
const std::string Upgrades = "<UpgradesConfiguration>" + upgrade("Camping", 200) + upgrade("Hostel", 150, 3) +
	upgrade("GuestHouse", 151, 5) + upgrade("BusinessHotel", 100, 0, 3) + upgrade("HotelN5", 100, 0, 9) +
	upgrade("Cafe", 0) + upgrade("AquaPark", 100) + upgrade("AquaParkFeature2", 50) + upgrade("TruckStation", 0) +
	upgrade("TruckStationFeature2", 40) + upgrade("REAgency", 10, 0, 20) + upgrade("REAgencyFeature2", 10) +
	"</UpgradesConfiguration>";

// The six lodgings and one of the leisure group, cheap enough for any test.
const std::string Lodgings = "<UpgradesConfiguration>" + upgrade("Camping", 10) + upgrade("Hostel", 10) +
	upgrade("GuestHouse", 10) + upgrade("BusinessHotel", 10) + upgrade("HotelN5", 10) + upgrade("HotelN6", 10) +
	upgrade("Cafe", 10) + "</UpgradesConfiguration>";

// Scores and Bought are lists with ';' between the entries, as the profile stores them.
// MaxUnlocked bears on which upgrades are offered, and LevelIndex on which ones are marked for the
// next level.
struct SPlayer
{
	std::string Scores;
	std::string Bought;
	int MaxUnlocked = 2;
	int LevelIndex = 0;
};

// The shop entered over a stand-in, for a player with those numbers.
GShopScene* enterShop(CFrontEndBed& bed, const SPlayer& player, const std::string& upgrades = Upgrades)
{
	korvix::test::CLevelXml xml(upgrades);
	// Loaded before the shop opens, since the buttons take their prices and states from this
	// configuration on entering.
	EXPECT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
	CProfile* profile = bed.addActivePlayer(L"Ann");
	profile->setString("Scores", player.Scores);
	profile->setString("BoughtUpgrades", player.Bought);
	profile->setInt("MaxUnlockedLevelIndex", player.MaxUnlocked);
	profile->setInt("LevelIndex", player.LevelIndex);
	// Switched off because MaxUnlocked 2, the default here, is one of the values at which a
	// tutorial would start.
	profile->setBool("ShowTutorialOn", false);
	bed.showStandIn<GBaseSceneNode>();
	return nodeCast<GShopScene>(bed.open(ShopFile));
}

GShopButton* button(GShopScene* shop, const std::string& name)
{
	return nodeCast<GShopButton>(childAt(shop, "Scene/ShopButtons/" + name));
}

// The profiles file read again: what the shop saved is on the disk.
CProfile* savedPlayer()
{
	// The active player is asked for after the reload, so the values come from what was read back
	// and not from the object the shop wrote to.
	getProfileManager()->loadUserProfiles();
	return getProfileManager()->getActiveProfile();
}

// Gives the text after dictionary lookup. A node that is not a text node yields "(none)", so a
// wrong path shows up as a readable mismatch. The const_cast is there for nodeCast; the node is
// not changed.
std::wstring resolved(CFrontEndBed& bed, const BaseNode* node)
{
	const auto* text = nodeCast<TextNode>(const_cast<BaseNode*>(node));
	return text ? bed.application()->getTextDictionary()->resolve(text->getText()) : L"(none)";
}

TEST(GShopSceneTest, EachButtonIsOfferedBoughtAndAffordableAsTheMoneyAndTheLevelSay)
{
	CFrontEndBed bed;
	// The scores add up to 350 and Camping costs 200, which leaves 150: exactly enough for Hostel
	// at 150 and one short for GuestHouse at 151. At index 2 BusinessHotel is already offered with
	// obligatory level 3, while HotelN5 with 9 is not. Cafe costs nothing and so counts as bought
	// without being listed.
	GShopScene* shop = enterShop(bed, {"100;250;0", "Camping", 2});
	ASSERT_TRUE(shop);
	EXPECT_EQ(shop->getMoney(), 150);
	EXPECT_EQ(resolved(bed, childAt(shop, "Scene/ScoreText")), L"Points to spend: 150");
	struct SCase
	{
		const char* Name;
		bool Locked;
		bool Enabled;
		bool Bought;
		const wchar_t* Price; // null: hidden
	};
	const SCase cases[] = {
		{"Camping", false, false, true, nullptr},
		{"Hostel", false, true, false, L"150"},
		{"GuestHouse", false, false, false, L"151"},
		{"BusinessHotel", false, true, false, L"100"},
		// locked, the price text keeps what it showed (here nothing)
		{"HotelN5", true, false, false, L""},
		{"Cafe", false, false, true, nullptr},
		// no such upgrade
		{"Memorial", true, false, false, L""},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		GShopButton* shown = button(shop, c.Name);
		ASSERT_TRUE(shown && shown->getPriceText() && shown->getBoughtMark());
		EXPECT_EQ(shown->isLocked(), c.Locked);
		EXPECT_EQ(shown->isEnabled(), c.Enabled);
		EXPECT_EQ(shown->isBought(), c.Bought);
		EXPECT_EQ(shown->getBoughtMark()->isVisible(), c.Bought);
		EXPECT_EQ(shown->getPriceText()->isVisible(), c.Price != nullptr);
		if (c.Price) {
			EXPECT_EQ(shown->getPriceText()->getText(), c.Price);
		}
		// The order matters: bought wins over locked, and locked over the question of money.
		// GuestHouse is neither bought nor locked but too dear, so it comes out as NormalDisable.
		const char* state = c.Bought ? "Bought" : c.Locked ? "Locked" : c.Enabled ? "Normal" : "NormalDisable";
		EXPECT_EQ(stateOf(childAt(shown->getTemplateRoot(), "Frame")), state);
	}
}

TEST(GShopSceneTest, MoneyIsTheScoresLessWhatWasBoughtEachNameOnce)
{
	struct SCase
	{
		const char* Scores;
		const char* Bought;
		int Money;
	};
	// Hostel and GuestHouse cost 150 and 151, so 1000 leaves 699. Blanks around a name and empty
	// entries are ignored, and an unknown name costs nothing, hence 850 in the rows where Hostel
	// alone counts. Empty lists give 0. The last row shows that the money is not held at zero: 100
	// less 200 is -100.
	const SCase cases[] = {
		{"100;250;0", "Camping", 150},
		{"", "", 0},
		{"1000", "Hostel;GuestHouse", 699},
		// a name written twice, or a free one written too, is no second purchase
		{"1000", "Hostel; Hostel;Cafe;;Cafe", 850},
		{"1000", "Nothing;Hostel", 850},
		{"100", "Camping", -100},
	};
	// A new bed for each row, so that neither the profile nor the configuration of one row reaches
	// the next.
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::string(c.Scores) + " / " + c.Bought);
		CFrontEndBed bed;
		korvix::test::CLevelXml xml(Upgrades);
		ASSERT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
		CProfile* profile = bed.addActivePlayer(L"Ann");
		profile->setString("Scores", c.Scores);
		profile->setString("BoughtUpgrades", c.Bought);
		bed.showStandIn<GBaseSceneNode>();
		auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
		ASSERT_TRUE(shop);
		EXPECT_EQ(shop->getMoney(), c.Money);
	}
}

TEST(GShopSceneTest, AnUpgradeIsOfferedFromTheLocationBeforeItsObligatoryLevel)
{
	struct SCase
	{
		int MaxUnlocked;
		bool BusinessHotelOffered; // ObligatoryLevel 3
		bool HotelN5Offered;       // ObligatoryLevel 9
	};
	// The threshold is not simply the obligatory level less one: level 3 is offered from index 2,
	// but level 9 is still locked at 8 and opens at 9. Both sides of each change are covered.
	for (const SCase& c : {SCase{1, false, false}, SCase{2, true, false}, SCase{8, true, false}, SCase{9, true, true}}) {
		SCOPED_TRACE(c.MaxUnlocked);
		CFrontEndBed bed;
		korvix::test::CLevelXml xml(Upgrades);
		ASSERT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
		bed.addActivePlayer(L"Ann")->setInt("MaxUnlockedLevelIndex", c.MaxUnlocked);
		bed.showStandIn<GBaseSceneNode>();
		auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
		ASSERT_TRUE(shop);
		EXPECT_EQ(!button(shop, "BusinessHotel")->isLocked(), c.BusinessHotelOffered);
		EXPECT_EQ(!button(shop, "HotelN5")->isLocked(), c.HotelN5Offered);
	}
}

TEST(GShopSceneTest, AFeatureTakesItsBuildingsPlaceOnceTheBuildingIsBought)
{
	CFrontEndBed bed;
	// With 1000 points and index 2, the three pairs stand for the three situations: AquaPark can
	// be bought, TruckStation is free and so already owned, and REAgency with obligatory level 20
	// is still locked.
	GShopScene* shop = enterShop(bed, {"1000", "", 2});
	ASSERT_TRUE(shop);
	// on sale: the building shows
	EXPECT_TRUE(button(shop, "AquaPark")->isVisible());
	EXPECT_FALSE(button(shop, "AquaParkFeature2")->isVisible());
	// free, so bought: the feature shows
	EXPECT_FALSE(button(shop, "TruckStation")->isVisible());
	EXPECT_TRUE(button(shop, "TruckStationFeature2")->isVisible());
	// not offered yet: the building shows, locked
	EXPECT_TRUE(button(shop, "REAgency")->isVisible());
	EXPECT_FALSE(button(shop, "REAgencyFeature2")->isVisible());

	// The press returns false although the purchase goes through. Building and feature swap within
	// the same call, so no time has to pass before visibility is read.
	EXPECT_FALSE(bed.press(shop, "Scene/ShopButtons/AquaPark"));
	EXPECT_FALSE(button(shop, "AquaPark")->isVisible());
	EXPECT_TRUE(button(shop, "AquaParkFeature2")->isVisible());
}

TEST(GShopSceneTest, APurchaseAppendsTheNameAndIsSavedAtOnce)
{
	struct SCase
	{
		const char* Before;
		const char* Pressed;
		const char* After;
	};
	// The player has 350 points. With Camping bought, 150 remain, which pays for Hostel at 150 but
	// not for GuestHouse at 151. In the rows that sell nothing, the stored string has to come back
	// exactly as it was.
	const SCase cases[] = {
		{"", "Hostel", "Hostel"},
		{"Camping", "Hostel", "Camping;Hostel"},
		// too dear, already bought, not offered, no upgrade: nothing is sold
		{"Camping", "GuestHouse", "Camping"},
		{"Camping", "Camping", "Camping"},
		{"", "HotelN5", ""},
		{"", "Memorial", ""},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Pressed);
		CFrontEndBed bed;
		korvix::test::CLevelXml xml(Upgrades);
		ASSERT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
		CProfile* profile = bed.addActivePlayer(L"Ann");
		profile->setString("Scores", "350");
		profile->setString("BoughtUpgrades", c.Before);
		bed.showStandIn<GBaseSceneNode>();
		auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
		ASSERT_TRUE(shop);
		// False is expected in each row, sold or not, so the outcome is taken from the saved
		// profile instead.
		EXPECT_FALSE(bed.press(shop, std::string("Scene/ShopButtons/") + c.Pressed));
		getProfileManager()->loadUserProfiles();
		ASSERT_TRUE(getProfileManager()->getActiveProfile());
		EXPECT_EQ(getProfileManager()->getActiveProfile()->getString("BoughtUpgrades"), c.After);
	}
}

TEST(GShopSceneTest, ThePurchaseOfTheSixthLodgingEarnsTheAchievementAndOpensThePopUpOverTheShop)
{
	CFrontEndBed bed;
	GAchievementsTracker* tracker = bed.game()->getAchievementsTracker();
	// Five lodgings in the tracker match the five bought names below. If they differed, entering
	// would correct the count and the test would no longer isolate the purchase.
	tracker->loadProgress("5;0;0;0");
	GShopScene* shop = enterShop(bed, {"1000", "Camping;Hostel;GuestHouse;BusinessHotel;HotelN5", 2}, Lodgings);
	ASSERT_TRUE(shop);
	// the counts agree with the tracker: nothing changes on entering
	EXPECT_EQ(tracker->getProgress(0), 5);
	EXPECT_EQ(bed.sceneStack(), "GShopScene > GBaseSceneNode");

	EXPECT_FALSE(bed.press(shop, "Scene/ShopButtons/HotelN6"));
	// The tracker counts during the press; the pop-up needs the time that follows to become the
	// active scene.
	EXPECT_EQ(tracker->getProgress(0), 6);
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GAchievementUnlockedScene > GShopScene > GBaseSceneNode");
	// The first four characters cover the first two groups, lodgings and leisure; what the tracker
	// writes for later groups is left open.
	EXPECT_EQ(savedPlayer()->getString("AchievementsProgress").substr(0, 4), "6;0;");

	// the next purchase counts for its own group, without a pop-up
	SceneNode* popUp = bed.game()->getMainSceneManager()->getActiveScene();
	// The pop-up has to be closed first, so that the stack at the end can show that the next
	// purchase opens none.
	ASSERT_TRUE(bed.keyUpAt(popUp, VK_RETURN));
	bed.advance(600);
	EXPECT_FALSE(bed.press(shop, "Scene/ShopButtons/Cafe"));
	EXPECT_EQ(tracker->getProgress(1), 1);
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GShopScene > GBaseSceneNode");
}

TEST(GShopSceneTest, CountsThatDisagreeWithTheTrackerAreSetRightOnEntering)
{
	CFrontEndBed bed;
	GAchievementsTracker* tracker = bed.game()->getAchievementsTracker();
	// an edited profile: more lodgings counted than are bought, a name written twice
	tracker->loadProgress("4;2;0;0");
	// Hostel written twice is one lodging and Cafe one of the leisure group, so 4 and 2 both go
	// down to 1. The corrected counts are saved on entering, without a purchase.
	GShopScene* shop = enterShop(bed, {"1000", "Hostel;Hostel;Cafe", 2}, Lodgings);
	ASSERT_TRUE(shop);
	EXPECT_EQ(tracker->getProgress(0), 1);
	EXPECT_EQ(tracker->getProgress(1), 1);
	EXPECT_EQ(savedPlayer()->getString("AchievementsProgress").substr(0, 4), "1;1;");
}

TEST(GShopSceneTest, TheNextLevelsUpgradesAreMarked)
{
	// Hostel takes effect at level 3, GuestHouse at 5; Camping at 0 and is bought
	CFrontEndBed bed;
	// LevelIndex 2 makes level 3 the next one. Hostel with level 3 gets a lit mark, Camping with
	// level 0 has a mark that is off because it is bought, and GuestHouse with level 5 has none.
	// Memorial has no upgrade and so no mark either.
	GShopScene* shop = enterShop(bed, {"1000", "Camping", 2, 2});
	ASSERT_TRUE(shop);
	// The template itself stays hidden; what shows are the separate nodes found under the buttons.
	EXPECT_FALSE(shop->getHighlightTemplate()->isVisible());
	BaseNode* hostel = childAt(shop, "Scene/ShopButtons/Hostel/ShopButtonHLNode");
	BaseNode* camping = childAt(shop, "Scene/ShopButtons/Camping/ShopButtonHLNode");
	ASSERT_TRUE(hostel && camping);
	EXPECT_TRUE(hostel->isVisible());
	EXPECT_EQ(stateOf(hostel), "On");
	EXPECT_EQ(stateOf(camping), "Off");
	EXPECT_EQ(hostel->getPosition(), irr::core::vector3df(0, 0, 10));
	EXPECT_FALSE(childAt(shop, "Scene/ShopButtons/GuestHouse/ShopButtonHLNode"));
	EXPECT_FALSE(childAt(shop, "Scene/ShopButtons/Memorial/ShopButtonHLNode"));

	// bought, its mark goes off; the mark is made once
	EXPECT_FALSE(bed.press(shop, "Scene/ShopButtons/Hostel"));
	EXPECT_EQ(stateOf(hostel), "Off");
	// The same node is found again after the purchase, so refreshing the buttons switches the
	// existing mark and does not add a second one.
	EXPECT_EQ(childAt(shop, "Scene/ShopButtons/Hostel/ShopButtonHLNode"), hostel);
}

TEST(GShopSceneTest, TheDescriptionFollowsThePointer)
{
	CFrontEndBed bed;
	GShopScene* shop = enterShop(bed, {"1000", "", 2});
	ASSERT_TRUE(shop);
	BaseNode* info = shop->getInfoPanel();
	ASSERT_TRUE(info);
	EXPECT_FALSE(info->isVisible());
	GShopButton* hostel = button(shop, "Hostel");
	// The first argument is the control the pointer left and the second the one it entered; null
	// means there was none. The unhovered event below has them the other way round, from the
	// button to nothing.
	CScopedEvent<CEventControlHovered> hovered(static_cast<BaseNode*>(nullptr), hostel);
	EXPECT_TRUE(shop->onEvent(hovered.get()));
	EXPECT_TRUE(info->isVisible());
	const irr::core::vector3df& at = hostel->getPosition();
	// The panel is placed from the button's own position: half the button's width further along X,
	// the same Y, and a fixed Z of 1000.
	EXPECT_EQ(info->getPosition(), irr::core::vector3df(at.X + hostel->getBounds().X / 2, at.Y, 1000));
	EXPECT_EQ(resolved(bed, childAt(info, "Title")), L"Price: 150 points");

	CScopedEvent<CEventControlUnhovered> unhovered(hostel, static_cast<BaseNode*>(nullptr));
	EXPECT_TRUE(shop->onEvent(unhovered.get()));
	EXPECT_FALSE(info->isVisible());

	// a button without its upgrade shows nothing
	shop->showInfo(hostel);
	shop->showInfo(button(shop, "Memorial"));
	EXPECT_FALSE(info->isVisible());
}

TEST(GShopSceneTest, TheKeyUBuysEverythingOnlyInDeveloperMode)
{
	for (bool developer : {false, true}) {
		SCOPED_TRACE(developer);
		CFrontEndBed bed;
		korvix::test::CLevelXml xml(Lodgings);
		ASSERT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
		// Cafe is owned beforehand, so the key has six upgrades left to buy and must not add Cafe
		// a second time.
		bed.addActivePlayer(L"Ann")->setString("BoughtUpgrades", "Cafe");
		bed.showStandIn<GBaseSceneNode>();
		auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
		ASSERT_TRUE(shop);
		gDeveloperMode = developer;
		EXPECT_EQ(bed.keyUpAt(shop, 'U'), developer);
		// The flag is global and outlives the bed, so it is put back before later tests run.
		gDeveloperMode = false;
		const std::string bought = savedPlayer()->getString("BoughtUpgrades");
		if (developer) {
			// The length and the six separators are compared, not the string itself, which leaves
			// the order of the names open. Seven names with six separators also rule out a
			// duplicate.
			EXPECT_EQ(bought.size(), std::string("Camping;Hostel;GuestHouse;BusinessHotel;HotelN5;HotelN6;Cafe").size());
			EXPECT_EQ(std::count(bought.begin(), bought.end(), ';'), 6);
			EXPECT_TRUE(button(shop, "HotelN6")->isBought());
		} else {
			EXPECT_EQ(bought, "Cafe");
		}
	}
}

TEST(GShopSceneTest, BackButtonAndEscGoBackToTheMap)
{
	for (bool escape : {false, true}) {
		SCOPED_TRACE(escape);
		CFrontEndBed bed;
		bed.addActivePlayer(L"Ann");
		bed.showStandIn<test::CMapStandIn>();
		SceneNode* shop = bed.open(ShopFile);
		ASSERT_TRUE(shop);
		EXPECT_TRUE(escape ? bed.keyUpAt(shop, VK_ESCAPE) : bed.press(shop, "Scene/BackButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
	}
}

TEST(GShopSceneTest, WithoutAPlayerNothingIsShownOrSold)
{
	CFrontEndBed bed;
	korvix::test::CLevelXml xml(Upgrades);
	ASSERT_TRUE(bed.game()->getUpgradesConfiguration()->load(xml.reader()));
	bed.showStandIn<GBaseSceneNode>();
	auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
	ASSERT_TRUE(shop);
	// Cafe is free and would count as bought for a player; without one, the press finds nothing to
	// sell and the money reads 0.
	EXPECT_FALSE(bed.press(shop, "Scene/ShopButtons/Cafe"));
	EXPECT_EQ(shop->getMoney(), 0);
	EXPECT_FALSE(childAt(shop, "Scene/ShopButtons/Hostel/ShopButtonHLNode"));
}

// The button on its own: price, locked and bought, and the state resolver.
TEST(GShopButtonTest, ALockedButtonKeepsItsOldPriceAndOnlyBoughtHidesIt)
{
	CFrontEndBed bed;
	bed.showStandIn<GBaseSceneNode>();
	auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
	ASSERT_TRUE(shop);
	auto* button = nodeCast<GShopButton>(childAt(shop, "Scene/ShopButtons/Hostel"));
	ASSERT_TRUE(button && button->getPriceText());
	BaseNode* frame = childAt(button->getTemplateRoot(), "Frame");
	// The three setters run in this order to bring the button into a known state, on sale with a
	// price, whatever it showed when the shop opened without a player.
	button->setBought(false);
	button->setLocked(false);
	button->setPrice(1234567);
	EXPECT_TRUE(button->getPriceText()->isVisible());
	EXPECT_EQ(button->getPriceText()->getText(), L"1,234,567");
	// Locking hides neither the text nor its old value. A later setPrice(0) does hide it, even
	// while the button is locked, as the next lines show.
	button->setLocked(true);
	EXPECT_TRUE(button->getPriceText()->isVisible());
	EXPECT_EQ(button->getPriceText()->getText(), L"1,234,567");
	EXPECT_EQ(stateOf(frame), "Locked");
	button->setPrice(0);
	EXPECT_FALSE(button->getPriceText()->isVisible());
	button->setPrice(5);
	button->setBought(true);
	EXPECT_FALSE(button->getPriceText()->isVisible());
	EXPECT_TRUE(button->getBoughtMark()->isVisible());
	EXPECT_EQ(stateOf(frame), "Bought");
	// while bought, a price changes nothing shown
	button->setPrice(99);
	EXPECT_FALSE(button->getPriceText()->isVisible());
	// the pointer leaves the bought look as it is
	button->setHovered(true);
	EXPECT_EQ(stateOf(frame), "Bought");
	button->setBought(false);
	button->setLocked(false);
	EXPECT_NE(stateOf(frame).find("Hover"), std::string::npos) << stateOf(frame);
}

TEST(GShopButtonTest, BoughtFallsBackToNormalAndTheOthersAsEveryControls)
{
	// Bought has Normal to fall back on when a template lacks that state, Locked has no fallback
	// and gives an empty name, and FocusHover falls back as for other controls.
	EXPECT_EQ(GShopButton::stateFallback(NameId("Bought")), NameId("Normal"));
	EXPECT_EQ(GShopButton::stateFallback(NameId("Locked")), NameId());
	EXPECT_EQ(GShopButton::stateFallback(NameId("FocusHover")), NameId("NormalHover"));
}

TEST(GShopButtonTest, ACloneKeepsItsUpgradeAndFindsItsOwnParts)
{
	CFrontEndBed bed;
	bed.showStandIn<GBaseSceneNode>();
	auto* shop = nodeCast<GShopScene>(bed.open(ShopFile));
	ASSERT_TRUE(shop);
	auto* original = nodeCast<GShopButton>(childAt(shop, "Scene/ShopButtons/Hostel"));
	ASSERT_TRUE(original);
	// clone hands over its reference, which adopt takes on without adding another, so the copy is
	// released with this pointer.
	auto copy = CSmartPointer<BaseNode>::adopt(original->clone(nullptr, nullptr));
	auto* button = nodeCast<GShopButton>(copy.get());
	ASSERT_TRUE(button);
	EXPECT_EQ(button->getUpgradeName(), NameId("Hostel"));
	ASSERT_TRUE(button->getPriceText());
	// The copy must point to the price text below itself; if it kept the original's, a price set
	// on one button would appear on the other.
	EXPECT_NE(button->getPriceText(), original->getPriceText());
	EXPECT_EQ(button->getPriceText()->getParent(), button);
}

} // namespace
} // namespace quellbay

namespace quellbay {
namespace {

// The shop entered by a player with those tutorial switches, over a map stand-in.
GShopScene* enterForTutorial(CFrontEndBed& bed, int maxUnlocked, bool tutorialsOn, bool shop1, bool shop2)
{
	CProfile* profile = bed.addActivePlayer(L"Ann");
	profile->setInt("MaxUnlockedLevelIndex", maxUnlocked);
	profile->setBool("ShowTutorialOn", tutorialsOn);
	profile->setBool("ShowTutorialShop1", shop1);
	profile->setBool("ShowTutorialShop2", shop2);
	bed.showStandIn<test::CMapStandIn>();
	return nodeCast<GShopScene>(bed.open(ShopFile));
}

TEST(GShopSceneTutorialTest, TheTutorialOfTheVisitRunsOnceAndItsFlagIsClearedOnLeaving)
{
	struct SCase
	{
		int MaxUnlocked;
		bool TutorialsOn;
		bool Shop1;
		bool Shop2;
		const char* Flag; // empty: no tutorial
	};
	// Index 2 leads to the first tutorial and index 7 to the second; at 3 there is none. The
	// general switch and the tutorial's own flag must both be on, so turning either off gives an
	// empty key and no tutorial.
	const SCase cases[] = {
		{2, true, true, true, "ShowTutorialShop1"},
		{7, true, true, true, "ShowTutorialShop2"},
		{3, true, true, true, ""},
		{2, false, true, true, ""},
		{2, true, false, true, ""},
		{7, true, true, false, ""},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.MaxUnlocked) + " " + c.Flag);
		CFrontEndBed bed;
		GShopScene* shop = enterForTutorial(bed, c.MaxUnlocked, c.TutorialsOn, c.Shop1, c.Shop2);
		ASSERT_TRUE(shop);
		const bool runs = *c.Flag != '\0';
		EXPECT_EQ(shop->getTutorialFlagKey(), c.Flag);
		ASSERT_EQ(shop->getTutorial() != nullptr, runs);
		if (runs) {
			EXPECT_TRUE(shop->getTutorial()->isStarted());
		}
		EXPECT_TRUE(bed.keyUpAt(shop, VK_ESCAPE));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
		CProfile* saved = savedPlayer();
		ASSERT_TRUE(saved);
		// A flag keeps the value it was given unless its tutorial ran on this visit. In the first
		// row Shop1 ends false while Shop2 stays true.
		EXPECT_EQ(saved->getBool("ShowTutorialShop1"), c.Shop1 && std::string(c.Flag) != "ShowTutorialShop1");
		EXPECT_EQ(saved->getBool("ShowTutorialShop2"), c.Shop2 && std::string(c.Flag) != "ShowTutorialShop2");
	}
}

TEST(GShopSceneTutorialTest, ATutorialFileThatCannotBeOpenedIsLoggedAndItsFlagStillCleared)
{
	korvix::test::CTemporaryFolder content;
	// The file is taken out of a copy, leaving the built assets as they are for other tests. This
	// has to happen before the bed is made with that folder.
	std::filesystem::copy(CFrontEndBed::BuiltAssetsFolder, content.path(), std::filesystem::copy_options::recursive);
	std::filesystem::remove(content / GShopScene::Tutorial1File);
	CFrontEndBed bed(content.path());
	korvix::test::CScopedLogCapture log;
	GShopScene* shop = enterForTutorial(bed, 2, true, true, true);
	ASSERT_TRUE(shop);
	// There is no tutorial object, yet the key is set: the key alone decides which flag is cleared
	// on leaving, so the missing file is not tried again on the next visit.
	EXPECT_FALSE(shop->getTutorial());
	EXPECT_EQ(shop->getTutorialFlagKey(), "ShowTutorialShop1");
	bool logged = false;
	for (const auto& line : log.sink().Lines)
		logged |= line.Source == GShopScene::Tutorial1File && line.Level == ELL_WARNING;
	EXPECT_TRUE(logged);
	EXPECT_TRUE(bed.press(shop, "Scene/BackButton"));
	bed.advance(600);
	EXPECT_FALSE(savedPlayer()->getBool("ShowTutorialShop1"));
}

TEST(GShopSceneTutorialTest, SkippingStopsTheTutorialAndTurnsEveryLaterOneOff)
{
	CFrontEndBed bed;
	GShopScene* shop = enterForTutorial(bed, 2, true, true, true);
	ASSERT_TRUE(shop && shop->getTutorial());
	BaseNode* window = shop->getTutorial()->getWindow();
	EXPECT_TRUE(window);
	auto skip = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	// The shop recognises the control by its name, so a bare node is enough to stand for the
	// button in the tutorial window.
	skip->setName(NameId("SkipTutorialButton"));
	CScopedEvent<CEventControlActivated> pressed(skip.get());
	EXPECT_FALSE(shop->onEvent(pressed.get()));
	// The window goes at once, but the tutorial object is still there until the next tick, which
	// is why it can be asked for its window here.
	EXPECT_FALSE(shop->getTutorial()->getWindow());
	EXPECT_FALSE(getProfileManager()->getActiveProfile()->getBool("ShowTutorialOn"));
	// the tutorial runs out on the next tick and is dropped
	bed.advance(100);
	EXPECT_FALSE(shop->getTutorial());
	// the shop goes on selling meanwhile
	EXPECT_TRUE(bed.keyUpAt(shop, VK_ESCAPE));
}

} // namespace
} // namespace quellbay
