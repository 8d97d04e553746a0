#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"

#include <SColor.h>
#include <cstdint>
#include <string>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace korvix {

class BaseNode;

// Converts the value (possibly null) and stores it in the node. A row of a
// class's table is only reached through the node's own table, so a row of a
// subclass may cast the node to its class.
using PropertySetter = void (*)(BaseNode& node, const IPropertyData* value);
// The current setting as a new value.
using PropertyGetter = CSmartPointer<IPropertyData> (*)(const BaseNode& node);

// One named property of a node class, as animation elements and
// BaseNode::setPropertyByName reach it. Names are case-sensitive.
struct PropertyTableEntry
{
	std::string Name;
	PropertySetter Setter = nullptr;
	PropertyGetter Getter = nullptr;
};

// A class's rows: those of its parent class first, then its own.
using PropertyTable = std::vector<PropertyTableEntry>;

// The empty table at the root of every chain.
const PropertyTable& rootPropertyTable();
// Appends a copy of every row of the parent's table, in order.
void copyPropertyTable(PropertyTable& table, const PropertyTable& parentTable);
// The position of the first row with exactly that name; -1 for none.
int findPropertyRow(const PropertyTable& table, const std::string& name);

// The setters' conversions: a value of the row's kind gives its value; null
// or a value of another kind gives the kind's zero.
bool propertyToBool(const IPropertyData* value);
irr::core::vector3df propertyToVector3d(const IPropertyData* value);
irr::core::vector2df propertyToVector2d(const IPropertyData* value);
irr::video::SColor propertyToColor(const IPropertyData* value);
int32_t propertyToInt(const IPropertyData* value);
float propertyToFloat(const IPropertyData* value);

} // namespace korvix

// Gives a node class its own property table, built on first use from a copy
// of its parent class's:
//   header: KORVIX_DECLARE_PROPERTY_TABLE();
//   source: KORVIX_PROPERTY_TABLE(CMyNode, CParentNode, table.push_back({"Name", setter, getter}));
#define KORVIX_DECLARE_PROPERTY_TABLE()                                       \
public:                                                                       \
	static const ::korvix::PropertyTable& classPropertyTable();               \
	const ::korvix::PropertyTable& getPropertyTable() const override { return classPropertyTable(); }

#define KORVIX_PROPERTY_TABLE(ClassName, BaseClass, ...)                      \
	const ::korvix::PropertyTable& ClassName::classPropertyTable()            \
	{                                                                         \
		static const ::korvix::PropertyTable table = [] {                     \
			::korvix::PropertyTable table;                                    \
			::korvix::copyPropertyTable(table, BaseClass::classPropertyTable()); \
			__VA_ARGS__;                                                      \
			return table;                                                     \
		}();                                                                  \
		return table;                                                         \
	}
