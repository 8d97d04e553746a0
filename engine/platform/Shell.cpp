/*
 * Hands a web address to the desktop's handler, taken straight from the target or from the first
 * matching line of a .url file. The address is checked after that choice, so text read from a file
 * passes the same test as text given directly. The handler runs as a child process that the caller
 * waits for.
 */
#include "engine/platform/Shell.h"

#include <cctype>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace korvix::platform {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix)
{
	// Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
	// prefix fails at its end.
	size_t i = 0;
	for (; prefix[i]; ++i) {
		if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
			return false;
	}
	return true;
}

bool endsWithNoCase(const std::string& text, const std::string& suffix)
{
	if (text.size() < suffix.size())
		return false;
	for (size_t i = 0; i < suffix.size(); ++i) {
		if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
			return false;
	}
	return true;
}

} // namespace

bool isWebAddress(const std::string& text)
{
	if (!startsWithNoCase(text, "http://") && !startsWithNoCase(text, "https://"))
		return false;
	// no control characters or spaces: they could split the address for the handler
	for (unsigned char c : text) {
		if (c <= ' ' || c == 0x7F)
			return false;
	}
	return true;
}

std::string readUrlFile(const std::string& path)
{
	std::ifstream file(path);
	std::string line;
	while (file && std::getline(file, line)) {
		// getline leaves the carriage return of a CRLF file on the line, and isWebAddress would
		// reject the address for it.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (startsWithNoCase(line, "url="))
			return line.substr(4);
	}
	return {};
}

bool openWithShell(const std::string& target)
{
	// A .url file that can't be read or names no address gives an empty string, which the next
	// check turns down.
	const std::string address = endsWithNoCase(target, ".url") ? readUrlFile(target) : target;
	if (!isWebAddress(address))
		return false;

	char program[] = "xdg-open";
	std::string argument = address;
	char* arguments[] = {program, argument.data(), nullptr};
	pid_t child = 0;
	if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
		return false;
	// xdg-open hands the address on and ends soon; its exit status tells whether it could
	int status = 0;
	if (waitpid(child, &status, 0) != child)
		return false;
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace korvix::platform
