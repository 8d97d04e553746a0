/*
 * Keeps a box's texts apart from the nodes that show them, so that they can be set before or after
 * the template is bound. The setters store first and write through only to bound nodes;
 * bindTemplateParts finds the nodes and replays what was stored. Input goes down through sendDown
 * to the buttons, and an activation comes back to onButtonActivated, which stores the result and
 * then closes the box.
 */
#include "engine/nodes/MessageBoxNode.h"

#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TextNode.h"

#include <algorithm>

namespace korvix {

KORVIX_EVENT_MAP(MessageBoxNode, SceneNode,
	map.on(CEventControlActivated::TypeId, &MessageBoxNode::onButtonActivated))

MessageBoxNode::MessageBoxNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: SceneNode(id, nullptr, owner)
{
	// Joined here and not through the base constructor, so the parent gets a box whose members
	// exist.
	if (parent)
		parent->addChild(this);
}

MessageBoxNode::~MessageBoxNode()
{
	TitleNode = nullptr;
	BodyNode = nullptr;
	Buttons.clear();
}

ButtonNode* MessageBoxNode::getButton(uint32_t index) const
{
	return index < Buttons.size() ? Buttons[index].get() : nullptr;
}

TextNode* MessageBoxNode::getTitleNode() const { return TitleNode.get(); }
TextNode* MessageBoxNode::getBodyNode() const { return BodyNode.get(); }

void MessageBoxNode::setTitleText(const std::wstring& title)
{
	Title = title;
	if (TitleNode)
		TitleNode->setText(Title);
}

void MessageBoxNode::setBodyText(const std::wstring& body)
{
	Body = body;
	if (BodyNode)
		BodyNode->setText(Body);
}

void MessageBoxNode::setButtonTexts(const std::vector<std::wstring>& captions)
{
	Captions = captions;
	// The loop runs over a copy, so it stays valid even if Buttons changes during setText. With
	// two captions and three buttons, the third button gets an empty text.
	const std::vector<CSmartPointer<ButtonNode>> buttons = Buttons;
	for (size_t i = 0; i < buttons.size(); ++i)
		buttons[i]->setText(i < Captions.size() ? Captions[i] : std::wstring());
}

void MessageBoxNode::showTexts()
{
	setTitleText(Title);
	setBodyText(Body);
	setButtonTexts(std::vector<std::wstring>(Captions));
}

void MessageBoxNode::bindTemplateParts()
{
	TitleNode = findPart<TextNode>(getTemplateRoot(), "TitleText");
	BodyNode = findPart<TextNode>(getTemplateRoot(), "BodyText");
	// Cleared first, so that binding again does not list a button twice. Child order sets the
	// index that captions and the result share.
	Buttons.clear();
	if (ControlNode* root = getTemplateRoot()) {
		const NameId buttonName("Button");
		for (uint32_t i = 0; i < root->getChildCount(); ++i) {
			BaseNode* child = root->getChild(i);
			auto* button = nodeCast<ButtonNode>(child);
			if (button && child->getName() == buttonName)
				Buttons.emplace_back(button);
		}
	}
	showTexts();
}

bool MessageBoxNode::onButtonActivated(CEventControlActivated* event)
{
	BaseNode* source = event->getControl();
	auto found = std::find_if(Buttons.begin(), Buttons.end(),
		[source](const CSmartPointer<ButtonNode>& button) { return source && button.get() == source; });
	if (found == Buttons.end())
		return false;
	// Holds the box until the return, as closing the scenes may release it. The result is set
	// before the close so that it can be read during it; the second button gives 1.
	CSmartPointer<BaseNode> self(this);
	Result = static_cast<int32_t>(found - Buttons.begin());
	closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	return true;
}

bool MessageBoxNode::sendDown(int mode, CEvent* event)
{
	if (ControlNode::sendDown(mode, event))
		return true;
	// the buttons are not children: only input reaches them this way, so that
	// the hover and focus a button takes are not undone by its own rise
	if (!event || !isEnabled() || !event->isKindOf(CEventSystemInput::TypeId))
		return false;
	CSmartPointer<BaseNode> self(this);
	const std::vector<CSmartPointer<ButtonNode>> buttons = Buttons;
	for (const auto& button : buttons) {
		// The first button that handles the event ends the walk.
		if ((button->getCategoryMask() & event->getCategory()) && button->route(mode, event))
			return true;
	}
	return false;
}

} // namespace korvix
