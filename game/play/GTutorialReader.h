#pragma once

#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class GTutorialHint;
class GTutorialHints;

// Reads a tutorial file ("Tutorial" holding "Hint" elements) into hints. The
// file is outside input: counts are bounded, unknown elements and action
// types are passed over. Hints that cannot work as written are logged with the
// file's name (source) and the hint's number.
class GTutorialReader
{
public:
	static constexpr size_t MaxHints = 1024;
	static constexpr size_t MaxActionsPerHint = 64;
	static constexpr size_t MaxArrowsPerHint = 64;

	explicit GTutorialReader(std::string source) : Source(std::move(source)) {}

	// Appends the hints; true when the reader stopped at the end tag "Tutorial".
	bool read(korvix::io::IXMLReader* reader, GTutorialHints& hints);

private:
	void readHint(korvix::io::IXMLReader* reader, GTutorialHint& hint);
	void readActions(korvix::io::IXMLReader* reader, GTutorialHint& hint);
	void readArrows(korvix::io::IXMLReader* reader, GTutorialHint& hint);
	void checkHint(const GTutorialHint& hint, size_t number) const;
	void warn(const std::string& text) const;

	std::string Source;
};

} // namespace quellbay
