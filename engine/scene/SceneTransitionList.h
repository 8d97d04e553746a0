#pragma once

#include "engine/core/NameId.h"

#include <vector>

namespace korvix {

class BaseNode;
class SceneNode;

// One running change of the scene manager: the scene that leaves in its
// state and the scene that arrives in its own. Either side may be absent.
struct SceneTransition
{
	SceneNode* From = nullptr;
	NameId FromState;
	SceneNode* To = nullptr;
	NameId ToState;
	bool KeepFrom = true;
	bool KeepVisible = false;
};

// The scene manager's running transitions. A change with two scenes is held as
// two records, one ended by each side. The scenes are borrowed: the manager
// removes a scene's records before it lets the scene go.
class SceneTransitionList
{
public:
	void add(const SceneTransition& record) { Records.push_back(record); }
	void clear() { Records.clear(); }
	bool isEmpty() const { return Records.empty(); }

	// Whether a running record names the scene on either side.
	bool involves(const BaseNode* scene) const;
	// The first record whose from side (scene, state) or to side matches, taken
	// out of the list; false when none does.
	bool takeEndedBy(const BaseNode* scene, NameId state, SceneTransition& record, bool& fromSide);
	// The first record the scene plays a side in, and the state of that side;
	// null for none.
	const SceneTransition* findSideOf(const BaseNode* scene, NameId& state) const;
	// Every record that names the scene goes.
	void removeScene(const BaseNode* scene);

private:
	std::vector<SceneTransition> Records;
};

} // namespace korvix
