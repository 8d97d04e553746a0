#pragma once

#include "engine/app/SApplicationParameters.h"

namespace irr::video {
class IVideoDriver;
}

namespace korvix {

class CEvent;

// What the application's window asks of the application that owns it.
class IApplicationWindowHost
{
public:
	// Posts an event made from a window message as the main loop posts its own
	// (the application, then its listeners); true when one consumed it.
	virtual bool postWindowEvent(CEvent* event) = 0;
	// Full screen and the client size the window is kept at.
	virtual const SApplicationParameters& getParameters() const = 0;
	// Null while there is none.
	virtual irr::video::IVideoDriver* getVideoDriver() const = 0;
	// The window is being moved by hand: game time stops until the loop starts it again.
	virtual void stopClock() = 0;

protected:
	~IApplicationWindowHost() = default;
};

} // namespace korvix
