/*
 * Checks the game events from three sides: their ids and ancestry, the matching rules of building
 * requests, and the way they travel. Travel is tested on a small node tree, where queued events
 * wait for a timer tick and immediate ones return whether somebody consumed them. A recording
 * listener on the play screen, and in one test another on the level, shows which ids passed and in
 * what order. The last test sends events straight to a listener with an event map to show that the
 * map ignores ancestry.
 */
#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "tests/support/CStubScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace korvix;
using namespace quellbay;


namespace {

std::vector<NameId> names(std::initializer_list<const char*> texts)
{
	std::vector<NameId> list;
	for (const char* text : texts)
		list.emplace_back(text);
	return list;
}

// Writes down the type id of every event it sees; consumes those of Consumed.
class CGameEventRecorder : public IEventListener
{
public:
	// The mask is a base class member, so it is assigned in the body; events of the game category
	// are the ones wanted here.
	CGameEventRecorder() { CategoryMask = EEC_GAME; }
	bool onEvent(CEvent* event) override
	{
		// Recorded before the callback and the verdict, so a consumed event shows up in the list
		// as well.
		TypeIds.push_back(event->getTypeId());
		if (OnEvent)
			OnEvent(event);
		return event->getTypeId() == Consumed;
	}
	std::vector<int> TypeIds;
	// No event id used in these tests is -1, so a recorder consumes nothing until a test sets
	// this.
	int Consumed = -1;
	// Optional hook for looking into an event while it is being delivered, when its payload can
	// still be read.
	std::function<void(CEvent*)> OnEvent;
};

} // namespace

TEST(GGameEventsTest, AncestryAndTypeNames)
{
	BaseNode* none = nullptr;
	const struct
	{
		// The table is built from an initializer list, which copies its rows, so ownership has to
		// be shared. The deleter calls drop() because events are reference counted; a plain delete
		// would bypass the count.
		std::shared_ptr<CEvent> Event;
		int Id;
		// True for the events that also descend from the building request base, id 4110.
		bool Request;
	} cases[] = {
		{std::shared_ptr<CEvent>(new GLevelCompletedEvent(true), [](CEvent* e) { e->drop(); }), 4096, false},
		{std::shared_ptr<CEvent>(new GIncomeEvent(), [](CEvent* e) { e->drop(); }), 4097, false},
		{std::shared_ptr<CEvent>(new GBuildingSelectionEvent(none, none), [](CEvent* e) { e->drop(); }), 4098, false},
		{std::shared_ptr<CEvent>(new GLevelStateChangedEvent(), [](CEvent* e) { e->drop(); }), 4100, false},
		{std::shared_ptr<CEvent>(new GConstructionFinishedEvent(none, nullptr), [](CEvent* e) { e->drop(); }), 4101,
			false},
		{std::shared_ptr<CEvent>(new GRepairFinishedEvent(none), [](CEvent* e) { e->drop(); }), 4102, false},
		{std::shared_ptr<CEvent>(new GCleaningFinishedEvent(none), [](CEvent* e) { e->drop(); }), 4103, false},
		{std::shared_ptr<CEvent>(new GServiceFinishedEvent(none), [](CEvent* e) { e->drop(); }), 4104, false},
		{std::shared_ptr<CEvent>(new GFeatureReadyEvent(none), [](CEvent* e) { e->drop(); }), 4105, false},
		{std::shared_ptr<CEvent>(new GFeatureIncomeEvent(none, 5.f), [](CEvent* e) { e->drop(); }), 4106, false},
		{std::shared_ptr<CEvent>(new GFeatureStoppedEvent(none, 1), [](CEvent* e) { e->drop(); }), 4107, false},
		{std::shared_ptr<CEvent>(new GDemolitionFinishedEvent(none), [](CEvent* e) { e->drop(); }), 4108, false},
		{std::shared_ptr<CEvent>(new GResourcesReturnedEvent(none, 10.f, 2), [](CEvent* e) { e->drop(); }), 4109,
			false},
		{std::shared_ptr<CEvent>(new GSellBuildingRequestEvent({}, {}), [](CEvent* e) { e->drop(); }), 4111, true},
		{std::shared_ptr<CEvent>(new GBrokenBuildingRequestEvent({}, {}), [](CEvent* e) { e->drop(); }), 4112, true},
		{std::shared_ptr<CEvent>(new GDirtyBuildingRequestEvent({}, {}), [](CEvent* e) { e->drop(); }), 4113, true},
		{std::shared_ptr<CEvent>(new GCafeBuildingRequestEvent({}, {}), [](CEvent* e) { e->drop(); }), 4114, true},
		{std::shared_ptr<CEvent>(new GLetterRequestEvent({}, {}, {100.f, 200.f}, {1000.f, 2000.f}),
			 [](CEvent* e) { e->drop(); }),
			4115, true},
		{std::shared_ptr<CEvent>(new GPauseRequestEvent(true), [](CEvent* e) { e->drop(); }), 4116, false},
		{std::shared_ptr<CEvent>(new GOwnedBuildingQueryEvent({}), [](CEvent* e) { e->drop(); }), 4117, false},
		{std::shared_ptr<CEvent>(new GWeatherRequestEvent(1000, 5000), [](CEvent* e) { e->drop(); }), 4118, false},
	};
	for (const auto& c : cases) {
		const CEvent& event = *c.Event;
		EXPECT_EQ(event.getTypeId(), c.Id);
		EXPECT_EQ(event.getCategory(), static_cast<uint32_t>(EEC_GAME)) << c.Id;
		EXPECT_STREQ(event.getTypeName(), L"#thisClassName") << c.Id;
		for (int id = 4096; id <= 4118; ++id) {
			// An event is of its own kind, of kind 4096, and of kind 4110 if it is a building
			// request. The sell request 4111 therefore answers true for 4096, 4110 and 4111 and
			// false for the other ids in the range.
			const bool expected = id == c.Id || id == 4096 || (id == 4110 && c.Request);
			EXPECT_EQ(event.isKindOf(id), expected) << c.Id << " kind of " << id;
		}
		// Id 0 lies above the whole family and matches each row, while 7 and 1 stand for ids
		// outside the ancestry.
		EXPECT_TRUE(event.isKindOf(0)) << c.Id;
		EXPECT_FALSE(event.isKindOf(7)) << c.Id;
		EXPECT_FALSE(event.isKindOf(1)) << c.Id;
	}
}

TEST(GGameEventsTest, RequestsMatchByConfigurationAndPlaceName)
{
	const struct
	{
		std::vector<NameId> Types;
		std::vector<NameId> Places;
		const char* Configuration;
		const char* Place;
		// An empty list places no restriction, and both lists must agree. With Cafe and Place1
		// listed, Cafe at Place2 fails on the place and Statue at Place1 fails on the type.
		bool Expected;
	} cases[] = {
		{{}, {}, "Camping1", "Place1", true},
		{names({"Camping1", "Hostel1"}), {}, "Hostel1", "Place9", true},
		{names({"Camping1", "Hostel1"}), {}, "Camping2", "Place1", false},
		{{}, names({"Place1", "Place2"}), "Cafe", "Place2", true},
		{{}, names({"Place1", "Place2"}), "Cafe", "Place3", false},
		{names({"Cafe"}), names({"Place1"}), "Cafe", "Place1", true},
		{names({"Cafe"}), names({"Place1"}), "Cafe", "Place2", false},
		{names({"Cafe"}), names({"Place1"}), "Statue", "Place1", false},
	};
	for (const auto& c : cases) {
		auto event = CSmartPointer<GDirtyBuildingRequestEvent>::adopt(new GDirtyBuildingRequestEvent(c.Types, c.Places));
		EXPECT_EQ(event->matches(NameId(c.Configuration), NameId(c.Place)), c.Expected)
			<< c.Configuration << " at " << c.Place;
	}
	auto letter = CSmartPointer<GLetterRequestEvent>::adopt(
		new GLetterRequestEvent(names({"Camping1"}), {}, {100.f, 200.f}, {3000.f, 4000.f}));
	// The place list is empty, so a place name that appears nowhere else is accepted.
	EXPECT_TRUE(letter->matches(NameId("Camping1"), NameId("Anywhere")));
	EXPECT_EQ(letter->getMoneyRange(), irr::core::vector2df(100.f, 200.f));
	EXPECT_EQ(letter->getWaitTimeRange(), irr::core::vector2df(3000.f, 4000.f));
}

namespace {

// A play screen holding a level holding a building place, under a scene
// manager that delivers the queued events on its timer manager's tick.
struct GameEventRouteFixture : public ::testing::Test
{
	void SetUp() override
	{
		// Delivery of queued events hangs on this timer manager, so a test decides when it happens
		// by calling Timers->update.
		Manager->setTimerManager(Timers.get());
		PlayScreen->show(Manager.get());
		Level = PlayScreen->addNewChild<BaseNode>();
		Place = Level->addNewChild<BaseNode>();
		Place->setName(NameId("Place1"));
		// The recorder sits on the parent of Level, so it sees what is posted to Level's parent
		// and what rises unconsumed from Level.
		PlayScreen->addPostListener(Recorder.get());
	}

	// Members are destroyed in reverse order, so the screen's reference is released before those
	// to the scene manager and the timer manager.
	CSmartPointer<CTimerManager> Timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	CSmartPointer<SceneManager> Manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	CSmartPointer<test::CStubScene> PlayScreen = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
	CSmartPointer<CGameEventRecorder> Recorder = CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder());
	// Plain pointers into the tree under PlayScreen; they must not be used once the level has been
	// removed.
	BaseNode* Level = nullptr;
	BaseNode* Place = nullptr;
};

} // namespace

TEST_F(GameEventRouteFixture, QueuedEventsReachTheParentChainAfterTheUpdate)
{
	queueGameEventToParent(Level, new GIncomeEvent());
	queueGameEventToParent(Level, new GLevelCompletedEvent(true));
	EXPECT_TRUE(Recorder->TypeIds.empty());
	Timers->update(10);
	// Delivery keeps the posting order: income 4097 first, then completion 4096.
	EXPECT_EQ(Recorder->TypeIds, (std::vector<int>{4097, 4096}));

	// a poster outside any scene manager queues nothing, and the event is still released
	auto loose = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	queueGameEventToParent(loose.get(), new GIncomeEvent());
	Timers->update(10);
	// Still the two ids from before, since the second tick had nothing to deliver.
	EXPECT_EQ(Recorder->TypeIds.size(), 2u);
}

TEST_F(GameEventRouteFixture, ImmediateEventsRiseUnlessTheTargetConsumesThem)
{
	auto level = CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder());
	// This listener stands in for the level's own handling and consumes repairs only.
	level->Consumed = GRepairFinishedEvent::TypeId;
	Level->addPreListener(level.get());

	EXPECT_FALSE(sendGameEvent(Level, new GFeatureIncomeEvent(Place, 25.f)));
	// The return value is true because the level's listener consumed the event, which also ends
	// its way upwards.
	EXPECT_TRUE(sendGameEvent(Level, new GRepairFinishedEvent(Place)));
	EXPECT_EQ(level->TypeIds, (std::vector<int>{4106, 4102}));
	// the feature income went on to the play screen at once; the repair stopped at the level
	EXPECT_EQ(Recorder->TypeIds, (std::vector<int>{4106}));

	Recorder->Consumed = GResourcesReturnedEvent::TypeId;
	// Consumption further up counts too: the level lets 4109 pass, the play screen takes it, and
	// the sender still gets true.
	EXPECT_TRUE(sendGameEvent(Level, new GResourcesReturnedEvent(Place, 5.f, 1)));
	EXPECT_EQ(Recorder->TypeIds, (std::vector<int>{4106, 4109}));
	// A null target is allowed and reports the event as not consumed.
	EXPECT_FALSE(sendGameEvent(nullptr, new GIncomeEvent()));
}

// Needs the sanitizer build to show a use after free; the name check asserts too.
TEST_F(GameEventRouteFixture, AQueuedSelectionOutlivesTheEmptiedLevel)
{
	std::string selectedName;
	Recorder->OnEvent = [&](CEvent* event) {
		if (auto* selection = dynamic_cast<GBuildingSelectionEvent*>(event)) {
			selectedName = selection->getSelected() ? selection->getSelected()->getName().toString() : "none";
			// Both arguments were the same place, so both getters must return the same node.
			EXPECT_EQ(selection->getSelected(), selection->getPrevious());
		}
	};
	// The place is passed as selected and as previous, so the queued event refers to it twice.
	queueGameEventToParent(Level, new GBuildingSelectionEvent(Place, Place));
	// leaving the level empties it before the queue is delivered
	PlayScreen->removeChild(Level);
	Level = nullptr;
	Place = nullptr;
	Timers->update(10);
	EXPECT_EQ(Recorder->TypeIds, (std::vector<int>{4098}));
	// The name was read during delivery, after the level had gone, so the event itself must have
	// kept the place alive.
	EXPECT_EQ(selectedName, "Place1");
}

namespace {

// Maps the level-completed id and the request base id.
class CMappedReceiver : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	CMappedReceiver() { CategoryMask = EEC_GAME; }
	bool onCompleted(GLevelCompletedEvent*)
	{
		++Completed;
		return true;
	}
	// Its parameter is the base of all the building requests, yet registering it for the base id
	// does not make it a catch-all.
	bool onAnyRequest(GBuildingRequestEvent*)
	{
		++Requests;
		return true;
	}
	int Completed = 0;
	int Requests = 0;
};

// Each id is paired with a handler taking the matching event type; a mismatch would hand the
// handler an object of another class.
KORVIX_EVENT_MAP(CMappedReceiver, IEventListener,
	map.on(GLevelCompletedEvent::TypeId, &CMappedReceiver::onCompleted);
	map.on(GBuildingRequestEvent::TypeId, &CMappedReceiver::onAnyRequest))

} // namespace

TEST(GGameEventsTest, MapsDispatchByTheExactId)
{
	auto receiver = CSmartPointer<CMappedReceiver>::adopt(new CMappedReceiver());
	EXPECT_TRUE(sendGameEvent(receiver.get(), new GLevelCompletedEvent(true)));
	EXPECT_EQ(receiver->Completed, 1);
	// a sell request is a building request by ancestry, but the map looks at its own id
	EXPECT_FALSE(sendGameEvent(receiver.get(), new GSellBuildingRequestEvent({}, {})));
	// The sell request carries id 4111 and the map holds 4110, so the handler was not called.
	EXPECT_EQ(receiver->Requests, 0);
	// An id without a map entry is left unconsumed and touches neither counter.
	EXPECT_FALSE(sendGameEvent(receiver.get(), new GIncomeEvent()));
	EXPECT_EQ(receiver->Completed, 1);
}
