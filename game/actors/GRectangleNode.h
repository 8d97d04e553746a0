#pragma once

#include "engine/scene/BaseNode.h"
#include "game/actors/GFlatShapeBuffer.h"
#include "game/app/GameTypeIds.h"

#include <SColor.h>

namespace quellbay {

// A filled box over the node's Bounds with a one-pixel border, each drawn
// only while its colour's alpha is not 0. Children are never clipped.
class GRectangleNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(GRectangleNode, EGT_RECTANGLE_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit GRectangleNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	irr::video::SColor getBorderColor() const { return BorderColor; }
	void setBorderColor(irr::video::SColor colour) { BorderColor = colour; }
	irr::video::SColor getFillColor() const { return FillColor; }
	void setFillColor(irr::video::SColor colour) { FillColor = colour; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	// In the node's own coordinates: the fill from (1, 1) to (W, H), then the
	// border's four lines.
	void render(korvix::video::CVideoDevice* device, const irr::core::rectf* clip) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

private:
	irr::video::SColor BorderColor{0};
	irr::video::SColor FillColor{0};
	GFlatShapeBuffer Shape;
};

} // namespace quellbay
