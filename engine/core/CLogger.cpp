/*
 * Passes messages to one replaceable sink and drops them while none is set. Wide texts are checked
 * against the minimum level, converted to UTF-8 and handed to the narrow calls. The constructor
 * and destructor tell the singleton holder which logger is live.
 */
#include "engine/core/CLogger.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/core/TextConversion.h"

namespace korvix {

namespace {
using LoggerHolder = CSingletonHolder<CLogger, ESingletonLifetime::Phoenix>;
}

const char* getLogLevelName(int level)
{
	switch (level) {
	case ELL_INFORMATION:
		return "info";
	case ELL_WARNING:
		return "warning";
	case ELL_ERROR:
		return "error";
	default:
		return "log";
	}
}

CLogger::CLogger() { LoggerHolder::attach(this); }

CLogger::~CLogger() { LoggerHolder::detach(this); }

int CLogger::getLevel() const { return MinimumLevel; }

void CLogger::setLevel(int level)
{
	if (level < 3)
		MinimumLevel = level;
}

void CLogger::logW(const wchar_t* text, int level)
{
	// Checked before the conversion, so a filtered text costs no UTF-8 copy.
	if (level < MinimumLevel)
		return;
	log(toUtf8(text).c_str(), level);
}

void CLogger::logWithSourceW(const wchar_t* text, const wchar_t* source, int level)
{
	if (level < MinimumLevel)
		return;
	logWithSource(toUtf8(text).c_str(), toUtf8(source).c_str(), level);
}

void CLogger::logWithSource(const char* text, const char* source, int level)
{
	if (Sink)
		Sink->write(level, text ? text : "", source);
}

void CLogger::log(const char* text, int level)
{
	if (Sink)
		Sink->write(level, text ? text : "", nullptr);
}

// The assignment grabs the new sink before dropping the old; null silences the logger.
void CLogger::setSink(ILogSink* sink) { Sink = sink; }

CLogger* getLogger() { return LoggerHolder::get(); }

void destroyLogger() { LoggerHolder::destroy(); }

} // namespace korvix
