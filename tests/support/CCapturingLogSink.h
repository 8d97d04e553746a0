#pragma once

#include "engine/core/CLogger.h"

#include <string>
#include <vector>

namespace korvix::test {

// Keeps every line the logger writes, for assertions.
class CCapturingLogSink : public ILogSink
{
public:
	struct SLine
	{
		int Level;
		std::string Text;
		std::string Source;
	};

	void write(int level, const char* text, const char* source) override
	{
		Lines.push_back({level, text, source ? source : ""});
	}

	bool contains(const std::string& text) const;
	bool contains(const std::string& text, int level) const;

	std::vector<SLine> Lines;
};

// Installs a capturing sink for the life of a test.
class CScopedLogCapture
{
public:
	CScopedLogCapture();
	~CScopedLogCapture();
	CCapturingLogSink& sink() { return *Sink; }
	bool contains(const std::string& text) const { return Sink->contains(text); }
	bool contains(const std::string& text, int level) const { return Sink->contains(text, level); }

private:
	CSmartPointer<CCapturingLogSink> Sink;
	CSmartPointer<ILogSink> Previous;
};

} // namespace korvix::test
