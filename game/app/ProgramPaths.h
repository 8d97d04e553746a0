#pragma once

#include <string>

namespace quellbay {

// The running program's path and its folder with the final "/": the base of
// the files the game opens beside the program. Empty until set.
extern std::wstring gProgramPath;
extern std::wstring gProgramFolder;

// Sets both from a program path; the folder stays empty when the path has no
// separator after its first character.
void setProgramPath(const std::wstring& path);

} // namespace quellbay
