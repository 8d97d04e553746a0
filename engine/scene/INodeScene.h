#pragma once

namespace korvix {

class CTimerManager;

// What a node needs of the scene it belongs to. The scene node implements it.
class INodeScene
{
public:
	virtual ~INodeScene() = default;

	// The timer manager on which the states of the scene's nodes run; null for
	// none (borrowed).
	virtual CTimerManager* getSceneTimerManager() const = 0;
};

} // namespace korvix
