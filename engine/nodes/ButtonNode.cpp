/*
 * Keeps a button's caption and picture in the node itself and mirrors them into the template's
 * text and image children whenever those are bound. The setters store first and then push, so they
 * work before a template exists; bindTemplateParts looks the children up again and replays both
 * stored values. Two property tables lead to the same setters, and the file table gives a value
 * only for a caption that is not empty or a picture that is not null.
 */
#include "engine/nodes/ButtonNode.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/scene/SceneManager.h"

namespace korvix {

namespace {

ButtonNode& asButton(BaseNode& node) { return static_cast<ButtonNode&>(node); }
const ButtonNode& asButton(const BaseNode& node) { return static_cast<const ButtonNode&>(node); }

// The texture of an atlasTexture value; null for any other kind or none.
AtlasTexture* atlasTextureOf(const IPropertyData* value)
{
	// dynamic_cast gives null both for a null value and for another kind, so setting Image from
	// either clears the picture.
	const auto* typed = dynamic_cast<const CPropertyDataAtlasTexture*>(value);
	return typed ? typed->getAtlasTexture() : nullptr;
}

} // namespace

KORVIX_PROPERTY_TABLE(ButtonNode, ControlNode,
	table.push_back({"Text",
		[](BaseNode& node, const IPropertyData* value) { asButton(node).setText(propertyToStringW(value)); },
		[](const BaseNode& node) { return makePropertyData(asButton(node).getText()); }});
	table.push_back({"Image",
		[](BaseNode& node, const IPropertyData* value) { asButton(node).setImage(atlasTextureOf(value)); },
		[](const BaseNode& node) { return makeAtlasTexturePropertyData(asButton(node).getImage()); }}))

KORVIX_PROPERTY_FILE_TABLE(ButtonNode, ControlNode,
	table.push_back({"Text", [](const BaseNode& node) { return valueIf(!asButton(node).Text.empty(), asButton(node).Text); },
		[](BaseNode& node, const IPropertyData* value) { asButton(node).setText(propertyToStringW(value)); }});
	table.push_back({"Image",
		[](const BaseNode& node) {
			AtlasTexture* image = asButton(node).Image.get();
			return image ? makeAtlasTexturePropertyData(image) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asButton(node).setImage(atlasTextureOf(value)); }}))

ButtonNode::ButtonNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ControlNode(id, nullptr, owner)
{
	setFocusOnHover(true);
	setText(std::wstring());
	// The base got a null parent and the node joins here instead, once it is fully a ButtonNode;
	// virtual calls made by the base constructor would not reach this class.
	if (parent)
		parent->addChild(this);
}

ButtonNode::~ButtonNode()
{
	Image = nullptr;
	TextChild = nullptr;
	ImageChild = nullptr;
}

AtlasTexture* ButtonNode::getImage() const { return Image.get(); }
TextNode* ButtonNode::getTextChild() const { return TextChild.get(); }
SpriteNode* ButtonNode::getImageChild() const { return ImageChild.get(); }

void ButtonNode::setText(const std::wstring& text)
{
	Text = text;
	if (TextChild)
		TextChild->setText(Text);
}

void ButtonNode::setImage(AtlasTexture* image)
{
	if (Image.get() != image)
		Image = image;
	// Handed on even when the picture is the same, as a newly bound child has not had it yet.
	if (ImageChild)
		ImageChild->setAtlasTexture(Image.get());
}

void ButtonNode::bindTemplateParts()
{
	TextChild = findPart<TextNode>(getTemplateRoot(), "Text");
	ImageChild = findPart<SpriteNode>(getTemplateRoot(), "Image");
	if (TextChild)
		TextChild->setText(Text);
	setImage(Image.get());
}

void ButtonNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const auto* button = nodeCast<ButtonNode>(const_cast<BaseNode*>(source));
	if (!button || button == this)
		return;
	// The local pointer holds its own reference to the picture while it is handed over.
	CSmartPointer<AtlasTexture> image = button->Image;
	setText(button->Text);
	setImage(image.get());
}

} // namespace korvix
