#pragma once

#include "engine/core/CRefCounted.h"

namespace korvix {

enum ELogLevel
{
	ELL_INFORMATION = 0,
	ELL_WARNING = 1,
	ELL_ERROR = 2
};

// Where the logger's lines go. The logger itself writes nothing.
class ILogSink : public CRefCounted
{
public:
	// source may be null; texts are UTF-8.
	virtual void write(int level, const char* text, const char* source) = 0;
};

const char* getLogLevelName(int level);

} // namespace korvix
