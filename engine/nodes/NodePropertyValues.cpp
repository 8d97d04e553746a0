/*
 * Converts generic property data and floats into plain types, with a fallback value in place of a
 * failure.
 */
#include "engine/nodes/NodePropertyValues.h"

#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataProperties.h"
#include "engine/properties/CPropertyDataStringWArray.h"

#include <cmath>
#include <limits>

namespace korvix {

std::vector<std::wstring> propertyToStringWArray(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataStringWArray*>(value);
	return typed ? typed->getValue() : std::vector<std::wstring>();
}

CPropertyContainer* propertyToContainer(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataProperties*>(value);
	return typed ? typed->getValue() : nullptr;
}

int32_t truncateToInt32(float value)
{
	// NaN fails both range comparisons below, so without this test it would reach the cast, which
	// is undefined for it.
	if (std::isnan(value))
		return 0;
	// the limits as floats: 2^31 is exact, its predecessor is not
	if (value >= 2147483648.f)
		return std::numeric_limits<int32_t>::max();
	if (value <= -2147483648.f)
		return std::numeric_limits<int32_t>::min();
	// Only values inside the range get here; -2.9 becomes -2.
	return static_cast<int32_t>(value);
}

} // namespace korvix
