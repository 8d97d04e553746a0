#pragma once

#include <string>

namespace korvix::platform {

// Opens an http: or https: address, or the address of a ".url" file, with the
// desktop's handler (xdg-open, started without a shell). False for anything else.
bool openWithShell(const std::string& target);

// The address that a ".url" file names in its "URL=" line; empty when none.
std::string readUrlFile(const std::string& path);
bool isWebAddress(const std::string& text);

} // namespace korvix::platform
