#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyTable.h"

#include <string>
#include <vector>
#include <vector3d.h>

namespace korvix {

class BaseNode;
class CPropertyContainer;

// The value a node writes for a setting; null while the setting is at the
// value the class's constructor gives it, so the row is left out.
using PropertyFileSaver = CSmartPointer<IPropertyData> (*)(const BaseNode& node);

// One setting of a node class as the "Properties" block of a scene file holds
// it. The name may differ from the property-table row that reaches the same
// setting; loading may convert differently from that row's setter.
struct PropertyFileEntry
{
	std::string Name;
	PropertyFileSaver Save = nullptr;
	PropertySetter Load = nullptr;
	// Loaded after every row without the flag, for a setting that acts on the
	// others (a template applied to the loaded control).
	bool LoadLast = false;
};

// A class's rows: those of its parent class first, then its own; saved in
// this order. A subclass never repeats a parent's name (both would be written).
using PropertyFileTable = std::vector<PropertyFileEntry>;

const PropertyFileTable& rootPropertyFileTable();
void copyPropertyFileTable(PropertyFileTable& table, const PropertyFileTable& parentTable);

// Appends the value of every row whose saver answers one.
void savePropertyRows(const PropertyFileTable& table, const BaseNode& node, CPropertyContainer& container);
// Gives every row whose name the container holds its value (null for a value
// of a kind the reader did not know); absent names change nothing.
void loadPropertyRows(const PropertyFileTable& table, BaseNode& node, const CPropertyContainer& container);

// Savers' helpers: the value, or null when it is the default.
template <class T>
CSmartPointer<IPropertyData> unlessEqual(const T& value, const T& defaultValue)
{
	if (value == defaultValue)
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}
// Equal within 0.000001 per component counts as the default.
CSmartPointer<IPropertyData> unlessNear(const irr::core::vector3df& value, const irr::core::vector3df& defaultValue);

} // namespace korvix

// Gives a node class its own scene-file rows, built on first use from a copy
// of its parent class's; BaseNode's save and load pair walks them:
//   header: KORVIX_DECLARE_PROPERTY_FILE_TABLE();
//   source: KORVIX_PROPERTY_FILE_TABLE(CMyNode, CParentNode, table.push_back({"Name", saver, loader}));
#define KORVIX_DECLARE_PROPERTY_FILE_TABLE()                                  \
public:                                                                       \
	static const ::korvix::PropertyFileTable& classPropertyFileTable();       \
	const ::korvix::PropertyFileTable& getPropertyFileTable() const override  \
	{                                                                         \
		return classPropertyFileTable();                                      \
	}

#define KORVIX_PROPERTY_FILE_TABLE(ClassName, BaseClass, ...)                 \
	const ::korvix::PropertyFileTable& ClassName::classPropertyFileTable()    \
	{                                                                         \
		static const ::korvix::PropertyFileTable table = [] {                 \
			::korvix::PropertyFileTable table;                                \
			::korvix::copyPropertyFileTable(table, BaseClass::classPropertyFileTable()); \
			__VA_ARGS__;                                                      \
			return table;                                                     \
		}();                                                                  \
		return table;                                                         \
	}
