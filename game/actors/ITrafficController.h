#pragma once

#include "engine/core/CRefCounted.h"

namespace quellbay {

class GPathMovableNode;

// What a moving figure tells the traffic of its level: it joins when it
// starts driving there (a priority vehicle makes the others give way) and
// leaves when it goes. The level's traffic implements it; actors only know
// this interface.
class ITrafficController : public virtual korvix::CRefCounted
{
public:
	// The car is borrowed: it unregisters itself before it goes.
	virtual void registerCar(GPathMovableNode* car, bool priority) = 0;
	// Nothing when the car is not registered.
	virtual void unregisterCar(GPathMovableNode* car) = 0;
};

} // namespace quellbay
