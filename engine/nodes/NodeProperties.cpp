/*
 * Reads typed values out of generic property data, by a lookup that tells absence from null and by
 * casts that give null for another kind.
 */
#include "engine/nodes/NodeProperties.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseFont.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataFont.h"

namespace korvix {

bool lookUpProperty(const CPropertyContainer& container, const char* name, CSmartPointer<IPropertyData>& value)
{
	// Presence is decided by index, since a stored value may itself be null; on false, value keeps
	// what it held.
	if (container.indexOf(name) < 0)
		return false;
	value = container.get(name);
	return true;
}

AtlasTexture* propertyToAtlasTexture(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataAtlasTexture*>(value);
	return typed ? typed->getAtlasTexture() : nullptr;
}

BaseFont* propertyToFont(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataFont*>(value);
	return typed ? typed->getFont() : nullptr;
}

} // namespace korvix
