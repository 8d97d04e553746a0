/*
 * Compares vector settings with their defaults; a null result makes savePropertyRows leave the row
 * out.
 */
#include "engine/scene/PropertyFileTable.h"

namespace korvix {

CSmartPointer<IPropertyData> unlessNear(const irr::core::vector3df& value, const irr::core::vector3df& defaultValue)
{
	if (value.equals(defaultValue, 0.000001f))
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}

CSmartPointer<IPropertyData> unlessSame(const irr::core::vector2df& value, const irr::core::vector2df& defaultValue)
{
	// With a default of 0, a component of 0.0000005 is kept here but dropped by unlessNear.
	if (value.X == defaultValue.X && value.Y == defaultValue.Y)
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}

} // namespace korvix
