#pragma once

#include "engine/core/IEventListener.h"

namespace quellbay {

// Hands the events a node's listener list asks it about on to a target it
// does not hold, so that a list holding the forwarder keeps no level alive.
// The target clears itself before it goes.
class GLevelEventForwarder : public korvix::IEventListener
{
public:
	explicit GLevelEventForwarder(korvix::IEventListener* target);

	void setTarget(korvix::IEventListener* target) { Target = target; }
	korvix::IEventListener* getTarget() const { return Target; }

	bool onEvent(korvix::CEvent* event) override;

private:
	// not counted: see above
	korvix::IEventListener* Target;
};

} // namespace quellbay
