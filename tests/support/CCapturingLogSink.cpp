/*
 * Matches captured lines by their whole text, not by a part of it, and swaps the logger's sink for
 * the life of a scope.
 */
#include "tests/support/CCapturingLogSink.h"

namespace korvix::test {

bool CCapturingLogSink::contains(const std::string& text) const
{
	for (const auto& line : Lines) {
		if (line.Text == text)
			return true;
	}
	return false;
}

bool CCapturingLogSink::contains(const std::string& text, int level) const
{
	for (const auto& line : Lines) {
		if (line.Text == text && line.Level == level)
			return true;
	}
	return false;
}

// The old sink is read before the body replaces it. Nested captures must end in reverse order to
// restore it.
CScopedLogCapture::CScopedLogCapture()
	: Sink(CSmartPointer<CCapturingLogSink>::adopt(new CCapturingLogSink())), Previous(getLogger()->getSink())
{
	getLogger()->setSink(Sink.get());
}

CScopedLogCapture::~CScopedLogCapture() { getLogger()->setSink(Previous.get()); }

} // namespace korvix::test
