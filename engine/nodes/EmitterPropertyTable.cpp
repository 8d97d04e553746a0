/*
 * Finds a property row by a linear scan, so the first of duplicate names wins.
 */
#include "engine/nodes/EmitterPropertyTable.h"

namespace korvix {

int findEmitterPropertyRow(const EmitterPropertyTable& table, const std::string& name)
{
	for (size_t i = 0; i < table.size(); ++i) {
		if (table[i].Name == name)
			return static_cast<int>(i);
	}
	return -1;
}

} // namespace korvix
