/*
 * Covers a single place on the field apart from its income and sale: what it saves, the icons,
 * stars and texts it shows, when it counts as operating, which sound fits its activity, and how
 * problems, features and tasks fare when the configuration changes. The first test uses a bare
 * node; the others take a named place from the test bed, change it and read the outcome. Where a
 * test sets both, the problem follows the configuration, because setConfiguration() can raise a
 * problem by itself.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "game/field/GBuildingTask.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// A missing sprite or texture gives an empty string, so a comparison fails with a readable message
// and no null pointer is followed.
std::string textureOf(const SpriteNode* sprite)
{
	const AtlasTexture* texture = sprite ? sprite->getAtlasTexture() : nullptr;
	return texture ? texture->getContentId().getName() : std::string();
}

// Type 0 is a hotel, types 1 and 2 are decorations, and a place switched to type 3 needs
// restoring. Level 0 is an empty place. Features are not written here; they go to makeBuilding()
// as its second argument.
std::string building(const std::string& name, int level, int type, const std::string& more = "")
{
	return "<string Name=\"Name\" Value=\"" + name + "\"/><int Name=\"Level\" Value=\"" + std::to_string(level) +
		"\"/><int Name=\"Type\" Value=\"" + std::to_string(type) + "\"/>" + more;
}

const char* const OneFeature = "<ActiveFeature DurationTime=\"12000\" RechargeTime=\"6000\"/>";

// A new place leaves ownership and luck out of its saved properties. indexOf() is below zero for a
// name that is not there, which tells a missing property from one saved as false or 0.
TEST(BuildingPlace, SavesOwnershipAndLuckOnlyWhenSet)
{
	auto place = CSmartPointer<GBuildingNode>::adopt(new GBuildingNode(ContentId()));
	EXPECT_TRUE(place->isKindOf(EGT_BUILDING_NODE));
	EXPECT_TRUE(place->isKindOf(ENT_CONTROL_NODE));
	EXPECT_FALSE(place->isKindOf(ENT_SCENE_NODE));
	EXPECT_EQ(place->getInterval(), 50u);
	auto plain = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	place->saveProperties(*plain);
	EXPECT_LT(plain->indexOf("IsOwnedByThePlayer"), 0);
	EXPECT_LT(plain->indexOf("LuckinessType"), 0);
	place->setOwned(true);
	place->setLuckinessType(-1);
	auto set = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	place->saveProperties(*set);
	EXPECT_TRUE(set->getBool("IsOwnedByThePlayer"));
	EXPECT_EQ(set->getInt("LuckinessType"), -1);
	// a copy takes the ownership, the luck and the configuration
	auto copy = CSmartPointer<BaseNode>::adopt(place->clone(nullptr, nullptr));
	GBuildingNode* copied = asBuildingNode(copy.get());
	ASSERT_TRUE(copied);
	EXPECT_TRUE(copied->isOwned());
	EXPECT_EQ(copied->getLuckinessType(), -1);
	EXPECT_EQ(copied->getConfiguration(), place->getConfiguration());
}

// Camping2 fills one of the two stars and Camping3 both. During construction the previous
// configuration decides, so the second star empties again although Camping3 is already set.
TEST(BuildingPlace, StarsShowTheLevelOfAnOwnedHotel)
{
	CFieldBed bed;
	GBuildingNode* camping = bed.place("Place1");
	ASSERT_TRUE(camping && camping->getStars().size() == 2u);
	const std::vector<SpriteNode*>& stars = camping->getStars();
	// Camping2: one filled star
	EXPECT_TRUE(camping->getStarIcons()->isVisible());
	EXPECT_EQ(textureOf(stars[0]), "levels/common/Stars/FilledStar.png");
	EXPECT_EQ(textureOf(stars[1]), "levels/common/Stars/EmptyStar.png");
	camping->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("Camping3")), false);
	EXPECT_EQ(textureOf(stars[1]), "levels/common/Stars/FilledStar.png");
	camping->refreshStars(-1, 2);
	EXPECT_TRUE(stars[0]->isVisible());
	EXPECT_FALSE(stars[1]->isVisible());
	// while an upgrade runs the stars are those of the level before
	camping->setState(GBuildingNode::ES_CONSTRUCTION, nullptr);
	EXPECT_EQ(textureOf(stars[1]), "levels/common/Stars/EmptyStar.png");
	EXPECT_EQ(camping->getStarCentre(), irr::core::vector3df(150 + 50 + 20 + 8, 400 + 62 + 8, 0));
	camping->setOwned(false);
	EXPECT_FALSE(camping->getStarIcons()->isVisible());
}

// Problems 1 and 5 share the repair icon, 2 has the dirty icon, and 3, 4 and 0 show none. The
// order of the rows matters: going from 1 to 2 swaps one icon for the other, while 2 to 3 and 5 to
// 0 take an icon away.
TEST(BuildingPlace, AProblemShowsItsIcon)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place1");
	struct SCase
	{
		int Problem;
		const char* Icon;
	};
	for (const SCase& row : {SCase{1, "RepairIcon"}, SCase{2, "DirtyIcon"}, SCase{3, nullptr}, SCase{4, nullptr},
			 SCase{5, "RepairIcon"}, SCase{0, nullptr}}) {
		SCOPED_TRACE(row.Problem);
		place->setProblem(row.Problem);
		EXPECT_EQ(place->getProblem(), row.Problem);
		BaseNode* icon = place->getProblemIcon();
		ASSERT_EQ(icon != nullptr, row.Icon != nullptr);
		int shown = 0;
		// Both names are looked up, so an icon left over from the row before would raise the count
		// to 2, or to 1 where none is due.
		for (const char* name : {"RepairIcon", "DirtyIcon"})
			shown += place->findChild(NameId(name), 1) ? 1 : 0;
		EXPECT_EQ(shown, row.Icon ? 1 : 0) << "the icon of the last problem is gone";
		if (icon) {
			EXPECT_EQ(icon->getName(), NameId(row.Icon));
			EXPECT_EQ(icon->getParent(), place);
			EXPECT_TRUE(icon->isVisible());
		}
	}
}

// An idle hotel operates, and one in state 4 or 5 does not. A decoration with features goes on
// operating in those two states but stops while it is repaired, state 3. The last four rows each
// change one thing from the idle hotel: the level, the ownership, the sale or the problem.
TEST(BuildingPlace, OperatesByKindOwnershipSaleProblemAndState)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place1");
	struct SCase
	{
		const char* What;
		int Level;
		int Type;
		bool Features;
		bool Owned;
		bool ForSale;
		int Problem;
		int State;
		bool Operating;
	};
	const SCase cases[] = {
		{"a hotel, idle", 1, 0, false, true, false, 0, 0, true},
		{"a hotel serving", 1, 0, false, true, false, 0, 4, false},
		{"a hotel with features in a feature task", 1, 0, true, true, false, 0, 5, false},
		{"a decoration with features, serving", 1, 2, true, true, false, 0, 4, true},
		{"a decoration with features, in its feature task", 1, 1, true, true, false, 0, 5, true},
		{"a decoration with features, being repaired", 1, 1, true, true, false, 0, 3, false},
		{"a decoration without features, serving", 1, 1, false, true, false, 0, 4, false},
		{"an empty place", 0, 0, false, true, false, 0, 0, false},
		{"not owned", 1, 0, false, false, false, 0, 0, false},
		{"for sale", 1, 0, false, true, true, 0, 0, false},
		{"broken", 1, 0, false, true, false, 1, 0, false},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		// The sale flag of the row before is cleared first, and this row's own is set last, once
		// configuration, problem and state are in place.
		place->setForSale(false);
		place->setOwned(row.Owned);
		place->setConfiguration(makeBuilding(building("Kind", row.Level, row.Type), row.Features ? OneFeature : "").get(),
			false);
		place->setProblem(row.Problem);
		place->setState(row.State, nullptr);
		place->setForSale(row.ForSale);
		EXPECT_EQ(place->isOperating(), row.Operating);
	}
	// The last row left the place broken, so a working hotel is set up again to show that hiding
	// it is enough to stop it.
	place->setConfiguration(makeBuilding(building("Kind", 1, 0)).get(), false);
	place->setState(0, nullptr);
	place->setProblem(0);
	place->setForSale(false);
	place->setOwned(true);
	ASSERT_TRUE(place->isOperating());
	place->setVisible(false);
	EXPECT_FALSE(place->isOperating());
}

// Idle gives the building's own SelectedSoundCueName. State 1 depends on the level, Building at 1
// and Upgrading at 2, and state 3 on the type, as decorations are cleaned where a hotel is built.
// States 4 and 5 are silent for the Hut, but an active feature of the REAgency sounds even in
// state 5. A Hut with an active feature keeps its normal cue, so feature cues go by Name.
TEST(BuildingPlace, TheActivityCueFollowsStateKindAndFeature)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place2");
	const std::string selected = "<string Name=\"SelectedSoundCueName\" Value=\"CampSelected\"/>";
	struct SCase
	{
		const char* Name;
		int Level;
		int Type;
		int State;
		bool FeatureActive;
		const char* Cue;
	};
	const SCase cases[] = {
		{"Hut", 1, 0, 0, false, "CampSelected"},
		{"Hut", 1, 0, 1, false, "Building"},
		{"Hut", 2, 0, 1, false, "Upgrading"},
		{"Hut", 1, 0, 2, false, "Destroying"},
		{"Hut", 1, 0, 3, false, "Building"},
		{"Hut", 1, 1, 3, false, "CleaningDecoration"},
		{"Hut", 1, 2, 3, false, "CleaningDecoration"},
		{"Hut", 1, 0, 4, false, ""},
		{"Hut", 1, 0, 5, false, ""},
		{"Hut", 1, 1, 0, true, "CampSelected"},
		{"TruckStation", 1, 1, 0, true, "FeatureFactory"},
		{"REAgency", 1, 1, 5, true, "FeatureREAgency"},
		{"PRAgency", 1, 1, 0, true, "FeaturePRAgency"},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(std::string(row.Name) + " " + std::to_string(row.State));
		// Back to idle first, so that the state of the row before is not in force while the
		// configuration changes.
		place->setState(0, nullptr);
		place->setConfiguration(makeBuilding(building(row.Name, row.Level, row.Type, selected), OneFeature).get(), false);
		place->setProblem(0);
		if (row.FeatureActive)
			place->activateFeature(0);
		place->setState(row.State, nullptr);
		const NameId cue = place->chooseActivityCue();
		// No cue is an empty NameId, which is turned into an empty string to compare with the
		// table.
		EXPECT_EQ(cue == NameId() ? std::string() : cue.toString(), row.Cue);
	}
}

// Asking again for the same cue does not start it a second time: two calls give one CampSelected.
// Once the state calls for another cue, the next call plays that one.
TEST(BuildingPlace, TheActivitySoundPlaysOnceAndStops)
{
	CFieldBed bed;
	ASSERT_TRUE(bed.loadSoundPack());
	GBuildingNode* camping = bed.place("Place1");
	bed.Cues.take();
	camping->playActivitySound();
	camping->playActivitySound();
	bed.run(20);
	EXPECT_EQ(bed.Cues.take(), std::vector<std::string>{"CampSelected"});
	camping->setState(GBuildingNode::ES_DEMOLITION, nullptr);
	camping->playActivitySound();
	bed.run(20);
	EXPECT_EQ(bed.Cues.take(), std::vector<std::string>{"Destroying"});
	camping->stopActivitySound();
}

// setConfiguration() raises the restoring problem itself for type 3, which is enough to stop the
// place from operating. The building before it, Camping2, is kept as the previous configuration.
TEST(BuildingPlace, ASwitchToARestoredKindNeedsRestoring)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place1");
	place->setConfiguration(makeBuilding(building("Mansion", 1, 3)).get(), false);
	EXPECT_EQ(place->getProblem(), GBuildingNode::EP_NEEDS_RESTORING);
	EXPECT_EQ(place->getPreviousConfiguration()->getName(), NameId("Camping2"));
	EXPECT_FALSE(place->isOperating());
}

// Besides the level's flag, three things have to meet: a place that is not owned, type 2, and a
// ServeAreaIncomeBonus, here 10. The first row has them, and each row after it takes one away.
TEST(BuildingPlace, ANotOwnedDecorationIsDirtyWhereTheLevelSaysSo)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place4");
	place->setLevelConfiguration(makeLevelConfiguration("<bool Name=\"IsNotOwnedDecorationsDirty\" Value=\"true\"/>").get());
	struct SCase
	{
		bool Owned;
		int Type;
		const char* Bonus;
		int Problem;
	};
	for (const SCase& row : {SCase{false, 2, "10", 2}, SCase{true, 2, "10", 0}, SCase{false, 1, "10", 0},
			 SCase{false, 2, "0", 0}}) {
		SCOPED_TRACE(std::to_string(row.Owned) + " " + std::to_string(row.Type) + " " + row.Bonus);
		place->setProblem(0);
		// Ownership is settled before the configuration, since the switch of configuration is what
		// makes the place dirty.
		place->setOwned(row.Owned);
		place->setConfiguration(makeBuilding(building("Fountain", 1, row.Type,
			std::string("<float Name=\"ServeAreaIncomeBonus\" Value=\"") + row.Bonus + "\"/>")).get(), false);
		EXPECT_EQ(place->getProblem(), row.Problem);
	}
}

// Plays the round a task makes: save, switch to another configuration, then restore. 60 ticks of
// 50 ms use up 3000 of the 12000 ms. The feature comes back recharging for the same share of its
// 6000 ms, which is 6000 x 3000 / 12000 = 1500.
TEST(BuildingPlace, ARestoreTurnsAnActiveFeatureIntoARechargingOne)
{
	CFieldBed bed;
	GBuildingNode* place = bed.placeAs("Place2",
		makeBuilding(building("Fountain", 1, 2),
			"<ActiveFeature DurationTime=\"12000\" RechargeTime=\"6000\"/>"
			"<ActiveFeature DurationTime=\"0\" RechargeTime=\"4000\"/>"),
		true);
	place->activateFeature(0);
	place->activateFeature(1);
	for (int i = 0; i < 60; ++i)
		place->updateFeatures(50);
	// feature 1 has no length: it went on recharging at the first tick; make it active again
	ASSERT_EQ(place->getFeatureState(0), GFeatureState::ES_ACTIVE);
	place->setProblem(GBuildingNode::EP_BROKEN);
	// The state is saved while the place is still broken and the feature active. The steps after
	// it clear the problem and drop the features, so a later call would find neither.
	place->saveStateForTask();
	// Holds on to the configuration while the place has another one, so that it can be given back
	// below.
	const CSmartPointer<GBuildingConfiguration> built(place->getConfiguration());
	place->setProblem(0);
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("BuildingPlace")), false);
	EXPECT_TRUE(place->getFeatureStates().empty());
	// With true the saved problem and features are put back; the switch above passed false and
	// left the place without features.
	place->setConfiguration(built.get(), true);
	EXPECT_EQ(place->getProblem(), GBuildingNode::EP_BROKEN);
	ASSERT_EQ(place->getFeatureStates().size(), 2u);
	const GFeatureState& restored = place->getFeatureStates()[0];
	EXPECT_EQ(restored.state, GFeatureState::ES_RECHARGING);
	// 9000 of 12000 ms were left: a quarter used, a quarter of the recharge to wait
	EXPECT_EQ(restored.remaining, 1500);
	EXPECT_FALSE(restored.boostIncome);
}

// No share can be worked out from a duration of 0, so the feature counts as wholly used and waits
// the full 4000 ms. No tick comes between activating and saving, so the recharge is the work of
// the restore and not of updateFeatures().
TEST(BuildingPlace, ARestoreOfAFeatureWithoutLengthCountsItUsedUp)
{
	CFieldBed bed;
	GBuildingNode* place = bed.placeAs("Place2",
		makeBuilding(building("Fountain", 1, 2), "<ActiveFeature DurationTime=\"0\" RechargeTime=\"4000\"/>"), true);
	place->activateFeature(0);
	place->saveStateForTask();
	const CSmartPointer<GBuildingConfiguration> built(place->getConfiguration());
	place->setConfiguration(built.get(), true);
	const GFeatureState& restored = place->getFeatureStates()[0];
	EXPECT_EQ(restored.state, GFeatureState::ES_RECHARGING);
	EXPECT_EQ(restored.remaining, 4000);
}

// The workers' text keeps its own position while the smile is visible and moves to the smile's
// position when that is hidden. A count of 0 hides the text.
TEST(BuildingPlace, TheWorkersTextShowsTheCountAndTakesTheSmilesPlace)
{
	CFieldBed bed;
	GBuildingNode* camping = bed.place("Place1");
	TextNode* workers = camping->getWorkersText();
	TextNode* smile = camping->getSmileIcon();
	ASSERT_TRUE(workers && smile && smile->isVisible());
	// Both positions are read before anything moves, as the checks below compare with them.
	const irr::core::vector3df smileHome = smile->getPosition();
	const irr::core::vector3df workersHome = workers->getPosition();
	camping->setWorkersText(3);
	EXPECT_TRUE(workers->isVisible());
	EXPECT_EQ(workers->getText(), L"x3");
	EXPECT_EQ(workers->getPosition(), workersHome);
	smile->setVisible(false);
	// The smile was hidden directly, so the icons are laid out again by hand.
	camping->placeIcons();
	EXPECT_EQ(workers->getPosition(), smileHome);
	camping->setWorkersText(0);
	EXPECT_FALSE(workers->isVisible());
}

// A task that only reports what it was asked.
class CProbeTask : public GBuildingTask
{
public:
	using GBuildingTask::GBuildingTask;
	// A quarter differs from the 0 and 1 a place reports without a task, so the test can tell
	// where the number came from.
	float getProgress() const override { return 0.25f; }
	bool update(uint32_t) override { return true; }
	// Counts the calls and does nothing else, so the test can see that aborting leaves the place's
	// pointer set.
	void abort() override { ++Aborts; }
	int Aborts = 0;
};

// The place points to its task without keeping it alive, and the pointer is emptied when the task
// is destroyed. Progress without a task is 1 for an idle place and 0 for one at work; with a task
// it is the task's own figure.
TEST(BuildingPlace, TheTaskPointerNeverOutlivesItsTask)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place1");
	EXPECT_FLOAT_EQ(place->getTaskProgress(), 1.f);
	place->setState(GBuildingNode::ES_WORK, nullptr);
	EXPECT_FLOAT_EQ(place->getTaskProgress(), 0.f);
	// No task is set at this point, so abortTask() has to cope with an empty pointer.
	place->abortTask();
	auto task = CSmartPointer<CProbeTask>::adopt(new CProbeTask(place));
	EXPECT_EQ(task->getCategoryMask(), static_cast<uint32_t>(EEC_GAME | EEC_SCENE));
	place->setState(GBuildingNode::ES_WORK, task.get());
	EXPECT_FLOAT_EQ(place->getTaskProgress(), 0.25f);
	place->abortTask();
	EXPECT_EQ(task->Aborts, 1);
	auto other = CSmartPointer<CProbeTask>::adopt(new CProbeTask(place));
	// forgetTask() names the task that leaves, and the place lets go only if that is the one it
	// holds. Without this check, the end of an unrelated task would cut off the running one.
	place->forgetTask(other.get());
	EXPECT_EQ(place->getTask(), task.get());
	other = nullptr;
	EXPECT_EQ(place->getTask(), task.get()) << "another task leaving keeps this one";
	// The last reference goes here; the task is destroyed and the place's pointer is emptied with
	// it.
	task = nullptr;
	EXPECT_EQ(place->getTask(), nullptr);
}

} // namespace
} // namespace quellbay::test

namespace quellbay::test {
namespace {

// The preview swaps the template and leaves the configuration alone. Its tint has an alpha of
// 0xCC, 204 of 255, so the building looks slightly see-through. Null brings back the lot's own
// template at full alpha.
TEST(BuildingPlace, APreviewShowsAnotherBuildingOnAnEmptyPlaceOnly)
{
	CFieldBed bed;
	GBuildingNode* lot = bed.place("Place4");
	GBuildingsConfiguration* buildings = bed.game()->getBuildingsConfiguration();
	lot->previewConfiguration(buildings->find(NameId("Camping1")));
	EXPECT_EQ(lot->getTemplateName(), NameId("Camping1"));
	EXPECT_EQ(lot->getTemplateRoot()->getTintColor(), irr::video::SColor(0xCCFFFFFF));
	EXPECT_EQ(lot->getConfiguration()->getName(), NameId("BuildingPlace")) << "only the look changes";
	lot->previewConfiguration(nullptr);
	EXPECT_EQ(lot->getTemplateName(), NameId("BuildingPlace"));
	EXPECT_EQ(lot->getTemplateRoot()->getTintColor(), irr::video::SColor(0xFFFFFFFF));
	GBuildingNode* camping = bed.place("Place1");
	camping->previewConfiguration(buildings->find(NameId("Camping3")));
	EXPECT_EQ(camping->getTemplateName(), NameId("Camping2")) << "a built place shows no preview";
}

// Being pressed and having the focus are separate: while the button is down the place counts as
// pressed, but the selection stays with the building that had it.
TEST(BuildingPlace, APressDoesNotTakeTheFocus)
{
	CFieldBed bed;
	GBuildingNode* camping = bed.place("Place1");
	GBuildingNode* selected = bed.Level->getSelectedBuilding();
	// The test proves something only if the camping ground is not the selected building at the
	// start.
	ASSERT_NE(selected, camping);
	// the window's pixels of a point of the layout inside the camping ground
	const irr::core::vector3df scale = bed.game()->getMainSceneManager()->getScale();
	const irr::core::vector3df origin = bed.game()->getMainSceneManager()->getPosition();
	// Each axis is origin + point x scale, with (210, 430) as the point in the layout; the cast
	// cuts the fraction off.
	const int x = static_cast<int>(origin.X + 210 * scale.X), y = static_cast<int>(origin.Y + 430 * scale.Y);
	bed.mouseMove(x, y);
	bed.mouseDown(x, y);
	// The bed runs after each mouse action, so that the place has reacted before the checks.
	bed.run(20);
	EXPECT_TRUE(camping->isPressed());
	EXPECT_FALSE(camping->isFocused());
	EXPECT_EQ(bed.Level->getSelectedBuilding(), selected);
	bed.mouseUp(x, y);
	bed.run(20);
	EXPECT_FALSE(camping->isPressed());
}

} // namespace
} // namespace quellbay::test
