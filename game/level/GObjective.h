#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class IObjectiveLevel;

// One condition of winning a level; the "Type" of its "Objective" element
// picks the class (see createObjective).
class GObjective : public korvix::CRefCounted
{
public:
	// Clears what was latched.
	virtual void reset() {}
	virtual bool isComplete(const IObjectiveLevel& level) = 0;
	virtual std::wstring infoText(bool full) const = 0;
	virtual std::wstring progressText(const IObjectiveLevel& level) const = 0;
	// Shown when this is the only objective left.
	virtual std::wstring hintText() const { return std::wstring(); }
	// The attributes of the "Objective" element the reader stands on.
	virtual void read(korvix::io::IXMLReader* reader) = 0;
};

// A new objective of that "Type" (exact case) with one reference for the
// caller; null for a Type without a class.
GObjective* createObjective(const std::wstring& type);

} // namespace quellbay
