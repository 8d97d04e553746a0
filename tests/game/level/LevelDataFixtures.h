#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IXMLReader.h"
#include "tests/support/CCapturingLogSink.h"

#include <string>

namespace korvix::test {

// An XML reader over a document written in the test.
class CLevelXml
{
public:
	explicit CLevelXml(const std::string& text);

	io::IXMLReader* reader() const { return Reader.get(); }
	// Reads on to the start tag of that element; false when there is none.
	bool advanceTo(const std::wstring& element);

private:
	CSmartPointer<io::IXMLReader> Reader;
};

// Whether some captured line has the text anywhere in it.
bool anyLineMentions(CScopedLogCapture& capture, const std::string& text);
// The captured warnings and errors, one per line, for failure messages.
std::string warningLines(CScopedLogCapture& capture);

// The bytes of a file of the game's asset folder; empty when it cannot be read.
std::string readAssetFile(const std::string& path);

} // namespace korvix::test
