/*
 * Adds an on/off value to the button and picks the visual state that matches it. Clicks,
 * setChecked, template binding and focus changes end in refreshCheckState, which looks four flags
 * up in one table; hover changes use a second table with extra states for the pointer leaving.
 * Both paths go through enterState, so a state the template lacks is replaced by way of the check
 * box's own fallbacks before the control's.
 */
#include "engine/nodes/CheckBoxNode.h"

#include "engine/nodes/NodeProperties.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"

#include <map>

namespace korvix {

namespace {

CheckBoxNode& asCheckBox(BaseNode& node) { return static_cast<CheckBoxNode&>(node); }
const CheckBoxNode& asCheckBox(const BaseNode& node) { return static_cast<const CheckBoxNode&>(node); }

// What a row asks of a flag.
enum ECondition
{
	No,
	Yes,
	Either
};

// Either accepts both values; otherwise the flag must equal the condition: No with a false flag
// compares false to false and is met.
bool meets(ECondition condition, bool flag) { return condition == Either || (condition == Yes) == flag; }

struct SCheckStateRow
{
	ECondition Checked, Enabled, Focused, Hovered;
	const char* State;
};

// The first row that the flags meet gives the state.
const SCheckStateRow CheckStateTable[] = {
	{Yes, Yes, Yes, Yes, "FocusCheckHover"},
	{Yes, Yes, Yes, No, "FocusCheck"},
	{Yes, Yes, No, Yes, "NormalCheckHover"},
	{Yes, Yes, No, No, "NormalCheck"},
	{Yes, No, Yes, Either, "FocusCheckDisable"},
	{Yes, No, No, Either, "NormalCheckDisable"},
	{No, Yes, Yes, Yes, "FocusHover"},
	{No, Yes, Yes, No, "Focus"},
	{No, Yes, No, Yes, "NormalHover"},
	{No, Yes, No, No, "Normal"},
	{No, No, Yes, Either, "FocusDisable"},
	{No, No, No, Either, "NormalDisable"},
};

// Has no enabled column, since onHoverChanged looks a state up only for an enabled box.
struct SHoverStateRow
{
	ECondition Hovered, Checked, Focused;
	const char* State;
};

const SHoverStateRow HoverStateTable[] = {
	{Yes, Yes, Yes, "FocusCheckHover"},
	{Yes, Yes, No, "NormalCheckHover"},
	{Yes, No, Yes, "FocusHover"},
	{Yes, No, No, "NormalHover"},
	{No, Yes, Yes, "FocusCheckKillHover"},
	{No, Yes, No, "NormalCheckKillHover"},
	{No, No, Yes, "FocusKillHover"},
	{No, No, No, "NormalKillHover"},
};

// A missing checked state and the one tried instead; "NormalCheck" ends every
// chain. Other states fall back as any control's do.
const std::pair<const char*, const char*> CheckFallbackTable[] = {
	{"FocusCheck", "NormalCheck"},
	{"NormalCheckDisable", "NormalCheck"},
	{"FocusCheckDisable", "FocusCheck"},
	{"NormalCheckHover", "NormalCheck"},
	{"NormalCheckKillHover", "NormalCheck"},
	{"FocusCheckHover", "NormalCheckHover"},
	{"FocusCheckKillHover", "FocusCheck"},
};

} // namespace

KORVIX_PROPERTY_TABLE(CheckBoxNode, ButtonNode,
	table.push_back({"IsChecked",
		[](BaseNode& node, const IPropertyData* value) { asCheckBox(node).setChecked(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asCheckBox(node).isChecked()); }}))

KORVIX_PROPERTY_FILE_TABLE(CheckBoxNode, ButtonNode,
	table.push_back({"IsChecked", [](const BaseNode& node) { return unlessEqual(asCheckBox(node).IsChecked, false); },
		[](BaseNode& node, const IPropertyData* value) {
			asCheckBox(node).IsChecked = propertyToBool(value);
			asCheckBox(node).refreshCheckState();
		}}))

CheckBoxNode::CheckBoxNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ButtonNode(id, nullptr, owner)
{
	setFocusOnHover(true);
	if (parent)
		parent->addChild(this);
}

// Gives one step of the chain: FocusCheckKillHover leads to FocusCheck, and a second call with
// that leads to NormalCheck. A name without an entry, NormalCheck among them, goes to the
// control's fallback.
NameId CheckBoxNode::checkBoxStateFallback(NameId missing)
{
	static const std::map<NameId, NameId> fallbacks = [] {
		std::map<NameId, NameId> map;
		for (const auto& [from, to] : CheckFallbackTable)
			map.emplace(NameId(from), NameId(to));
		return map;
	}();
	auto found = fallbacks.find(missing);
	return found == fallbacks.end() ? ControlNode::visualStateFallback(missing) : found->second;
}

// The rows cover each of the sixteen flag combinations once: checked, enabled, unfocused and
// hovered gives NormalCheckHover, while a disabled box ignores hover. A new row that overlaps
// another would make their order matter.
const char* CheckBoxNode::checkStateFor(bool checked, bool enabled, bool focused, bool hovered)
{
	for (const SCheckStateRow& row : CheckStateTable) {
		if (meets(row.Checked, checked) && meets(row.Enabled, enabled) && meets(row.Focused, focused) &&
			meets(row.Hovered, hovered))
			return row.State;
	}
	return "Normal";
}

const char* CheckBoxNode::hoverStateFor(bool hovered, bool checked, bool focused)
{
	for (const SHoverStateRow& row : HoverStateTable) {
		if (meets(row.Hovered, hovered) && meets(row.Checked, checked) && meets(row.Focused, focused))
			return row.State;
	}
	return "NormalKillHover";
}

void CheckBoxNode::enterState(const char* name) { setChildrenState(NameId(name), &CheckBoxNode::checkBoxStateFallback); }

void CheckBoxNode::setChecked(bool checked)
{
	IsChecked = checked;
	refreshCheckState();
}

void CheckBoxNode::refreshCheckState() { enterState(checkStateFor(IsChecked, isEnabled(), isFocused(), isHovered())); }

bool CheckBoxNode::click()
{
	// Keeps the box alive to the end of the function even if the base click leads to its release.
	CSmartPointer<BaseNode> self(this);
	if (!ButtonNode::click())
		return false;
	// Toggled only once the base has accepted the click, and before the event is queued, so the
	// parent finds the new value.
	IsChecked = !IsChecked;
	refreshCheckState();
	queueToParent<CEventValueChanged>(this);
	return true;
}

void CheckBoxNode::bindTemplateParts()
{
	ButtonNode::bindTemplateParts();
	// The parts have just been bound, so the state is entered again for them.
	refreshCheckState();
}

void CheckBoxNode::playPressState() { enterState("Press"); }

void CheckBoxNode::onHoverChanged()
{
	// A disabled box keeps its disabled state, which does not depend on hover.
	if (isEnabled())
		enterState(hoverStateFor(isHovered(), IsChecked, isFocused()));
}

void CheckBoxNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ButtonNode::copyFrom(source, owner);
	const auto* box = nodeCast<CheckBoxNode>(const_cast<BaseNode*>(source));
	if (box && box != this)
		IsChecked = box->IsChecked;
}

} // namespace korvix
