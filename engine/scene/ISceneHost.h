#pragma once

#include <cstdint>

namespace korvix {

class CCursorControl;
class CSoundManager;
class CTextDictionary;
class CTimerManager;
class IEventListener;

// What a scene manager needs of the program around it: a timer manager for each
// shown scene, ticked as a listener of the program, and the cursor. The
// application is the host while it exists; without one, scenes get timer
// managers that nothing ticks but the caller.
class ISceneHost
{
public:
	// A new timer manager; the caller owns it.
	virtual CTimerManager* createTimerManager() = 0;
	virtual bool addEventListener(IEventListener* listener, int priority) = 0;
	virtual void removeEventListener(IEventListener* listener) = 0;
	// Borrowed; null before a window exists.
	virtual CCursorControl* getCursorControl() const = 0;
	// The dictionary texts are resolved through; borrowed, null for none.
	virtual CTextDictionary* getTextDictionary() const { return nullptr; }
	// The sound manager that nodes play their cues through; borrowed, null for none.
	virtual CSoundManager* getSoundManager() const { return nullptr; }
	// The program's real-time clock in milliseconds, for delays that follow the
	// wall clock; 0 without a clock.
	virtual uint32_t getRealTime() const { return 0; }

protected:
	~ISceneHost() = default;
};

// The host of the process; null when there is none.
ISceneHost* findSceneHost();
// The application sets itself on construction and clears itself on
// destruction; clearing leaves a host that took the place since.
void setSceneHost(ISceneHost* host);
void clearSceneHost(ISceneHost* host);

} // namespace korvix
