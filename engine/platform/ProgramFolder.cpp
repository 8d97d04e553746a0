/*
 * Finds the running program through the /proc/self/exe link and cuts its folder from that path:
 * "/opt/game/run" gives "/opt/game".
 */
#include "engine/platform/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace korvix::platform {

std::string getProgramPath()
{
	char path[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	// readlink writes no terminating zero, so the length is passed along.
	return std::string(path, static_cast<size_t>(length));
}

std::string getProgramFolder()
{
	const std::string program = getProgramPath();
	const size_t slash = program.rfind('/');
	return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace korvix::platform
