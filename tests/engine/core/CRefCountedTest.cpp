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
		other = held;
		EXPECT_EQ(destroyed, 1);
		EXPECT_EQ(held->getReferenceCount(), 2);
	}
	EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace korvix
