#pragma once

#include "engine/core/CRefCounted.h"

namespace korvix {

class CPropertyContainer;

// The save and load pair of an object's settings, as scene files hold them in
// their "Properties" blocks. A class that adds settings overrides both and
// calls its parent class's version first.
class IPropertyIO : public virtual CRefCounted
{
public:
	// Appends the settings that differ from the constructor's defaults.
	virtual void saveProperties(CPropertyContainer& /*container*/) const {}
	// Takes the settings the container holds; absent names change nothing.
	virtual void loadProperties(const CPropertyContainer& /*container*/) {}
};

} // namespace korvix
