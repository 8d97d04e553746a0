#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"

namespace korvix {

class AtlasTexture;
class BaseFont;
class CPropertyContainer;

// The value of the name when the container has it (null for a value of an
// unknown kind); false when it has none.
bool lookUpProperty(const CPropertyContainer& container, const char* name, CSmartPointer<IPropertyData>& value);
// The atlas texture or font of a value of that kind; null for any other.
AtlasTexture* propertyToAtlasTexture(const IPropertyData* value);
BaseFont* propertyToFont(const IPropertyData* value);

} // namespace korvix
