#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/level/GLevelModifier.h"

#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class GLevelConfiguration;
class GLevelModifierValues;

// The modifiers of one building, feature or upgrade, in file order.
class GLevelModifiers : public korvix::CRefCounted
{
public:
	// Replaces the list by the "LevelModifiers" element the reader stands on;
	// unknown Types are left out with a warning.
	void load(korvix::io::IXMLReader* reader);

	void applyAll(GLevelModifierValues& values) const;
	// On the configuration's modifier values.
	void applyAll(GLevelConfiguration& configuration) const;

	size_t getCount() const { return Modifiers.size(); }
	// Lent; null outside the list.
	GLevelModifier* getModifier(size_t index) const
	{
		return index < Modifiers.size() ? Modifiers[index].get() : nullptr;
	}

private:
	std::vector<korvix::CSmartPointer<GLevelModifier>> Modifiers;
};

} // namespace quellbay
