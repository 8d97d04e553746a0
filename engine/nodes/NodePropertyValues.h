#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

class CPropertyContainer;

// The node library's setter conversions; a value of another kind, or none,
// gives the kind's zero.
std::vector<std::wstring> propertyToStringWArray(const IPropertyData* value);
// The nested container of a properties value; null otherwise (lent).
CPropertyContainer* propertyToContainer(const IPropertyData* value);

// The value truncated toward zero and held within the 32-bit range (NaN: 0).
int32_t truncateToInt32(float value);

} // namespace korvix
