/*
 * Running transitions are kept in the order they were added, and each search returns the first
 * match, so the oldest record wins when a scene plays a part in several.
 */
#include "engine/scene/SceneTransitionList.h"

#include "engine/scene/SceneNode.h"

#include <algorithm>

namespace korvix {

namespace {

bool names(const SceneTransition& record, const BaseNode* scene) { return record.From == scene || record.To == scene; }

} // namespace

bool SceneTransitionList::involves(const BaseNode* scene) const
{
	// Null is refused first because an absent side is stored as null and would match it.
	return scene &&
		std::any_of(Records.begin(), Records.end(), [scene](const SceneTransition& record) { return names(record, scene); });
}

bool SceneTransitionList::takeEndedBy(const BaseNode* scene, NameId state, SceneTransition& record, bool& fromSide)
{
	for (auto it = Records.begin(); it != Records.end(); ++it) {
		// The from side is tested first and wins if both sides match.
		const bool from = it->From == scene && it->FromState == state;
		if (!from && !(it->To == scene && it->ToState == state))
			continue;
		fromSide = from;
		// Copied out before the erase, which destroys the element.
		record = *it;
		Records.erase(it);
		return true;
	}
	return false;
}

const SceneTransition* SceneTransitionList::findSideOf(const BaseNode* scene, NameId& state) const
{
	for (const auto& record : Records) {
		if (record.From == scene) {
			state = record.FromState;
			// Points into the vector: adding or removing records can invalidate it.
			return &record;
		}
		if (record.To == scene) {
			state = record.ToState;
			return &record;
		}
	}
	return nullptr;
}

void SceneTransitionList::removeScene(const BaseNode* scene)
{
	Records.erase(std::remove_if(Records.begin(), Records.end(),
					  [scene](const SceneTransition& record) { return names(record, scene); }),
		Records.end());
}

} // namespace korvix
