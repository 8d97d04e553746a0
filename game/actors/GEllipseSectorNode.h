#pragma once

#include "engine/scene/BaseNode.h"
#include "game/actors/GFlatShapeBuffer.h"
#include "game/app/GameTypeIds.h"

#include <SColor.h>
#include <cstdint>

namespace quellbay {

// A filled sector of the ellipse inscribed in the node's Bounds, from Angle1
// to Angle2 in whole degrees (0 points up, angles grow clockwise), as a fan
// of MaxVerticesCount steps per full turn: a clock face or a time gauge. The
// node's rotation is not applied. Children are never clipped.
class GEllipseSectorNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(GEllipseSectorNode, EGT_ELLIPSE_SECTOR_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr irr::u32 DefaultFillColor = 0xFFFFFFFFu;
	static constexpr int32_t DefaultAngle1 = 0;
	static constexpr int32_t DefaultAngle2 = 360;
	static constexpr int32_t DefaultMaxVerticesCount = 32;

	explicit GEllipseSectorNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	irr::video::SColor getFillColor() const { return FillColor; }
	void setFillColor(irr::video::SColor colour) { FillColor = colour; }
	int32_t getAngle1() const { return Angle1; }
	void setAngle1(int32_t angle) { Angle1 = angle; }
	int32_t getAngle2() const { return Angle2; }
	void setAngle2(int32_t angle) { Angle2 = angle; }
	// Kept as given; a count of 0 or less draws as 1.
	int32_t getMaxVerticesCount() const { return MaxVerticesCount; }
	void setMaxVerticesCount(int32_t count) { MaxVerticesCount = count; }

	// The fan's vertices for the current settings, in screen coordinates: the
	// centre, a point per step from Angle1 while below Angle2, then Angle2.
	// At most what 16-bit indices reach (the rest is cut, logged once).
	void buildVertices();
	const GFlatShapeBuffer& getShape() const { return Shape; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void render(korvix::video::CVideoDevice* device, const irr::core::rectf* clip) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

private:
	void addPoint(double angle, float centreX, float centreY, float radiusX, float radiusY, irr::video::SColor colour);

	irr::video::SColor FillColor{DefaultFillColor};
	int32_t Angle1 = DefaultAngle1;
	int32_t Angle2 = DefaultAngle2;
	int32_t MaxVerticesCount = DefaultMaxVerticesCount;
	GFlatShapeBuffer Shape;
	bool CutLogged = false;
};

} // namespace quellbay
