/*
 * Prints a message with its level name, leaving out the parentheses when the source is null or
 * empty.
 */
#include "engine/core/CStderrLogSink.h"

#include <cstdio>

namespace korvix {

void CStderrLogSink::write(int level, const char* text, const char* source)
{
	if (source && *source)
		std::fprintf(stderr, "[%s] %s (%s)\n", getLogLevelName(level), text, source);
	else
		std::fprintf(stderr, "[%s] %s\n", getLogLevelName(level), text);
	std::fflush(stderr);
}

} // namespace korvix
