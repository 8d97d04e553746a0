#pragma once

#include <string>

namespace quellbay {

// A name from content or a profile that becomes one level of a path (a level
// folder, an icon or a preview file): not empty, no "..", no "/" and no "\",
// so that nothing built from it leaves the folder it is joined to.
bool isPlainPathComponent(const std::string& name);

} // namespace quellbay
