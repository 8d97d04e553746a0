/*
 * Tests a name by plain searches; ".." is refused anywhere, even in "a..b".
 */
#include "game/level/GPathComponent.h"

namespace quellbay {

bool isPlainPathComponent(const std::string& name)
{
	return !name.empty() && name.find("..") == std::string::npos && name.find_first_of("/\\") == std::string::npos;
}

} // namespace quellbay
