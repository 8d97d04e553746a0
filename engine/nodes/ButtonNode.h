#pragma once

#include "engine/scene/ControlNode.h"

#include <string>

namespace korvix {

class AtlasTexture;
class SpriteNode;
class TextNode;

// The push button: a control with a caption and a picture, shown by its
// template's direct children "Text" (a text node) and "Image" (a sprite).
// Both values are kept while no such child is bound and pushed into the
// children at every template application.
class ButtonNode : public ControlNode
{
	KORVIX_NODE_TYPE(ButtonNode, ENT_BUTTON_NODE, ControlNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit ButtonNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~ButtonNode() override;

	// Stores the caption and always hands it to the text child.
	void setText(const std::wstring& text);
	// The stored caption, not the child's text.
	const std::wstring& getText() const { return Text; }
	// Keeps the picture (null allowed) and always hands it to the image child.
	void setImage(AtlasTexture* image);
	AtlasTexture* getImage() const;
	TextNode* getTextChild() const;
	SpriteNode* getImageChild() const;

	void bindTemplateParts() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	std::wstring Text;
	CSmartPointer<AtlasTexture> Image;
	CSmartPointer<TextNode> TextChild;
	CSmartPointer<SpriteNode> ImageChild;
};

} // namespace korvix
