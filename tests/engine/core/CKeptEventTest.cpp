#include "engine/core/CKeptEvent.h"

#include "engine/core/CEvent.h"
#include "engine/core/CSmartPointer.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace korvix {
namespace {

// An event with a value and a reference to an object it names. It counts the
// memory blocks made for it, so that a reuse shows as none.
class CEventProbe : public CEvent
{
	KORVIX_EVENT_TYPE(CEventProbe, 1, CEvent)
public:
	CEventProbe() = default;
	CEventProbe(int value, CRefCounted* named) : Value(value), Named(named) {}

	static void* operator new(std::size_t size)
	{
		++Allocations;
		return ::operator new(size);
	}
	static void operator delete(void* memory) { ::operator delete(memory); }

	int getValue() const { return Value; }
	CRefCounted* getNamed() const { return Named.get(); }

	static inline int Allocations = 0;

private:
	int Value = 0;
	CSmartPointer<CRefCounted> Named;
};

// What a receiver saw of one send.
struct SReceived
{
	const CEventProbe* Event;
	int Value;
};

class CKeptEventTest : public ::testing::Test
{
protected:
	CKeptEventTest() { CEventProbe::Allocations = 0; }

	// One send of value through the keeper: the receiver writes down what it
	// got, keeps the event when asked to, then runs the handler.
	void send(int value)
	{
		auto event = Keeper.make(value, Named.get());
		Received.push_back({event.get(), event->getValue()});
		if (KeepNext) {
			Kept.emplace_back(event.get());
			KeepNext = false;
		}
		if (Handler) {
			auto handler = std::move(Handler);
			handler();
		}
	}

	int namedHolders() const { return Named->getReferenceCount() - 1; }

	CSmartPointer<CRefCounted> Named = CSmartPointer<CRefCounted>::adopt(new CRefCounted());
	CKeptEvent<CEventProbe> Keeper;
	std::vector<SReceived> Received;
	std::vector<CSmartPointer<CEventProbe>> Kept;
	bool KeepNext = false;
	// runs once, in the next send
	std::function<void()> Handler;
};

TEST_F(CKeptEventTest, SendsThatNobodyKeepsReuseOneEventThatNamesNothingBetweenThem)
{
	for (int value : {1, 2, 3}) {
		send(value);
		EXPECT_EQ(namedHolders(), 0) << "the kept event still holds what send " << value << " named";
	}
	EXPECT_EQ(CEventProbe::Allocations, 1);
	ASSERT_EQ(Received.size(), 3u);
	EXPECT_EQ(Received[1].Event, Received[0].Event);
	EXPECT_EQ(Received[2].Event, Received[0].Event);
	EXPECT_EQ(Received[1].Value, 2);
	EXPECT_EQ(Received[2].Value, 3);
}

TEST_F(CKeptEventTest, APreparedEventServesTheFirstSend)
{
	Keeper.prepare();
	Keeper.prepare();
	EXPECT_EQ(CEventProbe::Allocations, 1);
	send(1);
	send(2);
	EXPECT_EQ(CEventProbe::Allocations, 1);
	ASSERT_EQ(Received.size(), 2u);
	EXPECT_EQ(Received[0].Value, 1);
	EXPECT_EQ(Received[1].Event, Received[0].Event);
}

TEST_F(CKeptEventTest, AnEventAReceiverKeptKeepsItsValuesThroughLaterSends)
{
	send(1);
	KeepNext = true;
	send(2);
	send(3);
	send(4);
	ASSERT_EQ(Kept.size(), 1u);
	EXPECT_EQ(Kept[0]->getValue(), 2);
	EXPECT_EQ(Kept[0]->getNamed(), Named.get());
	EXPECT_EQ(Kept[0]->getReferenceCount(), 1) << "the keeper let the receiver's event go";
	EXPECT_NE(Received[2].Event, Kept[0].get());
	// the one made after the keep is kept in its place and sent again
	EXPECT_EQ(Received[3].Event, Received[2].Event);
	EXPECT_EQ(Received[3].Value, 4);
	EXPECT_EQ(CEventProbe::Allocations, 2);
	EXPECT_EQ(namedHolders(), 1);
	Kept.clear();
	EXPECT_EQ(namedHolders(), 0);
}

TEST_F(CKeptEventTest, ASendNestedInAHandlerGetsAnEventOfItsOwn)
{
	send(1);
	Handler = [this] {
		send(2);
		EXPECT_EQ(Received.back().Value, 2);
		EXPECT_EQ(Received[Received.size() - 2].Event->getValue(), 1) << "the nested send changed the outer event";
	};
	send(1);
	ASSERT_EQ(Received.size(), 3u);
	EXPECT_NE(Received[2].Event, Received[1].Event);
	EXPECT_EQ(Received[1].Event, Received[0].Event);
	EXPECT_EQ(CEventProbe::Allocations, 2);
	EXPECT_EQ(namedHolders(), 0) << "the nested event outlived its send";
	// the kept one is free again
	send(5);
	EXPECT_EQ(Received[3].Event, Received[0].Event);
	EXPECT_EQ(Received[3].Value, 5);
	EXPECT_EQ(CEventProbe::Allocations, 2);
}

TEST(CKeptEvent, AReceiversEventOutlivesTheKeeper)
{
	auto named = CSmartPointer<CRefCounted>::adopt(new CRefCounted());
	CSmartPointer<CEventProbe> kept;
	{
		CKeptEvent<CEventProbe> keeper;
		auto event = keeper.make(7, named.get());
		kept = event.get();
	}
	ASSERT_TRUE(kept);
	EXPECT_EQ(kept->getReferenceCount(), 1);
	EXPECT_EQ(kept->getValue(), 7);
	EXPECT_EQ(kept->getNamed(), named.get());
}

} // namespace
} // namespace korvix
