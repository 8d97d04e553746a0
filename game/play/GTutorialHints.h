/*
 * Keeps hints alive in a list that the reader fills and others walk by index.
 */
#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/play/GTutorialHint.h"

#include <vector>

namespace quellbay {

// The hints of a tutorial file, in file order.
class GTutorialHints : public virtual korvix::CRefCounted
{
public:
	size_t size() const { return Hints.size(); }
	bool empty() const { return Hints.empty(); }
	// With three hints, at(2) is the last and at(3) is null, so an index one past the end may be
	// asked for.
	GTutorialHint* at(size_t index) const { return index < Hints.size() ? Hints[index].get() : nullptr; }
	void add(GTutorialHint* hint) { Hints.emplace_back(hint); }
	void clear() { Hints.clear(); }

private:
	std::vector<korvix::CSmartPointer<GTutorialHint>> Hints;
};

} // namespace quellbay
