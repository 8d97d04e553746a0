#pragma once

#include "engine/scene/ControlNode.h"

#include <string>

namespace korvix {

class TextNode;

// The text entry box: edits a wide Text shown by its template's "Text" text
// node, with the caret node "Cursor" (a child of that text node) at the
// insertion point. While focused it takes the keys: typed characters pass an
// input mask and a maximum length, Enter breaks the line, and every edit is
// announced to the parent with event 60. The caret stands after the
// character of its line and column; column -1 is before the line's first.
class EditNode : public ControlNode
{
	KORVIX_NODE_TYPE(EditNode, ENT_EDIT_NODE, ControlNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	// Mask bits of the input mask's letters.
	enum EInputMaskBit
	{
		EIM_DIGITS = 1,
		EIM_LETTERS = 2,
		EIM_BLANKS = 4,
		EIM_LINE_BREAKS = 16,
		EIM_TABS = 32
	};
	static constexpr uint32_t DefaultKeyDelayMs = 100;

	explicit EditNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~EditNode() override;

	// Neither the mask nor the length applies; with a text node the caret goes
	// to the start and keys wait for the key delay. Posts nothing.
	void setText(const std::wstring& text);
	const std::wstring& getText() const { return Text; }
	// -1: no limit; a shorter limit does not cut the Text.
	void setMaxTextLength(int32_t length) { MaxTextLength = length; }
	int32_t getMaxTextLength() const { return MaxTextLength; }
	// "0" digits, "A" letters, "S" blanks, "R" line breaks, "T" tabs; empty:
	// any character.
	void setInputMask(const std::string& mask);
	const std::string& getInputMask() const { return InputMask; }
	int32_t getMaskBits() const { return MaskBits; }
	bool acceptsChar(wchar_t character) const;

	uint32_t getCaretLine() const { return CaretLine; }
	int32_t getCaretColumn() const { return CaretColumn; }
	TextNode* getTextNode() const { return TextView.get(); }
	BaseNode* getCaretNode() const { return Caret.get(); }
	// Places the caret node at the caret.
	void updateCaret();

	// --- ControlNode
	void setFocused(bool focused) override;
	void bindTemplateParts() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	bool onMouseDown(CEventSystemMouseLeftDown* event) override;
	bool onKeyDown(CEventSystemKeyDown* event) override;

private:
	bool isInKeyDelay() const;
	int32_t lineLength(uint32_t line) const;
	// Keeps the caret on a line and column of the laid-out text.
	void clampCaret();
	// The edit keys; false for a key that is not one of them.
	bool editKey(int keyCode, bool& edited);
	bool typeCharacter(wchar_t character, bool& edited);

	CSmartPointer<TextNode> TextView;
	CSmartPointer<BaseNode> Caret;
	uint32_t CaretLine = 0;
	int32_t CaretColumn = -1;
	uint32_t TextSetTime = 0;
	std::wstring Text;
	int32_t MaxTextLength = -1;
	std::string InputMask;
	int32_t MaskBits = -1;
	uint32_t KeyDelay = DefaultKeyDelayMs;
};

} // namespace korvix
