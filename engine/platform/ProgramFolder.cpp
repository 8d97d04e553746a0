#include "engine/platform/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace korvix::platform {

std::string getProgramFolder()
{
	char path[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	const std::string program(path, static_cast<size_t>(length));
	const size_t slash = program.rfind('/');
	return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace korvix::platform
