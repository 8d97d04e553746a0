#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/IPropertyData.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyTable.h"

#include <cstddef>
#include <string>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace korvix {

class BaseNode;

// One setting of a class as the "Properties" block of a file holds it, for
// the objects of type TObject (nodes, emitters). The name may differ from the
// property-table row that reaches the same setting; loading may convert
// differently from that row's setter.
template <class TObject>
struct BasicPropertyFileEntry
{
	// The value the object writes; null while the setting is at the value the
	// class's constructor gives it, so the row is left out.
	using Saver = CSmartPointer<IPropertyData> (*)(const TObject& object);
	// Given a value of the row's kind or anything else (null for a kind the
	// reader did not know).
	using Loader = void (*)(TObject& object, const IPropertyData* value);

	std::string Name;
	Saver Save = nullptr;
	Loader Load = nullptr;
	// Loaded after the rows of its own class without the flag, for a setting
	// that acts on the others (a template applied to the loaded control).
	bool LoadLast = false;
	// How far down the class tree the class that adds the row stands; set by
	// KORVIX_PROPERTY_FILE_TABLE.
	size_t ClassDepth = 0;
};

// A class's rows: those of its parent class first, then its own; saved in
// this order. A subclass never repeats a parent's name (both would be written).
template <class TObject>
using BasicPropertyFileTable = std::vector<BasicPropertyFileEntry<TObject>>;

using PropertyFileEntry = BasicPropertyFileEntry<BaseNode>;
using PropertyFileSaver = PropertyFileEntry::Saver;
using PropertyFileTable = BasicPropertyFileTable<BaseNode>;

// The rows of a class with no parent that has any.
template <class TObject>
const BasicPropertyFileTable<TObject>& rootPropertyFileTable()
{
	static const BasicPropertyFileTable<TObject> empty;
	return empty;
}

// Marks the rows from firstOwnRow on as the class's own, one level below its
// parent's.
template <class TObject>
void markOwnPropertyFileRows(BasicPropertyFileTable<TObject>& table, size_t firstOwnRow)
{
	const size_t depth = firstOwnRow == 0 ? 0 : table[firstOwnRow - 1].ClassDepth + 1;
	for (size_t row = firstOwnRow; row < table.size(); ++row)
		table[row].ClassDepth = depth;
}

// Appends the value of every row whose saver answers one.
template <class TObject>
void savePropertyRows(const BasicPropertyFileTable<TObject>& table, const TObject& object, CPropertyContainer& container)
{
	for (const auto& row : table) {
		if (!row.Save)
			continue;
		CSmartPointer<IPropertyData> value = row.Save(object);
		if (value)
			container.add(row.Name, value);
	}
}

// Gives every row whose name the container holds its value; absent names
// change nothing. The parent class's rows come first, as if its own load ran
// before the subclass's: within a class, the rows in order, then those loaded
// last.
template <class TObject>
void loadPropertyRows(const BasicPropertyFileTable<TObject>& table, TObject& object, const CPropertyContainer& container)
{
	for (size_t first = 0; first < table.size();) {
		size_t end = first;
		while (end < table.size() && table[end].ClassDepth == table[first].ClassDepth)
			++end;
		for (const bool lastPass : {false, true}) {
			for (size_t row = first; row < end; ++row) {
				const auto& entry = table[row];
				if (entry.LoadLast != lastPass || !entry.Load || container.indexOf(entry.Name) < 0)
					continue;
				CSmartPointer<IPropertyData> value = container.get(entry.Name);
				entry.Load(object, value.get());
			}
		}
		first = end;
	}
}

// Savers' helpers: the value, or null when it is the default.
template <class T>
CSmartPointer<IPropertyData> unlessEqual(const T& value, const T& defaultValue)
{
	if (value == defaultValue)
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}
// The value when keep is true, else null.
template <class T>
CSmartPointer<IPropertyData> valueIf(bool keep, const T& value)
{
	if (!keep)
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}
// Equal within 0.000001 per component counts as the default.
CSmartPointer<IPropertyData> unlessNear(const irr::core::vector3df& value, const irr::core::vector3df& defaultValue);
// Both components exactly equal to the default's (Irrlicht's == allows a
// rounding error).
CSmartPointer<IPropertyData> unlessSame(const irr::core::vector2df& value, const irr::core::vector2df& defaultValue);

} // namespace korvix

// Gives a class its own file rows, built on first use from a copy of its
// parent class's; the root class of a tree (BaseNode, BaseEmitter, BaseFont) names
// its table type PropertyFileTableType and walks the rows in its save and
// load pair:
//   header: KORVIX_DECLARE_PROPERTY_FILE_TABLE()
//   source: KORVIX_PROPERTY_FILE_TABLE(CMyNode, CParentNode, table.push_back({"Name", saver, loader}));
#define KORVIX_DECLARE_PROPERTY_FILE_TABLE()                                  \
public:                                                                       \
	static const PropertyFileTableType& classPropertyFileTable();             \
	const PropertyFileTableType& getPropertyFileTable() const override        \
	{                                                                         \
		return classPropertyFileTable();                                      \
	}

#define KORVIX_PROPERTY_FILE_TABLE(ClassName, BaseClass, ...)                 \
	KORVIX_PROPERTY_FILE_TABLE_FROM(ClassName, BaseClass::classPropertyFileTable(), __VA_ARGS__)

// The same over the parent rows given (a root class's: rootPropertyFileTable).
#define KORVIX_PROPERTY_FILE_TABLE_FROM(ClassName, parentTable, ...)          \
	const ClassName::PropertyFileTableType& ClassName::classPropertyFileTable() \
	{                                                                         \
		static const PropertyFileTableType table = [] {                       \
			PropertyFileTableType table = parentTable;                        \
			const size_t firstOwnRow = table.size();                          \
			__VA_ARGS__;                                                      \
			::korvix::markOwnPropertyFileRows(table, firstOwnRow);            \
			return table;                                                     \
		}();                                                                  \
		return table;                                                         \
	}
