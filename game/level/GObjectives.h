#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/level/GObjective.h"

#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// A level's objectives in file order.
class GObjectives : public korvix::CRefCounted
{
public:
	// Replaces the list by the "Objectives" element the reader stands on; an
	// Objective of an unknown Type is left out with a warning.
	void load(korvix::io::IXMLReader* reader);
	void resetAll();

	size_t getCount() const { return Objectives.size(); }
	// Lent; null outside the list.
	GObjective* getObjective(size_t index) const
	{
		return index < Objectives.size() ? Objectives[index].get() : nullptr;
	}

private:
	std::vector<korvix::CSmartPointer<GObjective>> Objectives;
};

} // namespace quellbay
