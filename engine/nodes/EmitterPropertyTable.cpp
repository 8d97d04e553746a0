#include "engine/nodes/EmitterPropertyTable.h"

#include "engine/properties/CPropertyDataFloat.h"

namespace korvix {

int findEmitterPropertyRow(const EmitterPropertyTable& table, const std::string& name)
{
	for (size_t i = 0; i < table.size(); ++i) {
		if (table[i].Name == name)
			return static_cast<int>(i);
	}
	return -1;
}

float propertyToFloat(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataFloat*>(value);
	return typed ? typed->getValue() : 0.f;
}

} // namespace korvix
