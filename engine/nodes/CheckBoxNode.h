#pragma once

#include "engine/nodes/ButtonNode.h"

namespace korvix {

// A two-state button: each completed click toggles IsChecked and announces it
// to the parent (event 60); setChecked posts nothing. The checked box shows a
// parallel family of visual states whose names carry "Check", with its own
// fallback chain ending in "NormalCheck".
class CheckBoxNode : public ButtonNode
{
	KORVIX_NODE_TYPE(CheckBoxNode, ENT_CHECK_BOX_NODE, ButtonNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit CheckBoxNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	// The resolver of every state a check box enters.
	static NameId checkBoxStateFallback(NameId missing);
	// The state for the flags, from the check state table.
	static const char* checkStateFor(bool checked, bool enabled, bool focused, bool hovered);
	// The state a change of hover enters, from the hover table.
	static const char* hoverStateFor(bool hovered, bool checked, bool focused);

	// Enters the state for the value again, also when it did not change.
	void setChecked(bool checked);
	bool isChecked() const { return IsChecked; }
	// Enters the state the flags call for.
	virtual void refreshCheckState();

	// Toggles after the control's click; refused while a click is pending.
	bool click() override;
	void bindTemplateParts() override;
	void playPressState() override;
	// A check box never shows the control's "Pressed" states.
	void refreshHoverState() override {}
	void onPressedChanged() override {}
	void onHoverChanged() override;
	void refreshFocusState() override { refreshCheckState(); }

	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	void enterState(const char* name);

	bool IsChecked = false;
};

} // namespace korvix
