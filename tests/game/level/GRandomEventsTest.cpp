#include "engine/core/CTimerManager.h"
#include "game/level/GObjective.h"
#include "game/level/GRandomEvents.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

namespace {

// Counts its ticks while not paused.
class CCountingEvent : public GRandomEvent
{
public:
	bool onTick(uint32_t milliseconds) override
	{
		if (!isPaused())
			Elapsed += milliseconds;
		return true;
	}
	void read(io::IXMLReader*) override {}
	uint32_t Elapsed = 0;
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

	event->start(nullptr, second.get());
	EXPECT_EQ(first->getTimerCount(), 0u);
	EXPECT_EQ(second->getTimerCount(), 1u);
	EXPECT_EQ(event->getListener(), nullptr);
	second->update(500);
	EXPECT_EQ(event->Elapsed, 1500u);

	event->stop();
	EXPECT_EQ(second->getTimerCount(), 0u);
	EXPECT_EQ(event->getTimerManager(), nullptr);
	second->update(500);
	EXPECT_EQ(event->Elapsed, 1500u);
}

TEST(GRandomEventsTest, AListWithoutKnownTypesStaysEmptyAndReadingEndsAtItsEndTag)
{
	test::CScopedLogCapture capture;
	auto events = CSmartPointer<GRandomEvents>::adopt(new GRandomEvents());
	test::CLevelXml xml("<Level><RandomEvents><Event Type=\"OneTimeLetterRequest\" TimeRange=\"1,1\"/>"
						"<Event/><Event Type=\"regularweathereffectrequest\"><RandomEvents/><Event Type=\"Nested\"/></Event></RandomEvents>"
						"<After/></Level>");
	ASSERT_TRUE(xml.advanceTo(L"RandomEvents"));
	events->load(xml.reader());
	EXPECT_EQ(events->getCount(), 0u);
	EXPECT_TRUE(capture.contains("Random events: unknown Type 'OneTimeLetterRequest' is left out", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Random events: unknown Type '' is left out", ELL_WARNING));
	// what an event holds is skipped with it
	EXPECT_FALSE(capture.contains("Random events: unknown Type 'Nested' is left out", ELL_WARNING));
	// the reader stands on the list's end tag: the next element is the one after it
	ASSERT_TRUE(xml.reader()->read());
	EXPECT_EQ(xml.reader()->getNodeName(), L"After");

	EXPECT_EQ(createRandomEvent(L""), nullptr);
	EXPECT_EQ(createObjective(L"Money "), nullptr);
}
