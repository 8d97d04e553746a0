#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/scene/Base.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/State.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/frontend/GMapScene.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;

constexpr const char* MapFile = "scenes/MapScene.kscn";

// The path of the map's picture the sprite shows; empty for none or another.
std::string pictureOf(const SpriteNode* sprite)
{
	// A null sprite is treated like a sprite without a texture, so callers can pass a getter's
	// result straight in.
	const AtlasTexture* texture = sprite ? sprite->getAtlasTexture() : nullptr;
	if (!texture || !gGameApplication)
		return std::string();
	// There is no path to read back from the texture here, so each known picture is loaded and
	// compared by pointer. This relies on the content manager handing out the same object for the
	// same path.
	for (const char* path : {GMapLocationButton::NormalPlatform, GMapLocationButton::GreyPlatform,
			 GMapLocationButton::RedPlatform, GMapLocationButton::GreenPlatform, GMapLocationButton::SilverStar,
			 GMapLocationButton::GoldStar}) {
		// adopt takes over the reference that the load returned, and the smart pointer gives it
		// back at the end of each turn.
		auto known = CSmartPointer<AtlasTexture>::adopt(gGameApplication->getContentManager()->loadAtlasTexture(path, false));
		if (known.get() == texture)
			return path;
	}
	// A texture outside the six known pictures gives this text, not the empty string, so an
	// unexpected picture can't pass for a sprite that shows nothing.
	return "another picture";
}

// Fills the game's score targets and upgrade lists from the level files; the stars, platforms and
// hints depend on them. A failed ASSERT leaves this helper alone: the calling test is marked as
// failed but runs on.
void loadConfiguration(CFrontEndBed& bed)
{
	io::IFileSystem* files = bed.application()->getFileSystem();
	auto scores = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader("levels/common/LevelScores.xml"));
	ASSERT_TRUE(scores && bed.game()->getLevelScores()->load(scores.get()));
	auto upgrades =
		CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader("levels/common/UpgradesConfiguration.xml"));
	ASSERT_TRUE(upgrades && bed.game()->getUpgradesConfiguration()->load(upgrades.get()));
}

// The map entered over a main-menu stand-in, for a player with those numbers.
GMapScene* enterMap(CFrontEndBed& bed, int maxUnlocked, int levelIndex, const std::string& scores = "",
	const std::string& bought = "")
{
	// The tables and the whole profile come before the map is opened. Numbers written after that
	// would not be there for the scene's entry.
	loadConfiguration(bed);
	CProfile* player = bed.addActivePlayer(L"Ann");
	// This is the zero-based index of the last finished level, not a count: 3 means four finished
	// levels and a fifth that may be played, and -1 means none finished.
	player->setInt("MaxUnlockedLevelIndex", maxUnlocked);
	player->setInt("LevelIndex", levelIndex);
	// One score per level in level order, separated by semicolons. The list may be shorter than
	// the number of finished levels.
	player->setString("Scores", scores);
	player->setString("BoughtUpgrades", bought);
	// Gives the map a scene to return to. Its name then shows as the bottom entry in the
	// sceneStack checks.
	bed.showStandIn<test::CMapStandIn>();
	// The callers check the result for null before they use it, because an ASSERT can't be used in
	// a function that returns a value.
	return nodeCast<GMapScene>(bed.open(MapFile));
}

// The rows sit on both sides of each switch point. Panels 1 and 2 take ArrowL at X 99, Arrow at
// 100 and 924, and ArrowR at 925. Panels 3 and 4 at Y 249 have no middle arrow in the rows: 511
// gives ArrowL and 512 gives ArrowR. At Y 250, X 512 gives Arrow again, with the pivot further
// down at 219.
TEST(GMapSceneTest, HintPanelsArePlacedByPanelAndPosition)
{
	struct SCase
	{
		int Panel;
		float X, Y;
		float PivotX, PivotY;
		const char* Arrow;
	};
	const SCase cases[] = {
		{1, 99, 500, -52, 43, "ArrowL"},
		{2, 100, 500, 92, 133, "Arrow"},
		{2, 925, 10, 238, 43, "ArrowR"},
		{1, 924, 10, 92, 133, "Arrow"},
		{3, 511, 249, -52, 81, "ArrowL"},
		{4, 512, 249, 238, 81, "ArrowR"},
		{5, 99, 250, -52, 81, "ArrowL"},
		{6, 925, 250, 238, 81, "ArrowR"},
		{6, 512, 250, 92, 219, "Arrow"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.Panel) + " at " + std::to_string(c.X) + ";" + std::to_string(c.Y));
		const GMapScene::SHintPlacement placement = GMapScene::hintPlacementFor(c.Panel, c.X, c.Y);
		EXPECT_EQ(placement.Pivot, irr::core::vector2df(c.PivotX, c.PivotY));
		// Arrow is a plain character pointer, so the texts are compared; EXPECT_EQ would compare
		// addresses.
		EXPECT_STREQ(placement.Arrow, c.Arrow);
	}
}

// Level numbers start at 1 and location indices at 0, and one location is passed over after every
// seven levels. The rows fit (level - 1) + (level - 1) / 7 in whole numbers: level 7 gives 6 + 0 =
// 6, level 8 gives 7 + 1 = 8, and level 15 gives 14 + 2 = 16. Numbers below 1 or past the map give
// -1, and the two extremes check that the sum doesn't overflow on the way.
TEST(GMapSceneTest, AnUpgradeBelongsToTheLocationOfItsLevelNumber)
{
	const std::pair<int32_t, int> cases[] = {{1, 0}, {7, 6}, {8, 8}, {14, 14}, {15, 16}, {0, -1}, {-1, -1},
		{INT32_MAX, -1}, {INT32_MIN, -1}};
	for (const auto& [level, location] : cases)
		EXPECT_EQ(GMapScene::locationOfObligatoryLevel(level), location) << level;
}

// The name becomes part of a path, so a name with a slash, a backslash or two dots is refused as a
// whole, not trimmed. Otherwise it could point outside the icon folder.
TEST(GMapSceneTest, AnUpgradeNameThatIsNoFileNameGivesNoIcon)
{
	EXPECT_EQ(GMapScene::iconPathFor("Hostel"), "scenes/images/Map/Icons/Hostel.png");
	for (const char* name : {"", "../Hostel", "a/b", "a\\b", ".."})
		EXPECT_EQ(GMapScene::iconPathFor(name), "") << name;
}

// With MaxUnlocked 3 the indices 0 to 3 are finished and index 4 is open as the next one, so 4 are
// finished and 5 enabled. Below -1 the result stays that of a new player, one open location. At
// INT32_MAX both counts stop at the 24 locations, which fails if the code adds one to the stored
// number before limiting it.
TEST(GMapSceneTest, TheFinishedLevelsEnableTheLocationsUpToTheNextOne)
{
	struct SCase
	{
		int MaxUnlocked;
		int Enabled;
		int Finished;
	};
	for (const SCase& c : {SCase{3, 5, 4}, SCase{-1, 1, 0}, SCase{INT32_MAX, 24, 24}, SCase{INT32_MIN, 1, 0}}) {
		SCOPED_TRACE(c.MaxUnlocked);
		// A new bed for each row keeps the profile and scenes of one row out of the next.
		CFrontEndBed bed;
		GMapScene* map = enterMap(bed, c.MaxUnlocked, 0);
		ASSERT_TRUE(map);
		ASSERT_EQ(map->getLocationButtons().size(), 24u);
		int enabled = 0, finished = 0;
		for (size_t i = 0; i < 24; ++i) {
			GMapLocationButton* location = map->getLocationButtons()[i];
			// The bool adds as 0 or 1, so the sum is the number of enabled locations.
			enabled += location->isEnabled();
			finished += map->getLocationRecords()[i].Finished;
			// A disabled location is grey and hides its star, whatever its score or upgrades say.
			if (!location->isEnabled()) {
				EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::GreyPlatform) << i;
				EXPECT_FALSE(location->getStarSprite()->isVisible()) << i;
			}
		}
		EXPECT_EQ(enabled, c.Enabled);
		EXPECT_EQ(finished, c.Finished);
	}
}

TEST(GMapSceneTest, StarsFollowTheScoreTargetsAndPlatformsTheUpgrades)
{
	CFrontEndBed bed;
	// level1: 1000 / 2000; level2: 2000 / 4000; level3: 3000 / 6000
	GMapScene* map = enterMap(bed, 10, 0, "2000;2000;2999", "CheapMaterials;FastBuilders");
	ASSERT_TRUE(map);
	const auto& buttons = map->getLocationButtons();
	// Reaching a target exactly is enough: 2000 is the gold target of level1 and the silver target
	// of level2. The 2999 of level3 is one short of silver, and the fourth location has no entry
	// in the scores at all.
	EXPECT_EQ(pictureOf(buttons[0]->getStarSprite()), GMapLocationButton::GoldStar);
	EXPECT_EQ(pictureOf(buttons[1]->getStarSprite()), GMapLocationButton::SilverStar);
	EXPECT_EQ(pictureOf(buttons[2]->getStarSprite()), "");
	EXPECT_EQ(pictureOf(buttons[3]->getStarSprite()), "");
	// location 2 has its two upgrades bought, location 3 has Hostel and CityMall left
	EXPECT_EQ(pictureOf(buttons[2]->getPlatform()), GMapLocationButton::NormalPlatform);
	// The player has finished enough levels for indices 3 and 7 to be enabled, so their platforms
	// show their own state instead of grey.
	EXPECT_EQ(pictureOf(buttons[3]->getPlatform()), GMapLocationButton::RedPlatform);
	EXPECT_EQ(pictureOf(buttons[7]->getPlatform()), GMapLocationButton::GreenPlatform);
	EXPECT_EQ(map->getLocationRecords()[3].Upgrades.size(), 2u);
	EXPECT_TRUE(map->allUpgradesBought(2));
	EXPECT_FALSE(map->allUpgradesBought(3));
	// An index with no location counts as having nothing left to buy, so callers needn't check the
	// range first.
	EXPECT_TRUE(map->allUpgradesBought(99));
}

// The 24 locations have indices 0 to 23, so 24 is the first one past the end. Such an index is
// brought back to the last location instead of leaving the map without a selection.
TEST(GMapSceneTest, ALevelIndexPastTheLastLocationSelectsTheLastOne)
{
	for (int index : {24, 1000, INT32_MAX}) {
		CFrontEndBed bed;
		// With 30 as the last finished index every location is enabled, so the selection isn't
		// held back by a locked one.
		GMapScene* map = enterMap(bed, 30, index);
		ASSERT_TRUE(map);
		EXPECT_EQ(map->getSelectedLocation(), map->getLocationButtons().back()) << index;
		EXPECT_TRUE(map->getLocationButtons().back()->getSelector()->isVisible());
	}
}

TEST(GMapSceneTest, ALocationWithAnUpgradeLeftOpensTheShopAndLeavesPlayDisabled)
{
	CFrontEndBed bed;
	// Index 0 is selected at first and has no upgrade to buy, so Play starts enabled. Index 3 is
	// open, as 5 levels past the first are finished, and none of its upgrades is bought.
	GMapScene* map = enterMap(bed, 5, 0);
	ASSERT_TRUE(map);
	EXPECT_TRUE(map->getPlayButton()->isEnabled());
	// The node names count from 1 while the stored index counts from 0: Location4 is stored as
	// index 3 and level name level4.
	EXPECT_TRUE(bed.press(map, "Scene/LocationButtons/Location4"));
	EXPECT_FALSE(map->getPlayButton()->isEnabled());
	CProfile* player = getProfileManager()->getActiveProfile();
	EXPECT_EQ(player->getInt("LevelIndex"), 3);
	EXPECT_EQ(player->getString("LevelName"), "level4");
	// Gives the change of scene time to finish; the profile above is written at the press itself,
	// but the stack is read after the change.
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GShopScene > GMapScene > CMapStandIn");
}

TEST(GMapSceneTest, PlayLoadsTheChosenLevel)
{
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, 5, 0);
	ASSERT_TRUE(map);
	// The second location needs no upgrade, so choosing it leaves Play enabled for the next press.
	EXPECT_TRUE(bed.press(map, "Scene/LocationButtons/Location2"));
	EXPECT_TRUE(bed.press(map, "Scene/PlayButton"));
	// No frames are run in between: the loading scene is already the active one when the press
	// returns.
	auto* loading = nodeCast<GLoadingLevelScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(loading);
	EXPECT_EQ(loading->getLevelName(), "level2");
}

TEST(GMapSceneTest, EscAndBackReturnBelow)
{
	for (bool esc : {true, false}) {
		CFrontEndBed bed;
		GMapScene* map = enterMap(bed, 0, 0);
		ASSERT_TRUE(map);
		// 27 is the key code of Escape, sent as a key release.
		if (esc)
			bed.keyUpAt(map, 27);
		else
			EXPECT_TRUE(bed.press(map, "Scene/BackButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn") << esc;
	}
}

TEST(GMapSceneTest, TheHintOfALocationShowsItsPanelBesideIt)
{
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, 3, 0, "1500");
	ASSERT_TRUE(map);
	GMapLocationButton* first = map->getLocationButtons()[0];
	// Called directly, so the test needs neither a pointer nor a running frame.
	map->showLevelHint(first);
	// finished, no upgrades: panel 2, placed at the location with the arrow its position takes
	BaseNode* panel = map->getLevelHint(2);
	ASSERT_TRUE(panel);
	EXPECT_TRUE(panel->isVisible());
	// The panel takes the location's X and Y but a fixed Z of 3000 instead of the location's own.
	EXPECT_EQ(panel->getPosition(), irr::core::vector3df(first->getPosition().X, first->getPosition().Y, 3000));
	const GMapScene::SHintPlacement placement =
		GMapScene::hintPlacementFor(2, first->getPosition().X, first->getPosition().Y);
	// The expected pivot is worked out from the location's real position, so moving a location in
	// the scene file doesn't break the test.
	EXPECT_EQ(panel->getPivotPoint(), placement.Pivot);
	for (const char* arrow : {"Arrow", "ArrowL", "ArrowR"}) {
		// Exactly one of the three arrows may be visible. The std::string makes this a comparison
		// of texts, not of pointers.
		EXPECT_EQ(test::childAt(panel, arrow)->isVisible(), std::string(arrow) == placement.Arrow) << arrow;
	}
	// A null location means no hint, and hides the panel that is showing.
	map->showLevelHint(nullptr);
	EXPECT_FALSE(panel->isVisible());
}

// The node's transform and its ancestors', brought up to date from the root down.
void refreshTransforms(BaseNode* node)
{
	// Gathered from the node up to the root and then walked backwards, because each absolute
	// transform builds on its parent's, which must be updated first.
	std::vector<BaseNode*> chain;
	for (BaseNode* at = node; at; at = at->getParent())
		chain.push_back(at);
	for (auto at = chain.rbegin(); at != chain.rend(); ++at)
		(*at)->updateAbsoluteTransform();
}

// Whichever side its arrow takes, every hint panel points at the location it
// is placed at: the tip of the visible arrow (its picture points right, so the
// middle of its right edge) lies on the location button.
TEST(GMapSceneTest, EveryHintArrowPointsAtItsLocation)
{
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, 3, 0);
	ASSERT_TRUE(map);
	for (GMapLocationButton* button : map->getLocationButtons()) {
		const irr::core::vector3df& at = button->getPosition();
		for (int panel = 1; panel <= GMapScene::HintPanelCount; ++panel) {
			SCOPED_TRACE(button->getName().toString() + ", panel " + std::to_string(panel));
			// Every panel is tried at every location, also pairs that the game state would not
			// bring together, so a moved location or a changed pivot is noticed at once.
			map->placeLevelHint(panel, irr::core::vector2df(at.X, at.Y));
			BaseNode* arrow = test::childAt(map->getLevelHint(panel), GMapScene::hintPlacementFor(panel, at.X, at.Y).Arrow);
			ASSERT_TRUE(arrow);
			// No frame runs after the panel is placed, so without this the arrow's absolute
			// transform could still belong to the previous place.
			refreshTransforms(arrow);
			refreshTransforms(button);
			// The tip in the arrow's own box is full width and half height; the transform then
			// carries any turn or mirroring of the arrow into scene coordinates.
			irr::core::vector3df tip(arrow->getBounds().X, arrow->getBounds().Y / 2, 0);
			arrow->getAbsoluteTransform().transformVect(tip);
			// Two opposite corners are enough to describe the button's box as long as the button
			// isn't rotated.
			irr::core::vector3df topLeft(0, 0, 0), bottomRight(button->getBounds().X, button->getBounds().Y, 0);
			button->getAbsoluteTransform().transformVect(topLeft);
			button->getAbsoluteTransform().transformVect(bottomRight);
			EXPECT_TRUE(tip.X >= topLeft.X && tip.X <= bottomRight.X && tip.Y >= topLeft.Y && tip.Y <= bottomRight.Y)
				<< "the tip at " << tip.X << ";" << tip.Y << " is off the location from " << topLeft.X << ";"
				<< topLeft.Y << " to " << bottomRight.X << ";" << bottomRight.Y;
		}
	}
}

// With index 2 finished, indices 0 to 3 are open. In developer mode U finishes one more level, so
// the stored number becomes 3 and index 4 opens; without it both stay as they were.
TEST(GMapSceneTest, TheDeveloperKeysActOnlyInTheDeveloperMode)
{
	for (bool developer : {false, true}) {
		SCOPED_TRACE(developer);
		CFrontEndBed bed;
		GMapScene* map = enterMap(bed, 2, 0);
		ASSERT_TRUE(map);
		// The flag is global and outlives the bed. It is set after the last ASSERT of the turn, so
		// an early return can't leave it on for later tests.
		gDeveloperMode = developer;
		CScopedEvent<CEventSystemKeyDown> u(0, 'U', false, false);
		map->onEvent(u.get());
		CProfile* player = getProfileManager()->getActiveProfile();
		EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), developer ? 3 : 2);
		EXPECT_EQ(map->getLocationButtons()[4]->isEnabled(), developer);
		gDeveloperMode = false;
	}
	// the last location unlocked stays the last, however large the stored number
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, INT32_MAX, 0);
	ASSERT_TRUE(map);
	gDeveloperMode = true;
	CScopedEvent<CEventSystemKeyDown> u(0, 'U', false, false);
	map->onEvent(u.get());
	gDeveloperMode = false;
	// One more than INT32_MAX would overflow, so the key must leave the number as it is.
	EXPECT_EQ(getProfileManager()->getActiveProfile()->getInt("MaxUnlockedLevelIndex"), INT32_MAX);
}

TEST(GMapSceneTest, TheLocationButtonMapsEachDecisionOntoItsTemplate)
{
	CFrontEndBed bed;
	// 5000 is above level1's gold target of 2000, so the first location starts with a gold star.
	GMapScene* map = enterMap(bed, 30, 0, "5000");
	ASSERT_TRUE(map);
	GMapLocationButton* location = map->getLocationButtons()[0];
	ASSERT_TRUE(location->getPlatform() && location->getStarSprite() && location->getSelector());
	location->setEnabled(false);
	EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::GreyPlatform);
	EXPECT_FALSE(location->getStarSprite()->isVisible());
	// a platform change while disabled is ignored
	location->setUpgradesBought(false);
	// Neither change shows now, and neither is kept for later: enabling the location below brings
	// back the normal platform, not the red or green one.
	location->setMiniGame(true);
	EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::GreyPlatform);
	location->setEnabled(true);
	EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::NormalPlatform);
	location->setUpgradesBought(false);
	EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::RedPlatform);
	// The upgrades are still marked as not bought here, so green for a mini game wins over red.
	location->setMiniGame(true);
	EXPECT_EQ(pictureOf(location->getPlatform()), GMapLocationButton::GreenPlatform);
	EXPECT_EQ(pictureOf(location->getStarSprite()), GMapLocationButton::GoldStar);
	location->setStar(0);
	EXPECT_EQ(pictureOf(location->getStarSprite()), "");
	// the template's wave lasts 1000 ms
	location->startWave(0.4f);
	State* wave = location->getStarGroup()->getState(NameId("Wave"));
	ASSERT_TRUE(wave && wave->itemAt(0));
	// The argument is a fraction of the wave's length: 0.4 of 1000 ms has 400 ms already elapsed.
	EXPECT_EQ(wave->itemAt(0)->getElapsed(), 400u);
	// The copy starts with an empty ContentId and belongs to the smart pointer, so its level name
	// can come from copyFrom alone.
	auto copy = CSmartPointer<GMapLocationButton>::adopt(new GMapLocationButton(ContentId()));
	copy->copyFrom(location, nullptr);
	EXPECT_EQ(copy->getAssociatedLevelName(), "level1");
}

TEST(GMapSceneTest, HoveringALocationShowsItsHintAndLeavingItHidesIt)
{
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, 3, 0);
	ASSERT_TRUE(map);
	// Index 2 is below the last finished index 3, and it isn't the selected location, so its
	// selector can be visible because of the hover alone.
	GMapLocationButton* location = map->getLocationButtons()[2];
	location->setHovered(true);
	// The hover takes effect in the running frames, so panel and selector are checked after an
	// advance, here and after leaving.
	bed.advance(30);
	// finished, with two upgrades
	BaseNode* panel = map->getLevelHint(6);
	ASSERT_TRUE(panel);
	EXPECT_TRUE(panel->isVisible());
	EXPECT_TRUE(location->getSelector()->isVisible());
	location->setHovered(false);
	bed.advance(30);
	EXPECT_FALSE(panel->isVisible());
	EXPECT_FALSE(location->getSelector()->isVisible());
}

TEST(GMapSceneTest, APlayerWithAFinishedLevelGoesFromTheMenuThroughTheMapToTheLoading)
{
	CFrontEndBed bed;
	loadConfiguration(bed);
	CProfile* player = bed.addActivePlayer(L"Ann");
	// One finished level is what makes the menu's new game button lead to the map in this test.
	player->setInt("MaxUnlockedLevelIndex", 0);
	player->setInt("LevelIndex", 0);
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	ASSERT_TRUE(menu);
	ASSERT_TRUE(bed.press(menu, "Scene/NewGameButton"));
	bed.advance(1000);
	auto* map = nodeCast<GMapScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(map);
	EXPECT_EQ(bed.sceneStack(), "GMapScene > GMainMenuScene > GBaseSceneNode");
	ASSERT_TRUE(bed.press(map, "Scene/LocationButtons/Location2"));
	ASSERT_TRUE(bed.press(map, "Scene/PlayButton"));
	bed.advance(10);
	auto* loading = nodeCast<GLoadingLevelScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(loading);
	EXPECT_EQ(loading->getLevelName(), "level2");
}

// An empty scene that carries the type id of a comic, so the map can be told it was returned to
// from one without loading a comic.
class CComicsStandIn : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(CComicsStandIn, EGT_COMICS_SCENE, GBaseSceneNode)
public:
	using GBaseSceneNode::GBaseSceneNode;
};

// Indices 7 and 15 are locations that the upgrade numbering passes over, and they load at once.
// Index 23 is the last location and 6 an ordinary one; for both the map stays and waits for the
// player.
TEST(GMapSceneTest, BackFromAComicOnlyTheHiddenObjectGamesLoadAtOnce)
{
	for (const auto& [index, loads] : {std::pair{7, true}, std::pair{15, true}, std::pair{23, false}, std::pair{6, false}}) {
		SCOPED_TRACE(index);
		CFrontEndBed bed;
		GMapScene* map = enterMap(bed, 30, index);
		ASSERT_TRUE(map);
		auto comic = CSmartPointer<CComicsStandIn>::adopt(new CComicsStandIn(ContentId()));
		// The event names the comic as the scene left and the map as the scene entered. It is
		// handed to the map directly, so the comic never has to be on the scene stack.
		CScopedEvent<CEventSceneTransitionFinished> finished(comic.get(), map, false);
		EXPECT_TRUE(map->onSceneTransitionFinished(finished.get()));
		auto* loading = nodeCast<GLoadingLevelScene>(bed.game()->getMainSceneManager()->getActiveScene());
		EXPECT_EQ(loading != nullptr, loads);
		if (loading)
			EXPECT_EQ(loading->getLevelName(), map->getLocationButtons()[index]->getAssociatedLevelName());
	}
}

} // namespace
} // namespace quellbay

namespace quellbay {
namespace {

// A location takes the pointer over its whole box, not only where its
// pictures are: the middle of a location chooses it.
TEST(GMapSceneTest, APointerClickInTheMiddleOfALocationChoosesIt)
{
	CFrontEndBed bed;
	GMapScene* map = enterMap(bed, 5, 0);
	ASSERT_TRUE(map);
	bed.advance(100);
	// the first two locations need no upgrade: a choice opens no shop over the map
	for (int index : {1, 0}) {
		// The profile starts at index 0, so index 1 is chosen first. In the other order the check
		// for 0 would pass even if the click did nothing.
		SCOPED_TRACE(index);
		GMapLocationButton* location = map->getLocationButtons()[index];
		// The middle is taken in the button's own box and then transformed, since the mouse calls
		// take positions on the screen.
		irr::core::vector3df middle(location->getBounds().X / 2.f, location->getBounds().Y / 2.f, 0.f);
		location->getAbsoluteTransform().transformVect(middle);
		const int x = static_cast<int>(middle.X);
		const int y = static_cast<int>(middle.Y);
		// The pointer is moved and a frame is run before the click, as with a real mouse, so the
		// location is already under the pointer when the button goes down.
		bed.mouseMove(x, y);
		bed.advance(30);
		bed.click(x, y);
		bed.advance(30);
		EXPECT_EQ(korvix::getProfileManager()->getActiveProfile()->getInt("LevelIndex"), index);
		EXPECT_TRUE(location->getSelector()->isVisible());
	}
}

} // namespace
} // namespace quellbay
