/*
 * Checks intrusive reference counting: an object starts with one reference, drop() answers true
 * only when it destroys the object, and CSmartPointer either takes over that first reference
 * through adopt() or adds its own when copied or assigned. The test objects count their destructor
 * runs in an int of the test body, so a destruction can still be read once the object is gone.
 * That int must outlive the object.
 */
#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

class CTracked : public CRefCounted
{
public:
	explicit CTracked(int& destroyed) : Destroyed(destroyed) {}
	~CTracked() override { ++Destroyed; }

private:
	int& Destroyed;
};

TEST(CRefCounted, DropDestroysOnlyAtTheLastReference)
{
	int destroyed = 0;
	auto* object = new CTracked(destroyed);
	// The count goes 1, 2, 1, 0, so after the first drop the object may still be read.
	object->grab();
	EXPECT_FALSE(object->drop());
	EXPECT_EQ(destroyed, 0);
	EXPECT_EQ(object->getReferenceCount(), 1);
	EXPECT_TRUE(object->drop());
	EXPECT_EQ(destroyed, 1);
}

TEST(CSmartPointer, CopiesGrabAndAssignmentOfTheSameObjectKeepsTheCount)
{
	int destroyed = 0;
	{
		auto held = CSmartPointer<CTracked>::adopt(new CTracked(destroyed));
		EXPECT_EQ(held->getReferenceCount(), 1);
		{
			CSmartPointer<CTracked> copy = held;
			EXPECT_EQ(held->getReferenceCount(), 2);
			copy = held.get();
			EXPECT_EQ(held->getReferenceCount(), 2);
			copy = held;
			EXPECT_EQ(held->getReferenceCount(), 2);
		}
		EXPECT_EQ(held->getReferenceCount(), 1);

		auto other = CSmartPointer<CTracked>::adopt(new CTracked(destroyed));
		// The second object loses its only reference and dies here. At the end of the block both
		// pointers let go of the same first object, which adds just one more destruction.
		other = held;
		EXPECT_EQ(destroyed, 1);
		EXPECT_EQ(held->getReferenceCount(), 2);
	}
	EXPECT_EQ(destroyed, 2);
}

// An object that holds the only reference to another.
class COwner : public CRefCounted
{
public:
	// adopt() takes over the caller's reference, so the owned object stays at a count of 1 and
	// dies with its owner unless someone else grabs it.
	COwner(int& destroyed, CRefCounted* owned) : Destroyed(destroyed), Owned(CSmartPointer<CRefCounted>::adopt(owned)) {}
	~COwner() override { ++Destroyed; }

	int& Destroyed;
	CSmartPointer<CRefCounted> Owned;
};

// The pointer's old object is the only owner of the new one: the new one must
// be taken before the old one goes, whatever the form of the assignment.
TEST(CSmartPointer, AssigningWhatOnlyTheOldObjectOwnsKeepsIt)
{
	struct SCase
	{
		const char* Name;
		void (*Assign)(CSmartPointer<CRefCounted>& pointer, COwner& owner);
	};
	const SCase cases[] = {
		{"raw pointer", [](CSmartPointer<CRefCounted>& p, COwner& o) { p = o.Owned.get(); }},
		{"copy of a member", [](CSmartPointer<CRefCounted>& p, COwner& o) { p = o.Owned; }},
		{"move of a member", [](CSmartPointer<CRefCounted>& p, COwner& o) { p = std::move(o.Owned); }},
	};
	for (const SCase& c : cases) {
		int ownerGone = 0;
		int ownedGone = 0;
		auto* owned = new CTracked(ownedGone);
		auto* owner = new COwner(ownerGone, owned);
		auto pointer = CSmartPointer<CRefCounted>::adopt(owner);
		// The owner dies inside this call, and with it the Owned member that is the source of the
		// assignment. owner must not be used afterwards.
		c.Assign(pointer, *owner);
		EXPECT_EQ(ownerGone, 1) << c.Name;
		EXPECT_EQ(ownedGone, 0) << c.Name;
		// Stops here on failure, as the next line would read through owned.
		ASSERT_EQ(pointer.get(), owned) << c.Name;
		EXPECT_EQ(owned->getReferenceCount(), 1) << c.Name;
		pointer = nullptr;
		EXPECT_EQ(ownedGone, 1) << c.Name;
	}
}

} // namespace
} // namespace korvix
