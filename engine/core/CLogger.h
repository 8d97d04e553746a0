#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ILogSink.h"

namespace korvix {

class CLogger : public CRefCounted
{
public:
	CLogger();
	~CLogger() override;

	virtual int getLevel() const;
	// A minimum of 3 or more is refused; the old one stays.
	virtual void setLevel(int level);
	virtual void logW(const wchar_t* text, int level = ELL_INFORMATION);
	virtual void logWithSourceW(const wchar_t* text, const wchar_t* source, int level = ELL_INFORMATION);
	virtual void logWithSource(const char* text, const char* source, int level = ELL_INFORMATION);
	virtual void log(const char* text, int level = ELL_INFORMATION);

	// The sink is borrowed by nobody else: the logger holds a reference.
	void setSink(ILogSink* sink);
	ILogSink* getSink() const { return Sink.get(); }

private:
	int MinimumLevel = ELL_INFORMATION;
	CSmartPointer<ILogSink> Sink;
};

// The process's logger; made again when used after its destruction.
CLogger* getLogger();
void destroyLogger();

} // namespace korvix
