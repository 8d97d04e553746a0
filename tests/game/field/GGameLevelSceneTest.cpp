/*
 * Checks how a level scene builds itself from its node tree, answers questions about its places,
 * and lets go of everything when it closes. The first tests make bare scenes and call onLoaded by
 * hand; the later ones load level2 through a bed, which supplies the game, the scene manager and
 * the passing of time. Loading gathers the places and sets the play field, showing the level hands
 * out focus, and closing must cut each place's links to it. The tests of closing therefore keep
 * their own references and read the counts afterwards.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/core/CScopedEvent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/GGameEvents.h"
#include "game/level/GRandomEvents.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

TEST(GameLevelScene, IsASceneOfItsOwnType)
{
	auto level = CSmartPointer<GGameLevelScene>::adopt(new GGameLevelScene(ContentId()));
	EXPECT_EQ(level->getTypeId(), EGT_GAME_LEVEL_SCENE);
	// The casts give the braced list one element type, which the loop needs to deduce it.
	for (int kind : {int(EGT_GAME_LEVEL_SCENE), int(ENT_SCENE_NODE), int(ENT_CONTROL_NODE), int(ENT_BASE_NODE)})
		EXPECT_TRUE(level->isKindOf(kind)) << kind;
	EXPECT_FALSE(level->isKindOf(EGT_BASE_SCENE));
	EXPECT_EQ(level->getInterval(), 20u);
	// This is the field before onLoaded has run; loading replaces it even when there are no
	// places.
	EXPECT_EQ(level->getPlayFieldBounds(), irr::core::recti(0, 0, 1024, 768));
}

// In these rows a place at x, y covers x to x + 135 and y - 30 to y + 90, joined with a starting
// span at x 512 from y 359 to 419. For the two places, left is 100, top 200 - 30 = 170, right 700
// + 135 = 835 and bottom 600 + 90 = 690. Coordinates lose their fraction toward zero: -10.7 gives
// -10, where rounding down would give -11.
TEST(GameLevelScene, ThePlacesSetThePlayFieldsBounds)
{
	struct SCase
	{
		const char* What;
		bool ControlGroup;
		std::vector<irr::core::vector3df> Places;
		irr::core::recti Bounds;
		// How many places the level should hold after loading. It is 0 for the plain group
		// although that group does contain a place.
		size_t Held;
	};
	const SCase cases[] = {
		{"no places", true, {}, {512, 359, 512, 419}, 0},
		{"two places", true, {{100, 200, 0}, {700.9f, 600.9f, 0}}, {100, 170, 835, 690}, 2},
		{"inside the start point", true, {{500, 380, 0}}, {500, 350, 635, 470}, 1},
		{"cut toward zero", true, {{-10.7f, -20.7f, 0}}, {-10, -50, 512, 419}, 1},
		{"a group that is no control", false, {{100, 200, 0}}, {512, 359, 512, 419}, 0},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		auto level = CSmartPointer<GGameLevelScene>::adopt(new GGameLevelScene(ContentId()));
		BaseNode* buildings = row.ControlGroup ? static_cast<BaseNode*>(level->addNewChild<ControlNode>())
											   : level->addNewChild<BaseNode>();
		// The name has to be set before onLoaded, because the group is recognised while loading.
		buildings->setName(NameId("Buildings"));
		for (const irr::core::vector3df& at : row.Places)
			buildings->addNewChild<GBuildingNode>()->setPosition(at);
		// a child that is no place is passed over
		buildings->addNewChild<BaseNode>();
		level->onLoaded();
		EXPECT_EQ(level->getPlayFieldBounds(), row.Bounds);
		EXPECT_EQ(level->getBuildings().size(), row.Held);
	}
	// A level with no buildings group must still load: it gets the same bounds as an empty group,
	// and its pedestrians group ends up hidden.
	auto bare = CSmartPointer<GGameLevelScene>::adopt(new GGameLevelScene(ContentId()));
	auto* pedestrians = bare->addNewChild<BaseNode>();
	pedestrians->setName(NameId("Pedestrians"));
	bare->onLoaded();
	EXPECT_EQ(bare->getPlayFieldBounds(), irr::core::recti(512, 359, 512, 419));
	EXPECT_FALSE(pedestrians->isVisible());
	EXPECT_FALSE(bare->getBuildingsNode());
}

TEST(GameLevelScene, TheSetUpAttachesEveryPlace)
{
	CLevelBed bed;
	CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level2");
	ASSERT_TRUE(level);
	EXPECT_FLOAT_EQ(level->getMoney(), 20000.f);
	EXPECT_FLOAT_EQ(level->getRating(), 0.f);
	EXPECT_FLOAT_EQ(level->getMaterials(), 100.f);
	EXPECT_EQ(level->getWorkers(), 3);
	EXPECT_EQ(level->getWorkersTotal(), 3);
	EXPECT_TRUE(level->getUnlockSet());
	EXPECT_TRUE(level->getLevelPaths());
	EXPECT_EQ(level->getCargosNode(), level->findChild(NameId("CargosNode"), 1));
	EXPECT_EQ(level->getPlayFieldBounds(), irr::core::recti(150, 220, 785, 500));
	const char* const names[] = {"Camping2", "Statue", "Hostel1", "BuildingPlace", "Cafe", "TruckStation"};
	// A fatal check, since the loop below indexes six entries and would run past a shorter list.
	ASSERT_EQ(level->getBuildings().size(), 6u);
	for (size_t i = 0; i < 6; ++i) {
		GBuildingNode* place = level->getBuildings()[i].get();
		SCOPED_TRACE(names[i]);
		// Places are numbered from 1 in list order, so index 2 is Place3 and carries Hostel1.
		// Other tests here rely on that numbering.
		EXPECT_EQ(place->getName(), NameId("Place" + std::to_string(i + 1)));
		EXPECT_EQ(place->getLevel(), level.get());
		EXPECT_EQ(place->getLevelConfiguration(), level->getLevelConfiguration());
		EXPECT_EQ(place->getConfiguration()->getName(), NameId(names[i]));
		// a private copy of the shared configuration
		EXPECT_NE(place->getConfiguration(), bed.game()->getBuildingsConfiguration()->find(NameId(names[i])));
	}
	// the random events run for the level once it is shown, on its scene's timers
	GRandomEvents* events = level->getLevelConfiguration()->getRandomEvents();
	// Stops the test before getEvent(0) is used on a missing or empty set of events.
	ASSERT_TRUE(events && events->getCount() > 0);
	EXPECT_EQ(events->getEvent(0)->getListener(), level.get());
	// each template a place names is a configuration and a template
	for (const auto& place : level->getBuildings()) {
		EXPECT_TRUE(bed.game()->getBuildingsConfiguration()->find(place->getTemplateName()));
		EXPECT_TRUE(bed.game()->getLevelSceneManager()->getTemplateCollection()->getTemplate(place->getTemplateName()));
	}
	// Releasing the places must also take the level off the random events, or an event would keep
	// pointing at a level that is going away.
	level->releasePlaces();
	EXPECT_EQ(events->getEvent(0)->getListener(), nullptr);
}

TEST(GameLevelScene, EveryBuildingHasATemplate)
{
	CLevelBed bed;
	TemplateCollectionNode* templates = bed.game()->getLevelSceneManager()->getTemplateCollection();
	ASSERT_TRUE(templates);
	// Non-fatal checks with the name attached, so one run reports each missing configuration or
	// template instead of stopping at the first.
	for (const char* name : {"BuildingPlace", "Camping1", "Camping2", "Camping3", "Hostel1", "Cafe", "Statue", "Garden",
			 "CityMall", "AquaPark", "TruckStation", "PRAgency", "REAgency"}) {
		EXPECT_TRUE(bed.game()->getBuildingsConfiguration()->find(NameId(name))) << name;
		EXPECT_TRUE(templates->getTemplate(NameId(name))) << name;
	}
}

TEST(GameLevelScene, QueriesOfTheSelectionAndTheBuildingsOwned)
{
	CFieldBed bed;
	GGameLevelScene* level = bed.Level.get();
	// the shown scene hands its focus down: the last place has it
	EXPECT_EQ(level->getSelectedBuilding(), bed.place("Place6"));
	GBuildingNode* camping = bed.place("Place1");
	// Focus moves rather than adds up: giving it to Place1 must take it from Place6, and clearing
	// it leaves no selection at all.
	camping->setFocused(true);
	EXPECT_EQ(level->getSelectedBuilding(), camping);
	EXPECT_FALSE(bed.place("Place6")->isFocused());
	camping->setFocused(false);
	EXPECT_EQ(level->getSelectedBuilding(), nullptr);
	EXPECT_EQ(level->countBuildingsOfType(NameId("Camping2")), 1);
	EXPECT_EQ(level->countBuildingsOfType(NameId("Hostel1")), 0) << "the hostel is not owned";
	// a building being demolished still counts as what it was
	GBuildingNode* hostel = bed.place("Place3");
	// The configuration is swapped before the state changes, so at the moment of counting the
	// place already carries BuildingPlace. The count must still go to Hostel1 and not to the new
	// configuration.
	hostel->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("BuildingPlace")), false);
	hostel->setState(GBuildingNode::ES_DEMOLITION, nullptr);
	EXPECT_EQ(level->countBuildingsOfType(NameId("Hostel1")), 1);
	EXPECT_EQ(level->countBuildingsOfType(NameId("BuildingPlace")), 0);
}

TEST(GameLevelScene, APlaceNamedByAQueuedEventOutlivesTheClosedLevel)
{
	CFieldBed bed;
	CSmartPointer<GBuildingNode> camping(bed.place("Place1"));
	CSmartPointer<GBuildingNode> cafe(bed.place("Place5"));
	// Both links must exist before the close; otherwise finding them empty afterwards would prove
	// nothing.
	ASSERT_EQ(camping->getServedBy(NameId("Cafe")), cafe.get());
	ASSERT_FALSE(camping->getBonusSources().empty());
	// a job event as a task queues it, for the level's parent
	camping->queueEventToParent(ERM_SELF_THEN_UP, CScopedEvent<GFeatureReadyEvent>(camping.get()).get());
	// A second event, kept by the test itself, so there is still one to ask for its building after
	// the level has closed.
	auto held = CSmartPointer<GFeatureReadyEvent>::adopt(new GFeatureReadyEvent(camping.get()));
	bed.Level->removePreListener(bed.Recorder.get());
	// The bed's own reference goes before the close, so that it does not keep the level alive
	// through the checks below.
	bed.Level = nullptr;
	bed.close();
	GBuildingNode* named = asBuildingNode(held->getBuilding());
	ASSERT_EQ(named, camping.get());
	EXPECT_EQ(named->getLevel(), nullptr);
	EXPECT_TRUE(named->getBonusSources().empty());
	EXPECT_EQ(named->getServedBy(NameId("Cafe")), nullptr);
	// The conversion gives null both for null and for a node that is no building, so callers can
	// test its result alone.
	EXPECT_EQ(asBuildingNode(nullptr), nullptr);
	EXPECT_EQ(asBuildingNode(bed.game()->getLevelSceneManager()), nullptr);
	// The event is dropped before counting so that it cannot add to the count; what remains is the
	// reference in camping.
	held = nullptr;
	EXPECT_EQ(camping->getReferenceCount(), 1) << "nothing but the test holds the place";
}

// Without the sanitizer this still fails when the level or a place is kept.
TEST(GameLevelScene, ALevelShownAndClosedOverAndOverLeavesNothingAlive)
{
	CLevelBed bed;
	// All rounds share one bed, so anything left behind by one round is still there when the next
	// level is loaded.
	for (int round = 0; round < 3; ++round) {
		SCOPED_TRACE(round);
		CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level2");
		ASSERT_TRUE(level);
		bed.show(level.get());
		// Copying the list adds one reference per place, which keeps the places readable after the
		// level has let them go.
		std::vector<CSmartPointer<GBuildingNode>> places = level->getBuildings();
		ASSERT_EQ(places.size(), 6u);
		// A sale and a breakdown are started so that the level closes with places in the middle of
		// something, not just idle ones.
		places[0]->setForSale(true);
		places[1]->setProblem(GBuildingNode::EP_BROKEN);
		bed.advance(200);
		bed.close();
		bed.advance(20);
		// The one reference left is the local pointer; a higher count means something else still
		// holds the level.
		EXPECT_EQ(level->getReferenceCount(), 1) << "a closed level is freed";
		level = nullptr;
		for (const CSmartPointer<GBuildingNode>& place : places) {
			EXPECT_EQ(place->getReferenceCount(), 1);
			EXPECT_EQ(place->getLevel(), nullptr);
			EXPECT_EQ(place->getTimerManager(), nullptr);
		}
	}
}

} // namespace
} // namespace quellbay::test
