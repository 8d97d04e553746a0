#pragma once

#include <string>

namespace korvix::platform {

// The folder of the running program, without a final "/"; empty when unknown.
std::string getProgramFolder();
// The running program's own path (/proc/self/exe); empty when unknown.
std::string getProgramPath();

} // namespace korvix::platform
