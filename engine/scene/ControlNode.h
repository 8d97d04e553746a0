#pragma once

#include "engine/core/SystemEvents.h"
#include "engine/scene/BaseNode.h"

namespace korvix {

// The parent's direct child of that name as TPart, else null (null parent in,
// null out): how a control finds the parts of its template or its own.
template <class TPart = BaseNode>
TPart* findPart(const BaseNode* parent, NameId name)
{
	return parent ? nodeCast<TPart>(parent->findChild(name, 1)) : nullptr;
}

// A node the user interacts with: hover, press, click and keyboard focus from
// the input the scene manager routes into the tree, arrow-key moves between
// sibling controls by name, a look copied from a template of the manager's
// collection, and visual states ("Normal", "Focus", "Press" ...) entered by
// its children with a fixed fallback chain. It tells the program what
// happened through the control events 45 to 59.
class ControlNode : public BaseNode
{
	KORVIX_NODE_TYPE(ControlNode, ENT_CONTROL_NODE, BaseNode)
	KORVIX_DECLARE_EVENT_MAP()
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit ControlNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~ControlNode() override;

	// The fallback chain of the visual states.
	static NameId visualStateFallback(NameId missing);

	void setTemplateNameId(NameId name);
	void setTemplateName(const std::string& name) { setTemplateNameId(NameId(name)); }
	NameId getTemplateName() const { return TemplateName; }
	ControlNode* getTemplateRoot() const { return TemplateRoot.get(); }

	bool isEnabled() const { return Enabled; }
	bool isHovered() const { return Hovered; }
	bool isFocused() const { return Focused; }
	bool isPressed() const { return Pressed; }
	bool isClickPending() const { return ClickPending; }
	bool wantsFocus() const { return WantFocus; }
	void setWantFocus(bool want) { WantFocus = want; }
	void setHoverTrack(bool track) { HoverTrack = track; }
	bool isFocusOnHover() const { return FocusOnHover; }
	void setFocusOnHover(bool focus) { FocusOnHover = focus; }
	void setDefaultFocusObject(NameId name) { DefaultFocusObject = name; }
	void setNavLeft(NameId name) { NavLeft = name; }
	void setNavRight(NameId name) { NavRight = name; }
	void setNavUp(NameId name) { NavUp = name; }
	void setNavDown(NameId name) { NavDown = name; }
	// Null when the one remembered has left this control's subtree.
	ControlNode* getFocusedDescendant() const;

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	bool hitTest(const irr::core::vector3df& point) override;
	void setChildrenState(NameId name, StateResolver resolver) override;
	void updateAbsoluteTransform() override;
	void updateAbsoluteTint() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	bool onSceneAttached(CEventSceneAttached* event) override;
	bool onTemplateCollectionChanged(CEventTemplateCollectionChanged* event) override;
	bool onEvent36(CEvent* event) override;
	bool onChildrenStateDone(CEventSceneChildrenStateEnded* event) override;
	// A disabled control passes no key or mouse event to its children.
	bool sendDown(int mode, CEvent* event) override;

	// --- interaction
	virtual void setFocused(bool focused);
	virtual void setEnabled(bool enabled);
	virtual void setHovered(bool hovered);
	virtual void setPressed(bool pressed);
	// False while the "Press" state of an earlier click runs.
	virtual bool click();
	// Copies the template's look into the template root, then, while a scene
	// manager owns the control (the collection is the manager's), binds the
	// parts of the template.
	void applyTemplate();
	virtual void playPressState();
	virtual void refreshHoverState();
	virtual void onPressedChanged();
	virtual void onHoverChanged();
	virtual void refreshFocusState();
	virtual void onEnabledChanged();
	virtual void focusDefaultObject();

	// --- handlers of the event map
	virtual bool onHover(CEventControlHover* event);
	virtual bool onUnhover(CEventControlUnhover* event);
	virtual bool onFocus(CEventControlFocus* event);
	virtual bool onUnfocus(CEventControlUnfocus* event);
	virtual bool onPress(CEventControlPress* event);
	virtual bool onRelease(CEventControlRelease* event);
	virtual bool onActivate(CEventControlActivate* event);
	virtual bool onMouseMove(CEventSystemMouseMove* event);
	virtual bool onMouseDown(CEventSystemMouseLeftDown* event);
	virtual bool onMouseUp(CEventSystemMouseLeftUp* event);
	virtual bool onKeyDown(CEventSystemKeyDown* event);
	virtual bool onKeyUp(CEventSystemKeyUp* event);

protected:
	// Finds the parts of the template a class works with, after each
	// application; a part the template lacks is null.
	virtual void bindTemplateParts() {}
	// Enters the visual state on the children and the template root's.
	void showVisualState(const char* name);
	// Queues an event made from the arguments to this control with mode 3.
	template <class TEvent, class... TArgs>
	void queueToSelf(TArgs&&... args)
	{
		queueEvent(this, ERM_SELF_THEN_UP, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// The same queued to the parent, as a control tells of a change it made.
	template <class TEvent, class... TArgs>
	void queueToParent(TArgs&&... args)
	{
		queueEventToParent(ERM_SELF_THEN_UP, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}

private:
	// The template root, made on first use.
	ControlNode* ensureTemplateRoot();

	NameId DefaultFocusObject;
	NameId NavLeft;
	NameId NavRight;
	NameId NavDown;
	NameId NavUp;
	NameId TemplateName;
	CSmartPointer<ControlNode> TemplateRoot;
	// not counted; used only after a search of the subtree has found the same
	// pointer, so one that was removed and destroyed meanwhile is never reached
	ControlNode* FocusedDescendant = nullptr;
	bool WantFocus = true;
	bool Focused = false;
	bool Enabled = true;
	bool HoverTrack = true;
	bool Hovered = false;
	bool FocusOnHover = false;
	bool Pressed = false;
	bool ClickPending = false;
};

// True when a is on b's parent chain (b itself excluded).
bool isAncestorOf(const BaseNode* a, const BaseNode* b);

// The node as a control when it is one, else null (null in, null out).
inline ControlNode* asControlNode(BaseNode* node) { return nodeCast<ControlNode>(node); }

} // namespace korvix
