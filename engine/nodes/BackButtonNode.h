#pragma once

#include "engine/nodes/ButtonNode.h"

namespace korvix {

// A button that, once its click has completed (event 59), takes the user back
// from the scene on top of the stack to the scene below it.
class BackButtonNode : public ButtonNode
{
	KORVIX_NODE_TYPE(BackButtonNode, ENT_BACK_BUTTON_NODE, ButtonNode)
	KORVIX_DECLARE_EVENT_MAP()
public:
	explicit BackButtonNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	// Closes the manager's active scene, wherever the button sits; the event
	// always rises further, so the scenes above still see the activation.
	virtual bool onControlActivated(CEventControlActivated* event);
};

} // namespace korvix
