/*
 * Steps random events through scene time by hand and checks when they post requests and what those
 * requests carry. Most tests share a fixture that reads one event from an XML snippet, starts it
 * on a level node and moves a clock in 10 ms steps, while listeners on that node and on its parent
 * write down what reaches them. Where a delay is random, a twin generator repeats the draw, so a
 * test has to ask it for the same ranges in the same order as the event does. The recorded times
 * are then compared with whole multiples of the 500 ms tick.
 */
#include "engine/core/CTimerManager.h"
#include "engine/scene/BaseNode.h"
#include "game/level/GGameEvents.h"
#include "game/level/GObjective.h"
#include "game/level/GRandomEvents.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace korvix;
using namespace quellbay;

namespace {

// Counts its ticks while not paused.
class CCountingEvent : public GRandomEvent
{
public:
	// Adds up the milliseconds handed in rather than the number of calls, so Elapsed can be
	// compared directly with the time given to update(), however that time is split into ticks.
	bool onTick(uint32_t milliseconds) override
	{
		if (!isPaused())
			Elapsed += milliseconds;
		return true;
	}
	void read(io::IXMLReader*) override {}
	uint32_t Elapsed = 0;

protected:
	void readRequest(io::IXMLReader*) override {}
	// The onTick above never asks for a request, so null is enough here.
	CEvent* createRequest() const override { return nullptr; }
};

} // namespace

TEST(GRandomEventsTest, StartJoinsTheTimerManagerOnceAndStopLeavesIt)
{
	auto first = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	auto second = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	auto listener = CSmartPointer<IEventListener>::adopt(new IEventListener());
	auto event = CSmartPointer<CCountingEvent>::adopt(new CCountingEvent());
	EXPECT_EQ(event->getInterval(), 500u);
	EXPECT_EQ(event->getListener(), nullptr);

	event->start(listener.get(), first.get());
	// Starting again on the same manager must not add a second timer; with two, the update(1000)
	// below would count 2000 ms.
	event->start(listener.get(), first.get());
	EXPECT_EQ(first->getTimerCount(), 1u);
	EXPECT_EQ(event->getListener(), listener.get());
	first->update(1000);
	EXPECT_EQ(event->Elapsed, 1000u);

	// paused, the ticks come but change nothing
	event->setPaused(true);
	first->update(5000);
	EXPECT_EQ(event->Elapsed, 1000u);
	event->setPaused(false);

	// A start on another manager moves the event: it leaves the first, joins the second and takes
	// the new listener, even a null one.
	event->start(nullptr, second.get());
	EXPECT_EQ(first->getTimerCount(), 0u);
	EXPECT_EQ(second->getTimerCount(), 1u);
	EXPECT_EQ(event->getListener(), nullptr);
	// Elapsed goes on from the 1000 counted under the first manager, so 500 more make 1500.
	second->update(500);
	EXPECT_EQ(event->Elapsed, 1500u);

	event->stop();
	EXPECT_EQ(second->getTimerCount(), 0u);
	EXPECT_EQ(event->getTimerManager(), nullptr);
	// Once stopped, the event must not hear its former manager, so the sum stays at 1500.
	second->update(500);
	EXPECT_EQ(event->Elapsed, 1500u);
}

TEST(GRandomEventsTest, AListWithoutKnownTypesStaysEmptyAndReadingEndsAtItsEndTag)
{
	test::CScopedLogCapture capture;
	auto events = CSmartPointer<GRandomEvents>::adopt(new GRandomEvents());
	// Three entries that must not be taken: an unknown type, one with no Type at all, and a real
	// type in lower case, which shows that case counts. The last one also holds a RandomEvents
	// element of its own, which must not be mistaken for the end of the outer list.
	test::CLevelXml xml("<Level><RandomEvents><Event Type=\"OneTimeRainbowRequest\" TimeRange=\"1,1\"/>"
						"<Event/><Event Type=\"regularweathereffectrequest\"><RandomEvents/><Event Type=\"Nested\"/></Event></RandomEvents>"
						"<After/></Level>");
	ASSERT_TRUE(xml.advanceTo(L"RandomEvents"));
	events->load(xml.reader());
	EXPECT_EQ(events->getCount(), 0u);
	EXPECT_TRUE(capture.contains("Random events: unknown Type 'OneTimeRainbowRequest' is left out", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Random events: unknown Type '' is left out", ELL_WARNING));
	// what an event holds is skipped with it
	EXPECT_FALSE(capture.contains("Random events: unknown Type 'Nested' is left out", ELL_WARNING));
	// the reader stands on the list's end tag: the next element is the one after it
	ASSERT_TRUE(xml.reader()->read());
	EXPECT_EQ(xml.reader()->getNodeName(), L"After");

	// Both factories answer null for a name they do not know. The trailing space in "Money " is
	// not trimmed, so it counts as unknown.
	EXPECT_EQ(createRandomEvent(L""), nullptr);
	EXPECT_EQ(createObjective(L"Money "), nullptr);
}

namespace {

// The level's stand-in: writes down when each request came and what it was,
// and consumes them unless told to decline.
class CRequestRecorder : public IEventListener
{
public:
	// Clock is held by reference, so each request is stamped with the time at which it arrives.
	// The integer must therefore outlive the recorder.
	explicit CRequestRecorder(const int& clock) : Clock(clock) { CategoryMask = EEC_GAME; }
	bool onEvent(CEvent* event) override
	{
		Times.push_back(Clock);
		// A smart pointer is stored so that the request can still be examined after its dispatch
		// has ended.
		Requests.emplace_back(event);
		return Consume;
	}
	const int& Clock;
	bool Consume = true;
	std::vector<int> Times;
	std::vector<CSmartPointer<CEvent>> Requests;
};

// Hands each event to a function, which answers whether it is consumed.
class CFunctionListener : public IEventListener
{
public:
	explicit CFunctionListener(std::function<bool(CEvent*)> handle) : Handle(std::move(handle))
	{
		CategoryMask = EEC_GAME;
	}
	bool onEvent(CEvent* event) override { return Handle(event); }
	std::function<bool(CEvent*)> Handle;
};

// How start() sets up the listening side: the level takes the request, the level lets it pass on
// to its parent, or the event is given no listener at all.
enum EListener
{
	EL_CONSUMING,
	EL_DECLINING,
	EL_NONE
};

// A level node under a play-screen node, on a timer manager of its own that
// runs in 10 ms steps; random draws come from a fresh generator.
struct RandomEventFixture : public ::testing::Test
{
	// The parent's recorder is a post listener on the play-screen node, so it hears a request only
	// when the level below has not consumed it.
	void SetUp() override { PlayScreen->addPostListener(ParentRecorder.get()); }

	// The one Event of a "RandomEvents" list holding the element.
	CSmartPointer<GRandomEvent> readEvent(const std::string& element)
	{
		// The list lives only as long as this call; the smart pointer returned at the end keeps
		// its event alive beyond that. The checks are EXPECT because the fatal ASSERT forms cannot
		// be used in a function that returns a value.
		auto events = CSmartPointer<GRandomEvents>::adopt(new GRandomEvents());
		test::CLevelXml xml("<RandomEvents>" + element + "</RandomEvents>");
		EXPECT_TRUE(xml.advanceTo(L"RandomEvents"));
		events->load(xml.reader());
		EXPECT_EQ(events->getCount(), 1u) << element;
		return CSmartPointer<GRandomEvent>(events->getEvent(0));
	}

	void start(GRandomEvent* event, EListener listener)
	{
		// Set on every start, so a declining case does not leak into the next one.
		LevelRecorder->Consume = listener != EL_DECLINING;
		event->start(listener == EL_NONE ? nullptr : Level, Timers.get());
	}

	// Scene time up to `until` ms since the start; the pause ends after the
	// step that reaches pausedUntil.
	void advance(GRandomEvent* event, int until, int pausedUntil = 0)
	{
		// The clock moves before the timers do, so a request posted in a step carries the time at
		// which the step ends: the fiftieth step records 500. The pause is lifted after the
		// update, so with pausedUntil at 5000 the tick at 5000 is still lost and the first one to
		// count comes at 5500. The default of 0 never matches, as the clock is already at 10 when
		// it is first compared.
		for (; Clock < until;) {
			Clock += 10;
			Timers->update(10);
			if (event && Clock == pausedUntil)
				event->setPaused(false);
		}
	}

	test::CScopedRandom Random;
	int Clock = 0;
	CSmartPointer<CTimerManager> Timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	// Members are initialised in the order they are declared, so PlayScreen has to come before
	// Level, and Level before LevelRecorder, whose initialiser adds a listener to it.
	CSmartPointer<BaseNode> PlayScreen = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	BaseNode* Level = PlayScreen->addNewChild<BaseNode>();
	CSmartPointer<CRequestRecorder> LevelRecorder = [this] {
		auto recorder = CSmartPointer<CRequestRecorder>::adopt(new CRequestRecorder(Clock));
		Level->addPreListener(recorder.get());
		return recorder;
	}();
	CSmartPointer<CRequestRecorder> ParentRecorder =
		CSmartPointer<CRequestRecorder>::adopt(new CRequestRecorder(Clock));
};

} // namespace

// Ticks come every 500 ms of scene time: one-time events fire at 0 or less,
// regular ones only below 0.
TEST_F(RandomEventFixture, TimingOfOneTimeAndRegularEvents)
{
	// Every tick takes 500 off the countdown. A one-time delay of 1000 goes to 500 and then 0, so
	// it fires at 1000, while a regular one must reach -500 and fires at 1500; its next delay of
	// 1000 then leads to 3000. A lifetime runs down beside it and ends the event at 0, before a
	// request due on the same tick: with 3000 left at the start, the request due at 3000 is never
	// posted. At the lowest int the subtraction must not wrap round to a large positive delay.
	const struct
	{
		const char* Name;
		const char* Element;
		EListener Listener;
		// Zero starts the event running; any other value starts it paused and lifts the pause at
		// that time. Until 5000, ten ticks are lost, and the lifetime stands still too: 6500 less
		// the three ticks at 5500, 6000 and 6500 leaves 5000, so the last paused case is still
		// running.
		int PausedUntil;
		// The clock values at which the level's recorder expects a request; empty when nothing may
		// be posted within the 7000 ms.
		std::vector<int> Times;
		// Whether the event still has a timer manager after 7000 ms. One-time events leave theirs
		// when they fire, even with no listener to post to, and regular ones when their lifetime
		// runs out.
		bool RunningAfter;
	} cases[] = {
		{"one-time, on the second tick", "<Event Type=\"OneTimeSellBuildingRequest\" TimeRange=\"1000,1000\"/>",
			EL_CONSUMING, 0, {1000}, false},
		{"one-time without TimeRange, on the first tick", "<Event Type=\"OneTimeDirtyBuildingRequest\"/>",
			EL_DECLINING, 0, {500}, false},
		{"one-time below 0 at once", "<Event Type=\"OneTimeCafeBuildingRequest\" TimeRange=\"-900,-900\"/>",
			EL_CONSUMING, 0, {500}, false},
		{"one-time at the lowest int", "<Event Type=\"OneTimeCafeBuildingRequest\" TimeRange=\"-2147483648,-2147483648\"/>",
			EL_CONSUMING, 0, {500}, false},
		{"regular, first and every third tick",
			"<Event Type=\"RegularSellBuildingRequest\" FirstTimeRange=\"1000,1000\" PeriodRange=\"1000,1000\"/>",
			EL_CONSUMING, 0, {1500, 3000, 4500, 6000}, true},
		{"regular without FirstTimeRange draws from PeriodRange",
			"<Event Type=\"RegularBrokenBuildingRequest\" FirstTimeRange=\"0,0\" PeriodRange=\"500,500\"/>",
			EL_DECLINING, 0, {1000, 2000, 3000, 4000, 5000, 6000, 7000}, true},
		{"regular whose lifetime ends before its first request",
			"<Event Type=\"RegularDirtyBuildingRequest\" FirstTimeRange=\"1500,1500\" LastTimeRange=\"2000,2000\" "
			"PeriodRange=\"1000,1000\"/>",
			EL_CONSUMING, 0, {}, false},
		{"regular with one request in its lifetime",
			"<Event Type=\"RegularCafeBuildingRequest\" FirstTimeRange=\"1000,1000\" LastTimeRange=\"3000,3000\" "
			"PeriodRange=\"1000,1000\"/>",
			EL_CONSUMING, 0, {1500}, false},
		{"regular at the lowest int fires on every tick",
			"<Event Type=\"RegularCafeBuildingRequest\" FirstTimeRange=\"-2147483648,-2147483647\" "
			"PeriodRange=\"-2147483648,-2147483647\"/>",
			EL_CONSUMING, 0, {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000, 6500, 7000}, true},
		{"one-time paused for ten ticks", "<Event Type=\"OneTimeLetterRequest\" TimeRange=\"1000,1000\"/>",
			EL_CONSUMING, 5000, {6000}, false},
		{"regular paused for ten ticks",
			"<Event Type=\"RegularLetterRequest\" FirstTimeRange=\"1000,1000\" LastTimeRange=\"6500,6500\" "
			"PeriodRange=\"1000,1000\"/>",
			EL_CONSUMING, 5000, {6500}, true},
		{"one-time without a listener ends without posting",
			"<Event Type=\"OneTimeBrokenBuildingRequest\" TimeRange=\"1000,1000\"/>", EL_NONE, 0, {}, false},
		{"regular without a listener goes on without posting",
			"<Event Type=\"RegularWeatherEffectRequest\" PeriodRange=\"500,500\"/>", EL_NONE, 0, {}, true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		// The fixture is shared by all cases, so the clock and both recorders start afresh for
		// each, or times from an earlier case would show up in the comparison.
		Clock = 0;
		LevelRecorder->Times.clear();
		ParentRecorder->Times.clear();
		CSmartPointer<GRandomEvent> event = readEvent(c.Element);
		ASSERT_TRUE(event);
		start(event.get(), c.Listener);
		event->setPaused(c.PausedUntil > 0);
		advance(event.get(), 7000, c.PausedUntil);
		EXPECT_EQ(LevelRecorder->Times, c.Times);
		// a declined request goes on to the level's parent at once
		EXPECT_EQ(ParentRecorder->Times, c.Listener == EL_DECLINING ? c.Times : std::vector<int>{});
		EXPECT_EQ(event->getTimerManager() != nullptr, c.RunningAfter);
		// Regular events are still on the manager here, while the others have already left it, so
		// stop() has to cope with both. The count of 0 makes sure that no event ticks on into the
		// next case.
		event->stop();
		EXPECT_EQ(Timers->getTimerCount(), 0u);
	}
}

TEST_F(RandomEventFixture, DelaysAreDrawnFromTheRangesAndANewStartArmsASpentEvent)
{
	CSmartPointer<GRandomEvent> event = readEvent("<Event Type=\"OneTimeSellBuildingRequest\" TimeRange=\"1000,3000\"/>");
	// the first tick at which the drawn delay has run out
	const auto firstTickAfter = [](int32_t delay) { return std::max(500, (delay + 499) / 500 * 500); };
	start(event.get(), EL_CONSUMING);
	// start() makes one draw from TimeRange and the twin repeats it. Whole division rounds that
	// delay up to a tick: 1234 gives 1733 / 500 = 3, so 1500, while an exact 1000 stays at 1000.
	const int first = firstTickAfter(Random.twin().range(1000, 3000));
	advance(event.get(), 10000);
	EXPECT_EQ(LevelRecorder->Times, std::vector<int>{first});
	EXPECT_EQ(event->getTimerManager(), nullptr);

	// The spent event is started again without being read anew, and draws a new delay instead of
	// reusing the first. Its ticks count from this start at 10000, hence the offset below.
	start(event.get(), EL_CONSUMING);
	const int second = 10000 + firstTickAfter(Random.twin().range(1000, 3000));
	advance(event.get(), 20000);
	EXPECT_EQ(LevelRecorder->Times, (std::vector<int>{first, second}));

	// a regular one draws its first delay, its lifetime and each next delay in that order
	CSmartPointer<GRandomEvent> regular = readEvent("<Event Type=\"RegularSellBuildingRequest\" "
													"FirstTimeRange=\"600,1900\" LastTimeRange=\"20000,30000\" "
													"PeriodRange=\"1000,2000\"/>");
	LevelRecorder->Times.clear();
	Clock = 0;
	start(regular.get(), EL_CONSUMING);
	int32_t countdown = Random.twin().range(600, 1900);
	int32_t lifetime = Random.twin().range(20000, 30000);
	std::vector<int> expected;
	// Repeats by hand what the event does on each tick. A first delay of 600 goes to 100 and then
	// -400, so the first request falls at 1000. The next delay replaces the countdown, so the 400
	// ms overrun is not carried over, and it is drawn only when a request is due; drawing on every
	// tick would put the twin out of step.
	for (int tick = 500; tick <= 10000; tick += 500) {
		lifetime -= 500;
		countdown -= 500;
		if (countdown < 0) {
			expected.push_back(tick);
			countdown = Random.twin().range(1000, 2000);
		}
	}
	// Twenty ticks use up 10000 ms, so even the shortest lifetime of 20000 has half left and
	// cannot cut the expected list short.
	ASSERT_GT(lifetime, 0);
	advance(regular.get(), 10000);
	EXPECT_EQ(LevelRecorder->Times, expected);
	regular->stop();
}

TEST_F(RandomEventFixture, EachTypePostsItsRequestWithWhatItRead)
{
	// One set of attributes serves every type, and those a type has no use for must not cause a
	// warning. The blanks around Camping1 and the empty entry between the semicolons have to
	// disappear, leaving two building types. A TimeRange of 0 lets one-time events fire on their
	// first tick, and a PeriodRange of 500 lets regular ones fire on their second.
	const std::string attributes = " TimeRange=\"0,0\" PeriodRange=\"500,500\" BuildingTypes=\" Camping1 ; ;Hostel1\" "
								   "PlaceNames=\"Place1\" MoneyRange=\"100.5, 200\" WaitTimeRange=\"3000,4000.5\" "
								   "DurationTimeRange=\"1000,5000.9\"/>";
	const struct
	{
		const char* Type;
		int RequestId;
	} cases[] = {
		{"OneTimeSellBuildingRequest", GSellBuildingRequestEvent::TypeId},
		{"RegularSellBuildingRequest", GSellBuildingRequestEvent::TypeId},
		{"OneTimeBrokenBuildingRequest", GBrokenBuildingRequestEvent::TypeId},
		{"RegularBrokenBuildingRequest", GBrokenBuildingRequestEvent::TypeId},
		{"OneTimeDirtyBuildingRequest", GDirtyBuildingRequestEvent::TypeId},
		{"RegularDirtyBuildingRequest", GDirtyBuildingRequestEvent::TypeId},
		{"OneTimeCafeBuildingRequest", GCafeBuildingRequestEvent::TypeId},
		{"RegularCafeBuildingRequest", GCafeBuildingRequestEvent::TypeId},
		{"OneTimeLetterRequest", GLetterRequestEvent::TypeId},
		{"RegularLetterRequest", GLetterRequestEvent::TypeId},
		{"RegularWeatherEffectRequest", GWeatherRequestEvent::TypeId},
	};
	const std::vector<NameId> types{NameId("Camping1"), NameId("Hostel1")};
	const std::vector<NameId> places{NameId("Place1")};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Type);
		LevelRecorder->Requests.clear();
		test::CScopedLogCapture capture;
		CSmartPointer<GRandomEvent> event = readEvent(std::string("<Event Type=\"") + c.Type + "\"" + attributes);
		ASSERT_TRUE(event);
		EXPECT_TRUE(test::warningLines(capture).empty()) << test::warningLines(capture);
		start(event.get(), EL_CONSUMING);
		// The clock runs on from case to case here, so the end is relative. 1000 ms is just enough
		// for the regular types: 500 goes to 0, which does not fire yet, and then to -500 at the
		// second tick.
		advance(event.get(), Clock + 1000);
		event->stop();
		ASSERT_FALSE(LevelRecorder->Requests.empty());
		CEvent* request = LevelRecorder->Requests[0].get();
		EXPECT_EQ(request->getTypeId(), c.RequestId);
		// A weather request is not a building request, so it leaves the loop before the building
		// checks. Its durations are whole numbers with the fraction cut off: 5000.9 becomes 5000.
		if (auto* weather = dynamic_cast<GWeatherRequestEvent*>(request)) {
			EXPECT_EQ(weather->getMinimumDuration(), 1000);
			EXPECT_EQ(weather->getMaximumDuration(), 5000);
			continue;
		}
		// Letter requests pass this cast as well, so their building types and places are checked
		// here before their own ranges.
		auto* building = dynamic_cast<GBuildingRequestEvent*>(request);
		ASSERT_TRUE(building);
		EXPECT_EQ(building->getBuildingTypes(), types);
		EXPECT_EQ(building->getPlaceNames(), places);
		if (auto* letter = dynamic_cast<GLetterRequestEvent*>(request)) {
			// Unlike the weather durations, these ranges keep their fractions, and the blank after
			// the comma in "100.5, 200" does no harm.
			EXPECT_EQ(letter->getMoneyRange(), irr::core::vector2df(100.5f, 200.f));
			EXPECT_EQ(letter->getWaitTimeRange(), irr::core::vector2df(3000.f, 4000.5f));
		}
	}
	// missing lists match any building
	CSmartPointer<GRandomEvent> bare = readEvent("<Event Type=\"OneTimeSellBuildingRequest\"/>");
	LevelRecorder->Requests.clear();
	start(bare.get(), EL_CONSUMING);
	advance(bare.get(), Clock + 500);
	// With no TimeRange the delay is 0, so the request is posted on the first tick and 500 ms is
	// enough.
	ASSERT_EQ(LevelRecorder->Requests.size(), 1u);
	auto* any = dynamic_cast<GBuildingRequestEvent*>(LevelRecorder->Requests[0].get());
	ASSERT_TRUE(any);
	EXPECT_TRUE(any->getBuildingTypes().empty());
	EXPECT_TRUE(any->getPlaceNames().empty());
}

TEST_F(RandomEventFixture, RangesWrittenMaximumFirstAndAMissingPeriodAreLoggedAndKept)
{
	// The warnings are logged while the events are read, so the capture has to be in place before
	// the first readEvent().
	test::CScopedLogCapture capture;
	CSmartPointer<GRandomEvent> backwards =
		readEvent("<Event Type=\"OneTimeSellBuildingRequest\" TimeRange=\"3000,1000\"/>");
	CSmartPointer<GRandomEvent> everyTick =
		readEvent("<Event Type=\"RegularLetterRequest\" MoneyRange=\"200,100\" FirstTimeRange=\"1000,1000\"/>");
	CSmartPointer<GRandomEvent> weather = readEvent("<Event Type=\"RegularWeatherEffectRequest\" "
													"PeriodRange=\"5000,4000\" DurationTimeRange=\"2,1\"/>");
	EXPECT_TRUE(capture.contains(
		"Random events: OneTimeSellBuildingRequest TimeRange '3000,1000' is written maximum first", ELL_WARNING));
	EXPECT_TRUE(
		capture.contains("Random events: RegularLetterRequest has no PeriodRange and fires on every tick", ELL_WARNING));
	EXPECT_TRUE(capture.contains(
		"Random events: RegularLetterRequest MoneyRange '200,100' is written maximum first", ELL_WARNING));
	EXPECT_TRUE(capture.contains(
		"Random events: RegularWeatherEffectRequest PeriodRange '5000,4000' is written maximum first", ELL_WARNING));
	EXPECT_TRUE(capture.contains(
		"Random events: RegularWeatherEffectRequest DurationTimeRange '2,1' is written maximum first", ELL_WARNING));
	// One line from the first event and two from each of the others. The count shows that the
	// FirstTimeRange of equal bounds is not reported.
	EXPECT_EQ(capture.sink().Lines.size(), 5u) << test::warningLines(capture);

	// still drawn between the two bounds
	start(backwards.get(), EL_CONSUMING);
	// The twin gets the bounds in the order they are written, because the event does not swap
	// them. Drawn that way, the lower bound is left out and the upper one can be reached.
	const int32_t delay = Random.twin().range(3000, 1000);
	EXPECT_GT(delay, 1000);
	EXPECT_LE(delay, 3000);
	advance(backwards.get(), 3000);
	// No lower limit of 500 is needed here, as the delay is above 1000: 1001 rounds up to 1500 and
	// 3000 stays as it is.
	EXPECT_EQ(LevelRecorder->Times, std::vector<int>{(delay + 499) / 500 * 500});

	// after its first request the one without PeriodRange fires on every tick
	LevelRecorder->Times.clear();
	Clock = 0;
	// The first delay of 1000 fires at 1500. After that a missing PeriodRange gives a delay of 0,
	// which every further tick takes to -500, so a request follows each time.
	start(everyTick.get(), EL_CONSUMING);
	advance(everyTick.get(), 3000);
	EXPECT_EQ(LevelRecorder->Times, (std::vector<int>{1500, 2000, 2500, 3000}));
	auto* letter = dynamic_cast<GLetterRequestEvent*>(LevelRecorder->Requests.back().get());
	ASSERT_TRUE(letter);
	EXPECT_EQ(letter->getMoneyRange(), irr::core::vector2df(200.f, 100.f));
	everyTick->stop();
}

// Needs the sanitizer build to show a use after free.
TEST_F(RandomEventFixture, ALevelThatReleasesItsEventsWhileHandlingARequest)
{
	// This pointer is the test's only hold on the list and its two events, so clearing it in the
	// listener releases them while one is still posting.
	auto events = CSmartPointer<GRandomEvents>::adopt(new GRandomEvents());
	test::CLevelXml xml("<RandomEvents><Event Type=\"RegularSellBuildingRequest\" PeriodRange=\"500,500\"/>"
						"<Event Type=\"OneTimeSellBuildingRequest\"/></RandomEvents>");
	ASSERT_TRUE(xml.advanceTo(L"RandomEvents"));
	events->load(xml.reader());
	ASSERT_EQ(events->getCount(), 2u);
	events->startAll(Level, Timers.get());
	// The recorder was added to the level first and would keep the request to itself; declining
	// lets it reach the releasing listener.
	LevelRecorder->Consume = false;
	int handled = 0;
	auto release = CSmartPointer<CFunctionListener>::adopt(new CFunctionListener([&](CEvent*) {
		++handled;
		events = nullptr;
		return true;
	}));
	Level->addPreListener(release.get());
	advance(nullptr, 2000);
	// The one-time event fires at 500 and its request takes the whole list away. The regular one
	// stood at 0 then and would have fired at 1000, so a second call would mean that it was still
	// ticking.
	EXPECT_EQ(handled, 1);
	EXPECT_EQ(Timers->getTimerCount(), 0u);
}
