/*
 * Lets the user type into a text node of the template, keeping a copy of the text and a caret
 * given by line and column. CaretColumn is the index of the character before the caret, so -1 is
 * the start of a line and typing inserts at CaretColumn + 1. A key goes from onKeyDown to editKey
 * or typeCharacter, which change the text node and read Text back from it; then the caret is
 * clamped and moved and the parent is told of the edit. Text set by code goes through setText,
 * which puts the caret back at the start.
 */
#include "engine/nodes/EditNode.h"

#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/TextNode.h"
#include "engine/nodes/WideCharClasses.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/ISceneHost.h"

#include <algorithm>

namespace korvix {

namespace {

EditNode& asEdit(BaseNode& node) { return static_cast<EditNode&>(node); }
const EditNode& asEdit(const BaseNode& node) { return static_cast<const EditNode&>(node); }

// Control characters other than tab and the line breaks (Esc among them) are
// never text.
bool isTypable(wchar_t character)
{
	if (character == L'\t' || character == L'\r' || character == L'\n')
		return true;
	return character >= 32 && character != 127;
}

} // namespace

KORVIX_PROPERTY_TABLE(EditNode, ControlNode,
	table.push_back({"Text", [](BaseNode& node, const IPropertyData* value) { asEdit(node).setText(propertyToStringW(value)); },
		[](const BaseNode& node) { return makePropertyData(asEdit(node).getText()); }});
	table.push_back({"MaxTextLength",
		[](BaseNode& node, const IPropertyData* value) { asEdit(node).setMaxTextLength(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asEdit(node).getMaxTextLength()); }});
	table.push_back({"InputMask",
		[](BaseNode& node, const IPropertyData* value) { asEdit(node).setInputMask(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asEdit(node).getInputMask()); }}))

KORVIX_PROPERTY_FILE_TABLE(EditNode, ControlNode,
	table.push_back({"Text", [](const BaseNode& node) { return valueIf(!asEdit(node).Text.empty(), asEdit(node).Text); },
		[](BaseNode& node, const IPropertyData* value) { asEdit(node).setText(propertyToStringW(value)); }});
	table.push_back({"MaxTextLength",
		[](const BaseNode& node) { return valueIf(asEdit(node).MaxTextLength != -1, asEdit(node).MaxTextLength); },
		[](BaseNode& node, const IPropertyData* value) { asEdit(node).MaxTextLength = propertyToInt(value); }});
	table.push_back({"InputMask",
		[](const BaseNode& node) { return valueIf(!asEdit(node).InputMask.empty(), asEdit(node).InputMask); },
		[](BaseNode& node, const IPropertyData* value) { asEdit(node).setInputMask(propertyToString(value)); }}))

EditNode::EditNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ControlNode(id, nullptr, owner)
{
	setText(std::wstring());
	if (parent)
		parent->addChild(this);
}

EditNode::~EditNode()
{
	Caret = nullptr;
	TextView = nullptr;
}

// --- text, mask and caret

void EditNode::setText(const std::wstring& text)
{
	// Stored first, so it is kept while no text node is bound; neither the mask nor the maximum
	// length is applied here.
	Text = text;
	if (!TextView)
		return;
	TextView->setText(text);
	CaretLine = 0;
	CaretColumn = -1;
	updateCaret();
	ISceneHost* host = findSceneHost();
	TextSetTime = host ? host->getRealTime() : 0;
}

bool EditNode::isInKeyDelay() const
{
	// without a program there is no clock to wait for
	ISceneHost* host = findSceneHost();
	return host && host->getRealTime() - TextSetTime <= KeyDelay;
}

void EditNode::setInputMask(const std::string& mask)
{
	InputMask = mask;
	// An empty mask allows everything, marked by -1, while a mask with no known letter leaves 0
	// and allows nothing. The mask "0A" allows digits and letters.
	if (mask.empty()) {
		MaskBits = -1;
		return;
	}
	MaskBits = 0;
	for (const char letter : mask) {
		switch (letter) {
		case '0': MaskBits |= EIM_DIGITS; break;
		case 'A': case 'a': MaskBits |= EIM_LETTERS; break;
		case 'S': case 's': MaskBits |= EIM_BLANKS; break;
		case 'R': case 'r': MaskBits |= EIM_LINE_BREAKS; break;
		case 'T': case 't': MaskBits |= EIM_TABS; break;
		default: break;
		}
	}
}

bool EditNode::acceptsChar(wchar_t character) const
{
	// Tested first: with all bits set, the checks below would still turn away punctuation.
	if (MaskBits == -1)
		return true;
	if ((character == L'\r' || character == L'\n') && (MaskBits & EIM_LINE_BREAKS))
		return true;
	if (character == L'\t' && (MaskBits & EIM_TABS))
		return true;
	return ((MaskBits & EIM_DIGITS) && isWideDigit(character)) || ((MaskBits & EIM_LETTERS) && isWideAlpha(character)) ||
		((MaskBits & EIM_BLANKS) && isWideBlank(character));
}

int32_t EditNode::lineLength(uint32_t line) const
{
	return TextView ? static_cast<int32_t>(TextView->getLine(line).size()) : 0;
}

void EditNode::clampCaret()
{
	const uint32_t lines = TextView ? TextView->getLineCount() : 0;
	// Handled apart, since lines - 1 on an unsigned zero would wrap round.
	if (lines == 0) {
		CaretLine = 0;
		CaretColumn = -1;
		return;
	}
	CaretLine = std::min(CaretLine, lines - 1);
	// A line of five characters allows -1 to 4; an empty one only -1.
	CaretColumn = std::clamp(CaretColumn, -1, lineLength(CaretLine) - 1);
}

void EditNode::updateCaret()
{
	if (!Caret || !TextView)
		return;
	// At column 2 the caret stands at the right edge of the third character; at -1, at the left
	// edge of the first.
	const irr::core::rectf before = TextView->getCharRectAt(CaretLine, CaretColumn < 0 ? 0 : CaretColumn);
	const float x = CaretColumn < 0 ? before.UpperLeftCorner.X : before.LowerRightCorner.X;
	Caret->setPosition(irr::core::vector3df(x, TextView->getLineTop(CaretLine), 0.f));
}

// --- control

void EditNode::setFocused(bool focused)
{
	ControlNode::setFocused(focused);
	if (Caret)
		Caret->setVisible(isFocused());
}

void EditNode::bindTemplateParts()
{
	TextView = findPart<TextNode>(getTemplateRoot(), "Text");
	Caret = findPart(TextView.get(), "Cursor");
	if (TextView) {
		// typed text is shown as typed, never looked up in the dictionary
		TextView->setTextResolution(false);
		if (Caret)
			Caret->setVisible(isFocused());
	}
	// Fills the new text node with the kept text, after its dictionary lookup is off, and puts the
	// caret at the start.
	setText(Text);
}

void EditNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const EditNode* other = nodeCast<EditNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	setText(other->Text);
	MaxTextLength = other->MaxTextLength;
	setInputMask(other->InputMask);
}

bool EditNode::onMouseDown(CEventSystemMouseLeftDown* event)
{
	CSmartPointer<BaseNode> self(this);
	const bool taken = ControlNode::onMouseDown(event);
	if (!taken || !TextView)
		return taken;
	// The click is mapped back into the text node's own space; a transform without an inverse,
	// such as a zero scale, leaves the caret where it was.
	irr::core::matrix4 inverse;
	if (!TextView->getAbsoluteTransform().getInverse(inverse))
		return taken;
	irr::core::vector3df point(static_cast<float>(event->getX()), static_cast<float>(event->getY()), 0.f);
	inverse.transformVect(point);
	int32_t line = 0;
	int32_t column = -1;
	TextView->getCharIndexAt(irr::core::vector2df(point.X, point.Y), line, column);
	// A negative line must become 0 before the cast, or it would turn into a huge number that
	// clampCaret takes to the last line.
	CaretLine = static_cast<uint32_t>(std::max(line, 0));
	CaretColumn = column;
	clampCaret();
	updateCaret();
	return taken;
}

// --- keys

bool EditNode::editKey(int keyCode, bool& edited)
{
	// Needs a bound text node, which onKeyDown checks. The result says whether the key was used
	// up; edited says whether to treat the text as changed.
	const uint32_t lines = TextView->getLineCount();
	switch (keyCode) {
	case VK_BACK:
		if (CaretLine == 0 && CaretColumn < 0)
			return true;
		if (CaretColumn < 0) {
			// the whole break before the line (CR LF too) goes; the caret stands at the join
			const uint32_t previous = CaretLine - 1;
			// Taken before the deletion, which changes the lines. With "ab" before the break it is
			// 1: the caret ends up after the b, and the break sits at 2.
			const int32_t joinColumn = lineLength(previous) - 1;
			if (TextView->lineEndsInBreak(previous))
				TextView->deleteCharAt(previous, joinColumn + 1);
			else
				TextView->deleteCharAt(CaretLine, -1);
			CaretLine = previous;
			CaretColumn = joinColumn;
		} else {
			TextView->deleteCharAt(CaretLine, CaretColumn);
			--CaretColumn;
		}
		Text = TextView->getText();
		edited = true;
		return true;
	case VK_RETURN:
		// At the limit the key is used up without an edit. The cast keeps the comparison signed.
		if (MaxTextLength != -1 && static_cast<int64_t>(Text.size()) >= MaxTextLength)
			return true;
		if (acceptsChar(L'\n')) {
			TextView->insertCharAt(L'\n', CaretLine, CaretColumn + 1);
			Text = TextView->getText();
			++CaretLine;
			CaretColumn = -1;
			edited = true;
		}
		return true;
	case VK_END: CaretColumn = lineLength(CaretLine) - 1; return true;
	case VK_HOME: CaretColumn = -1; return true;
	case VK_LEFT:
		// from the start of a line to the end of the one before
		if (--CaretColumn < -1) {
			CaretColumn = -1;
			if (CaretLine > 0) {
				--CaretLine;
				CaretColumn = lineLength(CaretLine) - 1;
			}
		}
		return true;
	case VK_RIGHT:
		// In a line of three characters, column 2 becomes 3, so it goes back to 2 and the caret
		// moves to the start of the next line, if there is one.
		if (++CaretColumn >= lineLength(CaretLine)) {
			CaretColumn = lineLength(CaretLine) - 1;
			if (CaretLine + 1 < lines) {
				++CaretLine;
				CaretColumn = -1;
			}
		}
		return true;
	case VK_UP:
	case VK_DOWN:
		// Up on the first line and Down on the last are not taken, so the base control gets the
		// key.
		if (keyCode == VK_UP ? CaretLine == 0 : CaretLine + 1 >= lines)
			return false;
		CaretLine = keyCode == VK_UP ? CaretLine - 1 : CaretLine + 1;
		CaretColumn = std::min(CaretColumn, lineLength(CaretLine) - 1);
		return true;
	case VK_DELETE:
		TextView->deleteCharAt(CaretLine, CaretColumn + 1);
		Text = TextView->getText();
		edited = true;
		return true;
	default: return false;
	}
}

bool EditNode::typeCharacter(wchar_t character, bool& edited)
{
	// A refused character is not taken and goes on to the base control, whereas one past the limit
	// below is swallowed.
	if (character == 0 || !isTypable(character) || !acceptsChar(character))
		return false;
	if (MaxTextLength != -1 && static_cast<int64_t>(Text.size()) >= MaxTextLength)
		return true;
	TextView->insertCharAt(character, CaretLine, CaretColumn + 1);
	Text = TextView->getText();
	++CaretColumn;
	edited = true;
	return true;
}

bool EditNode::onKeyDown(CEventSystemKeyDown* event)
{
	if (!TextView || isInKeyDelay())
		return true;
	CSmartPointer<BaseNode> self(this);
	const uint32_t line = CaretLine;
	const int32_t column = CaretColumn;
	bool edited = false;
	const int key = event->getKeyCode();
	// VK_END to VK_DOWN are consecutive codes: End, Home and the four arrows.
	const bool isEditKey = key == VK_BACK || key == VK_RETURN || (key >= VK_END && key <= VK_DOWN) ||
		key == VK_DELETE;
	const bool taken = isEditKey ? editKey(key, edited) : typeCharacter(event->getCharacter(), edited);
	if (!taken)
		return ControlNode::onKeyDown(event);
	// An edit can change the lines, so the caret may point past an end until clamped.
	if (edited)
		clampCaret();
	if (edited || line != CaretLine || column != CaretColumn)
		updateCaret();
	if (edited)
		queueToParent<CEventValueChanged>(this);
	return true;
}

// --- save and load

} // namespace korvix
