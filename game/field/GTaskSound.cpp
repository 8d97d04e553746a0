/*
 * Looks up the sound manager on each call and asks it for the named cue, returning an empty
 * pointer when application or manager is absent.
 */
#include "game/field/GTaskSound.h"

#include "engine/app/CApplication.h"
#include "engine/sound/CSoundManager.h"

namespace quellbay {

using namespace korvix;

CSmartPointer<CSoundCue> playTaskCue(const char* name)
{
	CApplication* application = findApplication();
	CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
	if (!sounds)
		return CSmartPointer<CSoundCue>();
	return CSmartPointer<CSoundCue>(sounds->playCue(NameId(name), false, 0));
}

} // namespace quellbay
