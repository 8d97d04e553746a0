/*
 * Checks the lines and the fill that a grid node draws, by rendering frames into a recording
 * backend and reading the draws back. The fixture places a grid in a scene and finds the draw made
 * of lines; the parameterised cases compare its points with lists worked out by hand. Further
 * tests change colours, tint, bounds and cell size between frames, since the node keeps its lines
 * from draw to draw and must notice what has changed. The last one takes the settings through
 * saving, loading and cloning.
 */
#include "engine/core/MathHelpers.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "game/actors/GSelectGridNode.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::ContentId;
using korvix::test::CRecordingBatchBackend;
using irr::core::vector2df;
using irr::core::vector3df;
using irr::video::SColor;

const SColor Lines(255, 255, 255, 255);
const SColor Background(128, 30, 136, 200);

// The vertices are resolved through the indices, so the points come in the order in which they are
// drawn.
std::vector<vector2df> pointsOf(const CRecordingBatchBackend::SDraw& draw)
{
	std::vector<vector2df> points;
	for (const auto& vertex : CRecordingBatchBackend::resolve(draw))
		points.emplace_back(vertex.Pos.X, vertex.Pos.Y);
	return points;
}

class GSelectGridNodeTest : public ::testing::Test
{
protected:
	// The position is not zero, so that points in the node's own coordinates, which start at (0,
	// 0), can be told from screen points. No fill colour is set, and the default one draws
	// nothing, so a test sees lines alone until it sets a fill.
	GSelectGridNode* addGrid(const vector3df& bounds, const vector2df& cell)
	{
		auto* grid = Bed.addToScene<GSelectGridNode>();
		grid->setPosition(vector3df(10.f, 20.f, 0.f));
		grid->setBounds(bounds);
		grid->setCellSize(cell);
		grid->setGridColor(Lines);
		return grid;
	}
	// The result points into the backend's list of the last frame, so it has to be fetched again
	// after each renderFrame(). It is null when no lines were drawn.
	const CRecordingBatchBackend::SDraw* linesDraw() const
	{
		for (const auto& draw : Bed.Backend.Draws)
			if (draw.Type == irr::scene::EPT_LINES)
				return &draw;
		return nullptr;
	}

	korvix::test::CSceneBed Bed;
};

struct SGridCase
{
	const char* What;
	vector3df Bounds;
	vector2df Cell;
	std::vector<vector2df> Points;
};

class GridLinesTest : public GSelectGridNodeTest, public ::testing::WithParamInterface<SGridCase>
{
};

TEST_P(GridLinesTest, VerticalThenHorizontalLinesEveryCell)
{
	const SGridCase& grid = GetParam();
	GSelectGridNode* node = addGrid(grid.Bounds, grid.Cell);
	Bed.renderFrame();
	const auto* draw = linesDraw();
	// No expected points means that no draw is issued at all, not that an empty one is.
	if (grid.Points.empty()) {
		EXPECT_EQ(draw, nullptr);
		return;
	}
	ASSERT_NE(draw, nullptr);
	EXPECT_EQ(draw->PrimitiveCount, grid.Points.size() / 2);
	EXPECT_EQ(pointsOf(*draw), grid.Points);
	ASSERT_EQ(draw->Indices.size(), draw->Vertices.size());
	for (size_t i = 0; i < draw->Indices.size(); ++i)
		EXPECT_EQ(draw->Indices[i], i);
	// The points stay in the node's coordinates and the world transform places them. It must be
	// back at the identity after the draw, or it would carry over to what is drawn next.
	EXPECT_EQ(draw->World, node->getAbsoluteTransform());
	EXPECT_EQ(Bed.Backend.Transforms.back(), korvix::identityMatrix());
}

// Lines stand at 0, one cell, two cells and so on, up to and including the bound, so the line at 0
// is there even for bounds of 0. A cell side of 0 or less gives no step to advance by, and the
// lines of that direction are left out. Tests are named by index because GoogleTest names cannot
// hold the spaces and signs in What.
INSTANTIATE_TEST_SUITE_P(Cases, GridLinesTest,
	::testing::Values(
		// 120 is beyond 100; 80 is not beyond 80: twelve vertices
		SGridCase{"100 x 80 by 40", {100.f, 80.f, 0.f}, {40.f, 40.f},
			{{0, 0}, {0, 80}, {40, 0}, {40, 80}, {80, 0}, {80, 80}, {0, 0}, {100, 0}, {0, 40}, {100, 40}, {0, 80},
				{100, 80}}},
		SGridCase{"0 x 0: two lines of no length", {0.f, 0.f, 0.f}, {40.f, 40.f}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
		SGridCase{"no vertical lines for a width of 0 cells", {50.f, 30.f, 0.f}, {0.f, 20.f},
			{{0, 0}, {50, 0}, {0, 20}, {50, 20}}},
		SGridCase{"no horizontal lines for a negative height of cells", {30.f, 50.f, 0.f}, {20.f, -5.f},
			{{0, 0}, {0, 50}, {20, 0}, {20, 50}}},
		SGridCase{"no lines at all", {30.f, 50.f, 0.f}, {0.f, 0.f}, {}}),
	[](const ::testing::TestParamInfo<SGridCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(GSelectGridNodeTest, TheFillIsTintedAndTheLinesKeepTheirColour)
{
	GSelectGridNode* grid = addGrid({100.f, 80.f, 0.f}, {40.f, 40.f});
	grid->setFillColor(Background);
	grid->setTintColor(SColor(255, 128, 255, 255));
	Bed.renderFrame();
	// The fill has to come first so that the lines lie on top of it.
	ASSERT_EQ(Bed.Backend.Draws.size(), 2u);
	const auto& fill = Bed.Backend.Draws[0];
	EXPECT_EQ(fill.Type, irr::scene::EPT_TRIANGLE_FAN);
	EXPECT_EQ(fill.PrimitiveCount, 2u);
	EXPECT_EQ(pointsOf(fill), (std::vector<vector2df>{{0, 0}, {100, 0}, {100, 80}, {0, 80}}));
	// The tint's red of 128 takes the fill's red from 128 to about 64; the other channels are
	// multiplied by full 255 and stay.
	EXPECT_EQ(fill.Vertices[0].Color, korvix::modulateColor(Background, SColor(255, 128, 255, 255)));
	EXPECT_EQ(fill.World, grid->getAbsoluteTransform());
	const auto* lines = linesDraw();
	ASSERT_NE(lines, nullptr);
	for (const auto& vertex : lines->Vertices)
		EXPECT_EQ(vertex.Color, Lines);
	// a new line colour reaches the kept lines
	grid->setGridColor(SColor(200, 1, 2, 3));
	Bed.renderFrame();
	ASSERT_NE(linesDraw(), nullptr);
	EXPECT_EQ(linesDraw()->Vertices[0].Color, SColor(200, 1, 2, 3));
}

TEST_F(GSelectGridNodeTest, ColoursOfAlphaZeroDrawNeitherPart)
{
	GSelectGridNode* grid = addGrid({100.f, 80.f, 0.f}, {40.f, 40.f});
	grid->setGridColor(SColor(0, 255, 255, 255));
	Bed.renderFrame();
	EXPECT_TRUE(Bed.Backend.Draws.empty());
	grid->setGridColor(Lines);
	// Lines are not tinted, yet a tint of alpha 0 must hide them together with the fill.
	grid->setTintColor(SColor(0, 255, 255, 255));
	grid->setFillColor(Background);
	auto* child = grid->addNewChild<GSelectGridNode>();
	// The child gets an opaque line colour of its own, so that it is the inherited tint that keeps
	// it from drawing.
	child->setGridColor(Lines);
	Bed.renderFrame();
	// the child's tint takes the parent's alpha 0 as well
	EXPECT_TRUE(Bed.Backend.Draws.empty());
}

TEST_F(GSelectGridNodeTest, LinesFollowNewBoundsAndCellSizesBeforeTheNextDraw)
{
	GSelectGridNode* grid = addGrid({100.f, 80.f, 0.f}, {40.f, 40.f});
	Bed.renderFrame();
	ASSERT_EQ(linesDraw()->Vertices.size(), 12u);
	// as an animation sets it: stored as it is, nothing marked dirty
	grid->setPropertyByName("Bounds", korvix::makePropertyData(vector3df(200.f, 80.f, 0.f)).get());
	// The node must find the new bounds by itself when it draws. Lines now stand at 0, 40 and on
	// to 200 across, six of them, and three down: nine lines, 18 vertices.
	Bed.renderFrame();
	ASSERT_NE(linesDraw(), nullptr);
	EXPECT_EQ(linesDraw()->Vertices.size(), 18u);
	EXPECT_EQ(linesDraw()->Vertices.back().Pos.X, 200.f);
	// Lines at 0, 100 and 200 across and at 0 and 80 down make five lines, 10 vertices.
	grid->setCellSize(vector2df(100.f, 80.f));
	Bed.renderFrame();
	EXPECT_EQ(linesDraw()->Vertices.size(), 10u);
	// Bounds smaller than one cell leave just the two lines at 0.
	grid->setBounds(vector3df(10.f, 10.f, 0.f));
	Bed.renderFrame();
	EXPECT_EQ(linesDraw()->Vertices.size(), 4u);
}

TEST_F(GSelectGridNodeTest, TinyCellsAreCutAtWhatSixteenBitIndicesReachAndLoggedOnce)
{
	// 1000 / 0.001 asks for about a million lines each way, while a 16-bit index can tell at most
	// 65536 vertices apart.
	GSelectGridNode* grid = addGrid({1000.f, 1000.f, 0.f}, {0.001f, 0.001f});
	korvix::test::CScopedLogCapture log;
	grid->rebuildLines();
	EXPECT_EQ(grid->getLines().getVertexCount(), GFlatShapeBuffer::MaxVertices);
	// The second rebuild is cut in the same way but must not log again, or a grid that is rebuilt
	// often would flood the log.
	grid->rebuildLines();
	int warnings = 0;
	for (const auto& line : log.sink().Lines)
		warnings += line.Text.find("16-bit indices") != std::string::npos;
	EXPECT_EQ(warnings, 1);
	Bed.renderFrame();
	ASSERT_NE(linesDraw(), nullptr);
	EXPECT_EQ(linesDraw()->PrimitiveCount, GFlatShapeBuffer::MaxVertices / 2);
}

TEST_F(GSelectGridNodeTest, SceneFileRowsRoundTripAndClonesKeepThem)
{
	auto grid = CSmartPointer<GSelectGridNode>::adopt(new GSelectGridNode(ContentId()));
	auto rows = CSmartPointer<korvix::CPropertyContainer>::adopt(new korvix::CPropertyContainer(nullptr));
	grid->saveProperties(*rows);
	// Settings at their defaults write no row, so the single row counted after the next save is
	// the changed cell size.
	EXPECT_EQ(rows->getCount(), 0);
	// a size of 0, 0 is written, or it would load back as the default
	grid->setCellSize(vector2df(0.f, 0.f));
	grid->saveProperties(*rows);
	ASSERT_EQ(rows->getCount(), 1);
	auto zero = CSmartPointer<GSelectGridNode>::adopt(new GSelectGridNode(ContentId()));
	zero->loadProperties(*rows);
	EXPECT_EQ(zero->getCellSize(), vector2df(0.f, 0.f));

	grid->setGridColor(Lines);
	grid->setFillColor(Background);
	grid->setCellSize(vector2df(16.f, 24.f));
	const std::string saved = korvix::test::saveToBytes(*grid);
	auto loaded = CSmartPointer<GSelectGridNode>::adopt(new GSelectGridNode(ContentId()));
	// FF FE is the byte order mark of little-endian UTF-16, put in front so that the reader can
	// tell the encoding of the saved bytes.
	auto reader = korvix::test::readerAtFirstElement("\xFF\xFE" + saved);
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getGridColor(), Lines);
	EXPECT_EQ(loaded->getFillColor(), Background);
	EXPECT_EQ(loaded->getCellSize(), vector2df(16.f, 24.f));
	// Saving the loaded node again must give the same bytes, which also covers settings that are
	// not compared one by one.
	EXPECT_EQ(korvix::test::saveToBytes(*loaded), saved);

	auto copy = CSmartPointer<BaseNode>::adopt(grid->clone(nullptr, nullptr));
	auto* gridCopy = korvix::nodeCast<GSelectGridNode>(copy.get());
	ASSERT_NE(gridCopy, nullptr);
	EXPECT_EQ(gridCopy->getGridColor(), Lines);
	EXPECT_EQ(gridCopy->getFillColor(), Background);
	EXPECT_EQ(gridCopy->getCellSize(), vector2df(16.f, 24.f));
	// No frame has been rendered, so the clone must have its lines, in the copied colour, as soon
	// as it is made. at() throws, and so fails the test, if there are none.
	EXPECT_EQ(gridCopy->getLines().getBuffer().Vertices.at(0).Color, Lines);

	// a value of another kind loads as zero
	auto wrong = korvix::test::readerAtFirstElement(R"(<SceneNode Type="GSelectGridNode"><Properties>
		<int Name="CellSize" Value="5"/>
	</Properties></SceneNode>)");
	// This loads over a node that is already set: the int row turns the cell size 16, 24 into
	// zero, while the line colour has no row and stays.
	loaded->load(wrong.get(), nullptr);
	EXPECT_EQ(loaded->getCellSize(), vector2df(0.f, 0.f));
	EXPECT_EQ(loaded->getGridColor(), Lines);
}

} // namespace
} // namespace quellbay
