#pragma once

#include "engine/scene/ITemplateScene.h"
#include "engine/scene/SceneNode.h"

#include <string>
#include <vector>

namespace korvix {

class ButtonNode;
class TextNode;

// A small scene opened over another one from a template (only the scene
// manager makes it): a title, a body and a row of buttons, bound from the
// template root's direct children "TitleText", "BodyText" and every "Button".
// Pressing a button closes the box; the scene below then receives event 40
// with the button's position, or -1 when the box was closed otherwise.
class MessageBoxNode : public SceneNode, public ITemplateScene
{
	KORVIX_NODE_TYPE(MessageBoxNode, ENT_MESSAGE_BOX_NODE, SceneNode)
	KORVIX_DECLARE_EVENT_MAP()
public:
	// The result of a box that no button closed.
	static constexpr int32_t NoButton = -1;

	explicit MessageBoxNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~MessageBoxNode() override;

	void setTitleText(const std::wstring& title) override;
	void setBodyText(const std::wstring& body) override;
	// Caption i goes to button i; buttons beyond the captions get none.
	void setButtonTexts(const std::vector<std::wstring>& captions) override;
	const std::wstring& getTitleText() const { return Title; }
	const std::wstring& getBodyText() const { return Body; }
	const std::vector<std::wstring>& getButtonTexts() const { return Captions; }
	int32_t getResult() const override { return Result; }
	uint32_t getButtonCount() const { return static_cast<uint32_t>(Buttons.size()); }
	// Lent; null past the bound buttons.
	ButtonNode* getButton(uint32_t index) const;
	TextNode* getTitleNode() const;
	TextNode* getBodyNode() const;

	void bindTemplateParts() override;
	// 59 from one of the bound buttons: its position becomes the result and the
	// box closes.
	virtual bool onButtonActivated(CEventControlActivated* event);
	// The box's children, then (while enabled, and only key and mouse events)
	// the bound buttons in order, which live in the template.
	bool sendDown(int mode, CEvent* event) override;

private:
	void showTexts();

	int32_t Result = NoButton;
	std::wstring Title;
	std::wstring Body;
	std::vector<std::wstring> Captions;
	CSmartPointer<TextNode> TitleNode;
	CSmartPointer<TextNode> BodyNode;
	std::vector<CSmartPointer<ButtonNode>> Buttons;
};

} // namespace korvix
