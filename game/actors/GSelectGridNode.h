#pragma once

#include "engine/scene/BaseNode.h"
#include "game/actors/GFlatShapeBuffer.h"
#include "game/app/GameTypeIds.h"

#include <SColor.h>
#include <vector2d.h>

namespace quellbay {

// The placement grid: lines every CellSize over the node's Bounds, in
// GridColor whatever the tint, on an optional FillColor background. The lines
// are kept in the node's own coordinates and made again before a draw when
// Bounds or CellSize changed. Children are never clipped.
class GSelectGridNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(GSelectGridNode, EGT_SELECT_GRID_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static const irr::core::vector2df DefaultCellSize;

	explicit GSelectGridNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	irr::video::SColor getGridColor() const { return GridColor; }
	void setGridColor(irr::video::SColor colour);
	irr::video::SColor getFillColor() const { return FillColor; }
	void setFillColor(irr::video::SColor colour) { FillColor = colour; }
	const irr::core::vector2df& getCellSize() const { return CellSize; }
	void setCellSize(const irr::core::vector2df& size) { CellSize = size; }

	// Two vertices per line: vertical lines at x = 0, CellSize.X, ... up to
	// the width, then horizontal ones likewise; none along a CellSize
	// component of 0 or less. At most what 16-bit indices reach (the rest is
	// cut, logged once).
	void rebuildLines();
	// The lines for the current Bounds and CellSize.
	const GFlatShapeBuffer& getLines();

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void render(korvix::video::CVideoDevice* device, const irr::core::rectf* clip) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

private:
	bool areLinesStale() const;
	// False once the lines are full.
	bool addLine(float x0, float y0, float x1, float y1);

	irr::video::SColor GridColor{0};
	irr::video::SColor FillColor{0};
	irr::core::vector2df CellSize = DefaultCellSize;
	GFlatShapeBuffer Lines;
	GFlatShapeBuffer Fill;
	// what the lines were made for
	irr::core::vector3df LinesBounds;
	irr::core::vector2df LinesCellSize;
	bool LinesBuilt = false;
	bool CutLogged = false;
};

} // namespace quellbay
