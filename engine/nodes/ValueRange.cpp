/*
 * Saves a range with its default fields left out, and loads over the present values the fields
 * that the container holds.
 */
#include "engine/nodes/ValueRange.h"

#include "engine/nodes/NodeProperties.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/PropertyTable.h"

#include <utility>

namespace korvix {

void ValueRange::save(CPropertyContainer& container) const
{
	if (Min != 0.f)
		container.addFloat("MinValue", Min);
	if (Max != 100.f)
		container.addFloat("MaxValue", Max);
	if (Value != 50.f)
		container.addFloat("Value", Value);
}

void ValueRange::load(const CPropertyContainer& container)
{
	const std::pair<const char*, float*> fields[] = {{"MinValue", &Min}, {"MaxValue", &Max}, {"Value", &Value}};
	CSmartPointer<IPropertyData> value;
	// A field missing from the container keeps what it had, so default omission round-trips into a
	// fresh ValueRange.
	for (const auto& [name, field] : fields) {
		if (lookUpProperty(container, name, value))
			*field = propertyToFloat(value.get());
	}
}

} // namespace korvix
