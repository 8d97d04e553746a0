/*
 * Checks the helpers that turn property values into plain ones: floats cut to integers without
 * leaving the range, and containers or string lists taken out of a property that may be missing or
 * of another kind.
 */
#include "engine/nodes/NodePropertyValues.h"

#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataStringWArray.h"
#include "engine/properties/PropertyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvix {
namespace {

// In C++ a plain cast of a float outside the integer's range, or of NaN, is undefined, so these
// need answers of their own. Floats just below 2^31 are 128 apart and those above 256 apart, hence
// 2147483520 and -2147483904 as the nearest neighbours.
TEST(NodePropertyValuesTest, TruncatesIntoTheIntRange)
{
	constexpr int32_t Max = std::numeric_limits<int32_t>::max();
	constexpr int32_t Min = std::numeric_limits<int32_t>::min();
	const struct
	{
		float Value;
		int32_t Expected;
	} cases[] = {
		{1.9f, 1},
		{-1.9f, -1},
		{2147483520.f, 2147483520}, // the largest float below 2^31
		{2147483648.f, Max},
		{std::numeric_limits<float>::infinity(), Max},
		{-2147483648.f, Min},
		{-2147483904.f, Min},
		{-std::numeric_limits<float>::infinity(), Min},
		{std::nanf(""), 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(truncateToInt32(c.Value), c.Expected) << c.Value;
}

TEST(NodePropertyValuesTest, ValuesOfAnotherKindOrNoneGiveNothing)
{
	CSmartPointer<IPropertyData> number = makePropertyData(1);
	EXPECT_EQ(propertyToContainer(nullptr), nullptr);
	EXPECT_EQ(propertyToContainer(number.get()), nullptr);
	EXPECT_TRUE(propertyToStringWArray(nullptr).empty());
	EXPECT_TRUE(propertyToStringWArray(number.get()).empty());

	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	// The container comes back as the same object, not as a copy.
	EXPECT_EQ(propertyToContainer(makePropertyData(container.get()).get()), container.get());
	const std::vector<std::wstring> lines{L"a", L"b"};
	auto array = CSmartPointer<CPropertyDataStringWArray>::adopt(new CPropertyDataStringWArray(lines));
	EXPECT_EQ(propertyToStringWArray(array.get()), lines);
}

} // namespace
} // namespace korvix
