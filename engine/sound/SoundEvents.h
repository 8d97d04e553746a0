#pragma once

#include "engine/core/CEventOf.h"

namespace korvix {

class CSoundCue;

class CEventSound : public CEventOf<8, CEvent>
{
public:
	CEventSound() { Category = EEC_SOUND; }
};

// Handed to a cue copy that has ended, just before it leaves the playing list.
class CEventSoundFinished : public CEventOf<79, CEventSound>
{
public:
	explicit CEventSoundFinished(CSoundCue* cue = nullptr) : Cue(cue) {}
	// Borrowed: the event is handed on at once.
	CSoundCue* getCue() const { return Cue; }

private:
	CSoundCue* Cue;
};

} // namespace korvix
