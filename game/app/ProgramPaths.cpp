#include "game/app/ProgramPaths.h"

namespace quellbay {

std::wstring gProgramPath;
std::wstring gProgramFolder;

void setProgramPath(const std::wstring& path)
{
	gProgramPath = path;
	gProgramFolder.clear();
	const size_t separator = path.find_last_of(L"\\/");
	if (separator != std::wstring::npos && separator > 0)
		gProgramFolder = path.substr(0, separator + 1);
}

} // namespace quellbay
