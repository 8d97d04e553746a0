/*
 * Builds and searches the flat property tables of node classes and turns property values into
 * plain types. Parent rows are copied in front of a class's own, so one linear search reaches both
 * and inherited rows keep their positions.
 */
#include "engine/scene/PropertyTable.h"

#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataColor.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/CPropertyDataVector2d.h"
#include "engine/properties/CPropertyDataVector3d.h"

namespace korvix {

const PropertyTable& rootPropertyTable()
{
	static const PropertyTable empty;
	return empty;
}

void copyPropertyTable(PropertyTable& table, const PropertyTable& parentTable)
{
	// The two tables must be different objects: a vector can't insert a range of its own elements.
	table.insert(table.end(), parentTable.begin(), parentTable.end());
}

int findPropertyRow(const PropertyTable& table, const std::string& name)
{
	// A parent's row stands first, so it hides a subclass row of the same name.
	for (size_t i = 0; i < table.size(); ++i) {
		if (table[i].Name == name)
			return static_cast<int>(i);
	}
	return -1;
}

int32_t propertyToInt(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataInt*>(value);
	return typed ? typed->getValue() : 0;
}

float propertyToFloat(const IPropertyData* value)
{
	// Kinds are not converted into each other: an int value of 5 gives 0 here.
	const auto* typed = dynamic_cast<const CPropertyDataFloat*>(value);
	return typed ? typed->getValue() : 0.f;
}

bool propertyToBool(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataBool*>(value);
	return typed && typed->getValue();
}

irr::core::vector3df propertyToVector3d(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataVector3d*>(value);
	return typed ? typed->getValue() : irr::core::vector3df(0.f, 0.f, 0.f);
}

irr::core::vector2df propertyToVector2d(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataVector2d*>(value);
	return typed ? typed->getValue() : irr::core::vector2df(0.f, 0.f);
}

irr::video::SColor propertyToColor(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataColor*>(value);
	// The zero color has alpha 0 too, so it is fully transparent black.
	return typed ? typed->getValue() : irr::video::SColor(0);
}

} // namespace korvix
