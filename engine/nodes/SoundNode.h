#pragma once

#include "engine/scene/BaseNode.h"

#include <set>

namespace korvix {

class CSoundCue;

// Plays a sound cue of the application's sound manager while it is part of a
// shown scene: the first time it is drawn, or when its cue name or Play flag
// changes while it is visible in a scene. It draws nothing itself. Hiding or
// destroying it does not stop the cue (music may carry over to the next
// scene); Play false or a new name does.
class SoundNode : public BaseNode
{
	KORVIX_NODE_TYPE(SoundNode, ENT_SOUND_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit SoundNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SoundNode() override;

	// Stops a held cue at once, then tries the new name.
	void setSoundCueName(NameId name);
	NameId getSoundCueName() const { return SoundCueName; }
	void setPlay(bool play);
	bool getPlay() const { return Play; }
	// Whether the held cue sounds now (not the flag).
	bool isPlaying() const;
	// The copy that plays, lent; null for none.
	CSoundCue* getCue() const { return Cue.get(); }
	// Acts on the name and flag once, while the node is visible in a scene of
	// a scene manager; an unknown cue is tried again on the next call.
	void tryPlay();

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	void stopCue();

	NameId SoundCueName;
	CSmartPointer<CSoundCue> Cue;
	bool Play = true;
	bool Started = false;
	// cue names the sound manager did not know, named in the log already
	std::set<NameId> WarnedUnknownCues;
};

} // namespace korvix
