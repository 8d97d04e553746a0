#pragma once

#include <string>

namespace korvix::platform {

// The folder of the running program, without a final "/"; empty when unknown.
std::string getProgramFolder();

} // namespace korvix::platform
