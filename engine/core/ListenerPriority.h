#pragma once

namespace korvix {

// The priorities at which listeners join the application's list. Delivery runs
// in ascending priority; listeners of equal priority have no defined order.
enum EListenerPriority : int
{
	// takes a new video driver before the content manager passes the device
	// events on to the processors
	ELP_CONTENT_PROCESSORS = -1,
	ELP_SOUND_MANAGER = 1,
	ELP_CONTENT_MANAGER = 1,
	// the program's timer manager and scene manager, once content is current
	ELP_TIMER_MANAGER = 2,
	ELP_SCENE_MANAGER = 2,
	// what draws over the scenes once they have had the draw event
	ELP_OVERLAY = 3,
	// the timer manager of each shown scene, after everything else
	ELP_SCENE_TIMERS = 1000
};

} // namespace korvix
