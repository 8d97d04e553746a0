/*
 * Plays a named sound cue while a node is visible in a scene. The setters, the "Play" file row and
 * each visible frame lead to tryPlay, which acts once and then sets Started; whatever changes the
 * cue or the flag clears Started to let it act again. As long as a precondition is missing Started
 * stays false, so the next visible frame tries again.
 */
#include "engine/nodes/SoundNode.h"

#include "engine/core/CLogger.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/ISceneHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"

namespace korvix {

namespace {

SoundNode& asSound(BaseNode& node) { return static_cast<SoundNode&>(node); }
const SoundNode& asSound(const BaseNode& node) { return static_cast<const SoundNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(SoundNode, BaseNode,
	table.push_back({"SoundCueName",
		[](BaseNode& node, const IPropertyData* value) { asSound(node).setSoundCueName(propertyToNameId(value)); },
		[](const BaseNode& node) { return makePropertyData(asSound(node).getSoundCueName()); }});
	table.push_back({"Play", [](BaseNode& node, const IPropertyData* value) { asSound(node).setPlay(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asSound(node).isPlaying()); }}))

KORVIX_PROPERTY_FILE_TABLE(SoundNode, BaseNode,
	// loaded after "Play": the cue starts once both are in place
	table.push_back({"SoundCueName",
		[](const BaseNode& node) {
			const NameId cue = asSound(node).SoundCueName;
			return valueIf(!cue.isEmpty(), cue.toString());
		},
		[](BaseNode& node, const IPropertyData* value) { asSound(node).setSoundCueName(propertyToNameId(value)); }, true});
	// written at its default too
	table.push_back({"Play", [](const BaseNode& node) { return makePropertyData(asSound(node).Play); },
		[](BaseNode& node, const IPropertyData* value) {
			SoundNode& sound = asSound(node);
			sound.Play = propertyToBool(value);
			sound.Started = false;
			sound.tryPlay();
		}}))

SoundNode::SoundNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, parent, owner) {}

// the cue is dropped, not stopped: the sound manager ends it
SoundNode::~SoundNode() = default;

void SoundNode::stopCue()
{
	if (Cue)
		Cue->stop(0);
}

void SoundNode::setSoundCueName(NameId name)
{
	// The stop has to come before the pointer is cleared, because stopCue reaches the sound only
	// through Cue.
	stopCue();
	Cue = nullptr;
	SoundCueName = name;
	Started = false;
	tryPlay();
}

void SoundNode::setPlay(bool play)
{
	Play = play;
	Started = false;
	tryPlay();
}

// Asks the cue itself, so this can be false while the Play flag is true, for example before the
// cue could start. The file row saves the flag instead.
bool SoundNode::isPlaying() const { return Cue && Cue->getState() == ESS_PLAYING; }

void SoundNode::tryPlay()
{
	// A node whose owner is not a SceneManager, or that is hidden, makes no sound and stays ready
	// for a later try.
	if (Started || !dynamic_cast<SceneManager*>(getOwner()) || !isVisible())
		return;
	// Stopping counts as done too, so the following frames return at the first test.
	if (!Play) {
		stopCue();
		Started = true;
		return;
	}
	if (SoundCueName.isEmpty())
		return;
	stopCue();
	Cue = nullptr;
	ISceneHost* host = findSceneHost();
	CSoundManager* sounds = host ? host->getSoundManager() : nullptr;
	if (!sounds)
		return;
	if (CSoundCue* copy = sounds->playCue(SoundCueName, false, 0)) {
		Cue = copy;
		Started = true;
	} else if (WarnedUnknownCues.insert(SoundCueName).second) {
		getLogger()->log(("Sound node \"" + getName().toString() + "\": no sound cue \"" + SoundCueName.toString() +
							 "\" to play")
							 .c_str(),
			ELL_WARNING);
	}
}

void SoundNode::collectRenderables(RenderList& list)
{
	if (isVisible())
		tryPlay();
	BaseNode::collectRenderables(list);
}

void SoundNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const SoundNode* other = nodeCast<SoundNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Plain field copies that start no cue themselves; starting is left to tryPlay.
	SoundCueName = other->SoundCueName;
	Play = other->Play;
}

} // namespace korvix
