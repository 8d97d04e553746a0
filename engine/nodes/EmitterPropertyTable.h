#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/IPropertyData.h"

#include <string>
#include <vector>

namespace korvix {

class BaseEmitter;

// An emitter class's settings by name, as a node's property table gives a
// node's: the rows of the parent class first, then the class's own. A row of
// a class is only reached through an emitter of that class, so its setter may
// cast the emitter to it. Setters take a value of the row's kind; another kind
// or null gives the kind's zero.
struct EmitterPropertyTableEntry
{
	std::string Name;
	void (*Setter)(BaseEmitter& emitter, const IPropertyData* value) = nullptr;
	CSmartPointer<IPropertyData> (*Getter)(const BaseEmitter& emitter) = nullptr;
};

using EmitterPropertyTable = std::vector<EmitterPropertyTableEntry>;

// The position of the first row with exactly that name; -1 for none.
int findEmitterPropertyRow(const EmitterPropertyTable& table, const std::string& name);

} // namespace korvix
