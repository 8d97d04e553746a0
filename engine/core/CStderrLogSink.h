#pragma once

#include "engine/core/ILogSink.h"

namespace korvix {

// One line per message on standard error: "[level] text (source)".
class CStderrLogSink : public ILogSink
{
public:
	void write(int level, const char* text, const char* source) override;
};

} // namespace korvix
