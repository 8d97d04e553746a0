#include "engine/scene/PropertyFileTable.h"

#include "engine/properties/CPropertyContainer.h"

namespace korvix {

const PropertyFileTable& rootPropertyFileTable()
{
	static const PropertyFileTable empty;
	return empty;
}

void copyPropertyFileTable(PropertyFileTable& table, const PropertyFileTable& parentTable)
{
	table.insert(table.end(), parentTable.begin(), parentTable.end());
}

CSmartPointer<IPropertyData> unlessNear(const irr::core::vector3df& value, const irr::core::vector3df& defaultValue)
{
	if (value.equals(defaultValue, 0.000001f))
		return CSmartPointer<IPropertyData>();
	return makePropertyData(value);
}

void savePropertyRows(const PropertyFileTable& table, const BaseNode& node, CPropertyContainer& container)
{
	for (const PropertyFileEntry& row : table) {
		if (!row.Save)
			continue;
		CSmartPointer<IPropertyData> value = row.Save(node);
		if (value)
			container.add(row.Name, value);
	}
}

void loadPropertyRows(const PropertyFileTable& table, BaseNode& node, const CPropertyContainer& container)
{
	for (const bool lastPass : {false, true}) {
		for (const PropertyFileEntry& row : table) {
			if (row.LoadLast != lastPass || !row.Load || container.indexOf(row.Name) < 0)
				continue;
			CSmartPointer<IPropertyData> value = container.get(row.Name);
			row.Load(node, value.get());
		}
	}
}

} // namespace korvix
