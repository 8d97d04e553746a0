/*
 * Checks the range and value rules of BaseProgressBarNode, and of SliderNode where the two share
 * them. The typed suite runs one table of setter calls on both node types, each row on a fresh
 * node, and compares the minimum, maximum and value afterwards. The remaining tests use bars alone
 * and follow other ways into the same fields: loading stores what it reads directly, while named
 * properties pass through the setters and their checks. A counting subclass tells the two apart,
 * since its hook runs on an applied setter and not on a load.
 */
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/properties/CPropertyContainer.h"

#include <gtest/gtest.h>

using namespace korvix;

namespace {

class CCountingBar : public BaseProgressBarNode
{
public:
	using BaseProgressBarNode::BaseProgressBarNode;
	// The count separates an applied setter from a refused one even where the numbers look the
	// same, as when a value of 50 is set to 50.
	void onValueChanged() override { ++Calls; }
	int Calls = 0;
};

template <class TNode>
class RangeSettersTest : public ::testing::Test
{
};

// The slider keeps its own range, with the same rules as the bars.
using RangeNodes = ::testing::Types<CCountingBar, SliderNode>;
TYPED_TEST_SUITE(RangeSettersTest, RangeNodes);

TYPED_TEST(RangeSettersTest, SettersClampAndRefuseAnEmptyRange)
{
	enum EOp { Min, Max, Value };
	struct SCase
	{
		const char* Name;
		EOp Op;
		float Argument;
		float ExpectedMin, ExpectedMax, ExpectedValue;
		bool Applied;
	};
	// Each row starts from the default range 0 to 100 with the value 50. Setting the minimum to 60
	// therefore pushes the value up to 60, while a minimum of 100 would leave no range and changes
	// nothing.
	const SCase cases[] = {
		{"value above the range", Value, 150.f, 0.f, 100.f, 100.f, true},
		{"value below the range", Value, -5.f, 0.f, 100.f, 0.f, true},
		{"value already there", Value, 50.f, 0.f, 100.f, 50.f, true},
		{"min equal to max", Min, 100.f, 0.f, 100.f, 50.f, false},
		{"min above max", Min, 120.f, 0.f, 100.f, 50.f, false},
		{"max equal to min", Max, 0.f, 0.f, 100.f, 50.f, false},
		{"min raises the value", Min, 60.f, 60.f, 100.f, 60.f, true},
		{"min below the value", Min, -10.f, -10.f, 100.f, 50.f, true},
		{"max lowers the value", Max, 40.f, 0.f, 40.f, 40.f, true},
		{"max above the value", Max, 400.f, 0.f, 400.f, 50.f, true},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		auto node = CSmartPointer<TypeParam>::adopt(new TypeParam(ContentId()));
		switch (c.Op) {
		case Min: node->setMinValue(c.Argument); break;
		case Max: node->setMaxValue(c.Argument); break;
		case Value: node->setValue(c.Argument); break;
		}
		EXPECT_EQ(node->getMinValue(), c.ExpectedMin);
		EXPECT_EQ(node->getMaxValue(), c.ExpectedMax);
		EXPECT_EQ(node->getValue(), c.ExpectedValue);
		// SliderNode has no Calls member, so this check must be dropped at compile time for it; a
		// plain if would not build.
		if constexpr (std::is_same_v<TypeParam, CCountingBar>) {
			EXPECT_EQ(node->Calls, c.Applied ? 1 : 0);
		}
	}
}

// A file may hold any range: it is kept as read until the next setter, and a
// setter on a reversed range lets MaxValue win.
TEST(BaseProgressBarNodeTest, LoadingStoresTheFileUnclampedAndQuietly)
{
	auto bar = CSmartPointer<CCountingBar>::adopt(new CCountingBar(ContentId()));
	auto file = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	file->addFloat("MinValue", 80.f);
	file->addFloat("MaxValue", 20.f);
	file->addInt("Value", 7);
	bar->loadProperties(*file);
	EXPECT_EQ(bar->getMinValue(), 80.f);
	EXPECT_EQ(bar->getMaxValue(), 20.f);
	// a value of another kind reads as 0
	EXPECT_EQ(bar->getValue(), 0.f);
	EXPECT_EQ(bar->Calls, 0);
	// The stored limits are now 80 and 20, so 50 is both under the minimum and over the maximum.
	// The result is 20, the maximum.
	bar->setValue(50.f);
	EXPECT_EQ(bar->getValue(), 20.f);
}

TEST(BaseProgressBarNodeTest, SavesWhatDiffersFromTheDefaultsAndReadsItBack)
{
	auto bar = CSmartPointer<CCountingBar>::adopt(new CCountingBar(ContentId()));
	auto defaults = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	bar->saveProperties(*defaults);
	for (const char* name : {"MinValue", "MaxValue", "Value"})
		EXPECT_LT(defaults->indexOf(name), 0) << name;

	// The order matters for the value: a maximum of 10 pulls the default 50 down to 10, the
	// minimum of -10 leaves it there, and 2.5 then fits the new range unchanged.
	bar->setMaxValue(10.f);
	bar->setMinValue(-10.f);
	bar->setValue(2.5f);
	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	bar->saveProperties(*saved);
	auto copy = CSmartPointer<CCountingBar>::adopt(new CCountingBar(ContentId()));
	copy->loadProperties(*saved);
	EXPECT_EQ(copy->getMinValue(), -10.f);
	EXPECT_EQ(copy->getMaxValue(), 10.f);
	EXPECT_EQ(copy->getValue(), 2.5f);
}

TEST(BaseProgressBarNodeTest, TableRowsGoThroughTheSetters)
{
	auto bar = CSmartPointer<CCountingBar>::adopt(new CCountingBar(ContentId()));
	bar->setPropertyByName("Value", makePropertyData(500.f).get());
	EXPECT_EQ(bar->getValue(), 100.f);
	bar->setPropertyByName("MaxValue", makePropertyData(50.f).get());
	EXPECT_EQ(bar->getValue(), 50.f);
	// not a float: 0, which is not above MinValue
	bar->setPropertyByName("MaxValue", makePropertyData(std::string("60")).get());
	EXPECT_EQ(bar->getMaxValue(), 50.f);
	// The two counted calls are the value 500, clamped to 100, and the maximum 50. The refused
	// maximum adds none.
	EXPECT_EQ(bar->Calls, 2);
}

// A bare base has nothing to show and makes no copies; the casts are null-safe.
TEST(BaseProgressBarNodeTest, CloneOfTheBaseIsNullAndCastsFollowTheAncestry)
{
	auto bar = CSmartPointer<BaseProgressBarNode>::adopt(new BaseProgressBarNode(ContentId()));
	// The plain node serves twice: as the parent that must stay childless after the failed clone,
	// and as a node the progress bar cast has to reject.
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	EXPECT_EQ(bar->clone(parent.get(), nullptr), nullptr);
	EXPECT_EQ(parent->getChildCount(), 0u);
	EXPECT_EQ(asBaseProgressBarNode(bar.get()), bar.get());
	EXPECT_EQ(asControlNode(bar.get()), bar.get());
	EXPECT_EQ(asBaseProgressBarNode(parent.get()), nullptr);
	EXPECT_EQ(asBaseProgressBarNode(nullptr), nullptr);
	EXPECT_TRUE(bar->isKindOf(ENT_BASE_PROGRESS_BAR_NODE));
	EXPECT_TRUE(bar->isKindOf(ENT_CONTROL_NODE));
	EXPECT_FALSE(bar->isKindOf(ENT_SCENE_NODE));
}

} // namespace
