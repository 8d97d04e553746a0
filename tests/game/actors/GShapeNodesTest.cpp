/*
 * Checks the shapes drawn by an ellipse sector and a rectangle, from the vertices they build to
 * the draws that reach a recording backend. Each geometry has a table of cases: a test sets up a
 * node from a case, renders one frame and compares primitive types, points, colours and
 * transforms. The sector is drawn in screen coordinates at the identity, the rectangle in its own
 * coordinates under its world transform, so their expected points are worked out differently. The
 * tests after the tables cover what the two share: tint, saving, loading, cloning and creation by
 * name.
 */
#include "engine/core/MathHelpers.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/CNodeFactory.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GRectangleNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/SceneFileFixtures.h"

#include <climits>
#include <cmath>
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

// This serves for the cosine too, since the cosine of d is the sine of d + 90.
float sine(int degrees) { return static_cast<float>(std::sin(degrees * std::acos(-1.0) / 180.0)); }

// The fan's points as the draw lists them, by index.
std::vector<vector2df> pointsOf(const CRecordingBatchBackend::SDraw& draw)
{
	std::vector<vector2df> points;
	for (const auto& vertex : CRecordingBatchBackend::resolve(draw))
		points.emplace_back(vertex.Pos.X, vertex.Pos.Y);
	return points;
}

// Indices that simply count up mean that no vertex is shared: a corner where two border lines meet
// is stored twice.
void expectSequentialIndices(const CRecordingBatchBackend::SDraw& draw)
{
	ASSERT_EQ(draw.Indices.size(), draw.Vertices.size());
	for (size_t i = 0; i < draw.Indices.size(); ++i)
		ASSERT_EQ(draw.Indices[i], i);
}

class ShapeNodesTest : public ::testing::Test
{
protected:
	// The backend's list of draws holds the last frame alone, so a test can count them anew after
	// each renderFrame().
	korvix::test::CSceneBed Bed;
};

// --- the sector

// A sector over Bounds 100 x 80 at (10, 20): centre (60, 60), radii 50 and 40.
struct SSectorCase
{
	const char* What;
	// MaxVerticesCount is the number of steps in a full turn, not in the sector: one step is 360 /
	// MaxVerticesCount degrees. A part turn takes the steps that fall below Angle2 and then ends
	// on Angle2 itself.
	int32_t Angle1, Angle2, MaxVerticesCount;
	// the whole degrees of the points after the centre; empty: nothing drawn
	std::vector<int> Degrees;
};

class SectorShapeTest : public ShapeNodesTest, public ::testing::WithParamInterface<SSectorCase>
{
};

TEST_P(SectorShapeTest, AFanFromTheCentreThroughEachStep)
{
	const SSectorCase& sector = GetParam();
	auto* node = Bed.addToScene<GEllipseSectorNode>();
	node->setPosition(vector3df(10.f, 20.f, 0.f));
	node->setBounds(vector3df(100.f, 80.f, 0.f));
	node->setFillColor(SColor(200, 10, 20, 30));
	node->setAngle1(sector.Angle1);
	node->setAngle2(sector.Angle2);
	node->setMaxVerticesCount(sector.MaxVerticesCount);
	Bed.renderFrame();
	// An Angle2 that is not above Angle1 gives no sector, and then no draw may be issued.
	if (sector.Degrees.empty()) {
		EXPECT_TRUE(Bed.Backend.Draws.empty());
		return;
	}
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	const auto& draw = Bed.Backend.Draws[0];
	EXPECT_EQ(draw.Type, irr::scene::EPT_TRIANGLE_FAN);
	// A fan of n vertices has n - 2 triangles. The centre and the listed points make size + 1
	// vertices, hence size - 1 triangles.
	EXPECT_EQ(draw.PrimitiveCount, sector.Degrees.size() - 1);
	// The opacity travels in the vertex colours, so the material has to blend by vertex alpha,
	// with no lighting or texture to alter the colour.
	EXPECT_EQ(draw.Material.MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_FALSE(draw.Material.Lighting);
	EXPECT_EQ(draw.Material.getTexture(0), nullptr);
	// in screen coordinates: drawn at the identity
	EXPECT_EQ(draw.World, korvix::identityMatrix());
	expectSequentialIndices(draw);
	const std::vector<vector2df> points = pointsOf(draw);
	ASSERT_EQ(points.size(), sector.Degrees.size() + 1);
	EXPECT_FLOAT_EQ(points[0].X, 60.f);
	EXPECT_FLOAT_EQ(points[0].Y, 60.f);
	for (size_t i = 0; i < sector.Degrees.size(); ++i) {
		SCOPED_TRACE(i);
		const int d = sector.Degrees[i];
		// Angle 0 points up and angles grow clockwise, so x takes the sine and y the negated
		// cosine. 90 gives (110, 60), the rightmost point, and 180 gives (60, 100), the lowest.
		EXPECT_NEAR(points[i + 1].X, 60.f + 50.f * sine(d), 0.001f);
		EXPECT_NEAR(points[i + 1].Y, 60.f - 40.f * sine((d + 90) % 360), 0.001f);
	}
	for (const auto& vertex : draw.Vertices)
		EXPECT_EQ(vertex.Color, SColor(200, 10, 20, 30));
}

// The remainder brings the closing 360 back to 0: everyStep(0, 60, 7) gives 0, 60, 120, 180, 240,
// 300, 0.
std::vector<int> everyStep(int first, int step, int count)
{
	std::vector<int> degrees;
	for (int i = 0; i < count; ++i)
		degrees.push_back((first + i * step) % 360);
	return degrees;
}

// Each angle is cut to whole degrees after the multiplication, so the loss does not add up: the
// last step is 348, from 348.75, and not 31 * 11 = 341. The closing 0 makes 33 points, which with
// the centre are the 34 vertices of the default circle.
std::vector<int> fullCircleOf32()
{
	std::vector<int> degrees;
	for (int i = 0; i < 32; ++i)
		degrees.push_back(static_cast<int>(i * 11.25));
	degrees.push_back(0);
	return degrees;
}

// 350 to 380 in steps of 10 passes 360 and goes on from 0, so angles are brought into one turn
// after stepping, not before. A count of 0 or less acts as one step of 360: both points fall on 0
// degrees, and the single triangle without area is still drawn. Tests are named by index because
// GoogleTest names cannot hold the spaces and signs in What.
INSTANTIATE_TEST_SUITE_P(Cases, SectorShapeTest,
	::testing::Values(SSectorCase{"defaults: 34 vertices, 32 triangles", 0, 360, 32, fullCircleOf32()},
		SSectorCase{"the lower right quarter", 90, 180, 4, {90, 180}},
		SSectorCase{"Angle2 equal to Angle1", 45, 45, 32, {}},
		SSectorCase{"Angle2 below Angle1", 90, 10, 32, {}},
		// 11.25 is cut to 11, 22.5 to 22
		SSectorCase{"truncated steps", 0, 30, 32, {0, 11, 22, 30}},
		SSectorCase{"negative angles wrap", -90, 0, 4, {270, 0}},
		SSectorCase{"past a turn", 350, 380, 36, {350, 0, 10, 20}},
		SSectorCase{"a count of 0 draws as 1", 0, 360, 0, {0, 0}},
		SSectorCase{"a negative count draws as 1", 0, 360, -5, {0, 0}},
		SSectorCase{"a count of 1 on a part turn", 0, 90, 1, {0, 90}},
		SSectorCase{"six steps", 0, 360, 6, everyStep(0, 60, 7)}),
	[](const ::testing::TestParamInfo<SSectorCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ShapeNodesTest, TheSectorScalesItsRadiiAndIgnoresItsRotation)
{
	auto* parent = Bed.addToScene<BaseNode>();
	parent->setScale(vector3df(2.f, 0.5f, 1.f));
	parent->setPosition(vector3df(100.f, 100.f, 0.f));
	auto* node = parent->addNewChild<GEllipseSectorNode>();
	node->setBounds(vector3df(40.f, 40.f, 0.f));
	node->setAngle1(90);
	node->setAngle2(180);
	node->setMaxVerticesCount(4);
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	// Bounds of 40 x 40 have their centre at (20, 20), which the parent's scale and position take
	// to (140, 110). The point at 90 degrees is then (180, 110) and the one at 180 degrees (140,
	// 120).
	std::vector<vector2df> points = pointsOf(Bed.Backend.Draws[0]);
	ASSERT_EQ(points.size(), 3u);
	// radii 40 and 10 from (140, 110)
	EXPECT_NEAR(points[0].X, 140.f, 0.001f);
	EXPECT_NEAR(points[0].Y, 110.f, 0.001f);
	EXPECT_NEAR(points[1].X, 180.f, 0.001f);
	EXPECT_NEAR(points[2].Y, 120.f, 0.001f);

	// turned on its own, it draws where it did unturned
	parent->setScale(vector3df(1.f, 1.f, 1.f));
	// The frame is drawn again without the scale, so that the rotation is all that differs between
	// the two sets of points.
	Bed.renderFrame();
	// The points are copied out here because the next frame replaces the recorded draws.
	const std::vector<vector2df> unturned = pointsOf(Bed.Backend.Draws.at(0));
	node->setRotation(vector3df(0.f, 0.f, 45.f));
	Bed.renderFrame();
	const std::vector<vector2df> turned = pointsOf(Bed.Backend.Draws.at(0));
	ASSERT_EQ(turned.size(), unturned.size());
	for (size_t i = 0; i < turned.size(); ++i) {
		EXPECT_NEAR(turned[i].X, unturned[i].X, 0.001f);
		EXPECT_NEAR(turned[i].Y, unturned[i].Y, 0.001f);
	}
}

TEST_F(ShapeNodesTest, TheSectorsColourIsModulatedByTheTint)
{
	auto* node = Bed.addToScene<GEllipseSectorNode>();
	node->setFillColor(SColor(255, 255, 128, 0));
	node->setTintColor(SColor(128, 255, 255, 255));
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	// The alpha becomes 255 * 128 / 255 = 128, and the white of the tint leaves red, green and
	// blue as they were.
	EXPECT_EQ(Bed.Backend.Draws[0].Vertices[0].Color, SColor(128, 255, 128, 0));
}

TEST_F(ShapeNodesTest, AHugeCountIsCutAtWhatSixteenBitIndicesReachAndLoggedOnce)
{
	auto* node = Bed.addToScene<GEllipseSectorNode>();
	node->setMaxVerticesCount(INT_MAX);
	korvix::test::CScopedLogCapture log;
	// Two builds are needed to show that the second is cut as the first was but logs nothing more.
	for (int frame = 0; frame < 2; ++frame) {
		node->buildVertices();
		EXPECT_EQ(node->getShape().getVertexCount(), GFlatShapeBuffer::MaxVertices);
	}
	int warnings = 0;
	for (const auto& line : log.sink().Lines)
		warnings += line.Text.find("16-bit indices") != std::string::npos;
	EXPECT_EQ(warnings, 1);
	// The limit applies to the built shape; the setting itself keeps the number it was given.
	EXPECT_EQ(node->getMaxVerticesCount(), INT_MAX);
	// angles at both ends of the integers end too
	node->setAngle1(INT_MIN);
	// The span is 4294967295 degrees, more than an int32_t holds, so a difference taken in that
	// type would overflow. Even at 360 degrees a step it asks for about 11.9 million points, so
	// the build has to end at the limit.
	node->setAngle2(INT_MAX);
	node->setMaxVerticesCount(1);
	node->buildVertices();
	EXPECT_EQ(node->getShape().getVertexCount(), GFlatShapeBuffer::MaxVertices);
	// the batch takes the largest fan
	node->setMaxVerticesCount(INT_MAX);
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	EXPECT_EQ(Bed.Backend.Draws[0].PrimitiveCount, GFlatShapeBuffer::MaxVertices - 2);
}

TEST_F(ShapeNodesTest, TheVertexStorageIsKeptFromDrawToDraw)
{
	auto* node = Bed.addToScene<GEllipseSectorNode>();
	node->buildVertices();
	// The default circle, the larger shape, is built first. The half circle then needs 18
	// vertices, the centre and 17 points at 16 steps of 11.25, which fit into the storage already
	// there. An unchanged address shows that a rebuild does not allocate again.
	const auto* storage = node->getShape().getBuffer().Vertices.data();
	node->setAngle2(180);
	node->buildVertices();
	EXPECT_EQ(node->getShape().getBuffer().Vertices.data(), storage);
	EXPECT_EQ(node->getShape().getVertexCount(), 18u);
}

// --- the rectangle

struct SRectangleCase
{
	const char* What;
	SColor Fill, Border;
	vector3df Scale;
	// the draws' kinds, in order
	std::vector<irr::scene::E_PRIMITIVE_TYPE> Types;
	// The x at which the border's first corner starts: 0 or 1, depending on the scale. It is not
	// used when there is no border.
	float BorderLeft;
};

class RectangleShapeTest : public ShapeNodesTest, public ::testing::WithParamInterface<SRectangleCase>
{
};

TEST_P(RectangleShapeTest, FillAndBorderInTheNodesOwnCoordinates)
{
	const SRectangleCase& shape = GetParam();
	auto* node = Bed.addToScene<GRectangleNode>();
	node->setPosition(vector3df(30.f, 40.f, 0.f));
	node->setScale(shape.Scale);
	node->setBounds(vector3df(50.f, 20.f, 0.f));
	node->setFillColor(shape.Fill);
	node->setBorderColor(shape.Border);
	Bed.renderFrame();
	// This count is asserted because the loop below uses the same index for the cases' types and
	// for the recorded draws.
	ASSERT_EQ(Bed.Backend.Draws.size(), shape.Types.size());
	irr::core::matrix4 world = node->getAbsoluteTransform();
	// each draw between its transform and the identity
	ASSERT_EQ(Bed.Backend.Transforms.size(), 2 * shape.Types.size());
	for (size_t i = 0; i < shape.Types.size(); ++i) {
		SCOPED_TRACE(i);
		const auto& draw = Bed.Backend.Draws[i];
		EXPECT_EQ(draw.Type, shape.Types[i]);
		EXPECT_EQ(draw.World, world);
		EXPECT_EQ(Bed.Backend.Transforms[2 * i], world);
		EXPECT_EQ(Bed.Backend.Transforms[2 * i + 1], korvix::identityMatrix());
		expectSequentialIndices(draw);
		const std::vector<vector2df> points = pointsOf(draw);
		if (draw.Type == irr::scene::EPT_TRIANGLE_FAN) {
			EXPECT_EQ(draw.PrimitiveCount, 2u);
			// The fill starts at (1, 1) and not at (0, 0), while its far corner lies on the
			// bounds, so 50 x 20 fills 49 x 19.
			EXPECT_EQ(points, (std::vector<vector2df>{{1.f, 1.f}, {50.f, 1.f}, {50.f, 20.f}, {1.f, 20.f}}));
			EXPECT_EQ(draw.Vertices[0].Color, shape.Fill);
		} else {
			// Four lines with two vertices each give eight points, running right, down, left and
			// up again.
			EXPECT_EQ(draw.PrimitiveCount, 4u);
			// the lines of the index list 0, 1, 1, 2, 2, 3, 3, 4 over five corners
			EXPECT_EQ(points, (std::vector<vector2df>{{shape.BorderLeft, 1.f}, {50.f, 1.f}, {50.f, 1.f}, {50.f, 20.f},
								  {50.f, 20.f}, {1.f, 20.f}, {1.f, 20.f}, {1.f, 1.f}}));
			EXPECT_EQ(draw.Vertices[0].Color, shape.Border);
		}
	}
}

const SColor Sea(255, 30, 136, 200);
const SColor Sand(255, 244, 227, 181);
const vector3df Normal(1.f, 1.f, 1.f);

// An alpha of 0 drops that part alone, whatever its other channels hold, and the rest keeps its
// order: fill, then border. The border's first corner is at 0 for the scales 1 and 2 and moves to
// 1 at 0.9.
INSTANTIATE_TEST_SUITE_P(Cases, RectangleShapeTest,
	::testing::Values(
		SRectangleCase{"fill and border", Sea, Sand, Normal, {irr::scene::EPT_TRIANGLE_FAN, irr::scene::EPT_LINES}, 0.f},
		SRectangleCase{"only the border", SColor(0, 30, 136, 200), Sand, Normal, {irr::scene::EPT_LINES}, 0.f},
		SRectangleCase{"only the fill", Sea, SColor(0), Normal, {irr::scene::EPT_TRIANGLE_FAN}, 0.f},
		SRectangleCase{"neither", SColor(0, 1, 2, 3), SColor(0, 4, 5, 6), Normal, {}, 0.f},
		// the corner is closed only near the normal scale
		SRectangleCase{"scaled down", Sea, Sand, vector3df(0.9f, 1.f, 1.f), {irr::scene::EPT_TRIANGLE_FAN,
			irr::scene::EPT_LINES}, 1.f},
		SRectangleCase{"scaled up", SColor(0), Sand, vector3df(2.f, 2.f, 1.f), {irr::scene::EPT_LINES}, 0.f}),
	[](const ::testing::TestParamInfo<SRectangleCase>& info) { return "Case" + std::to_string(info.index); });

// --- what both have

// A child that draws whatever its tint, to see that a parent's pass reaches it.
class CAlwaysDrawnNode : public BaseNode
{
public:
	explicit CAlwaysDrawnNode(const ContentId& id) : BaseNode(id) {}
	void collectRenderables(korvix::RenderList& list) override
	{
		// prepareRender() alone decides whether the node takes part; its tint's alpha is not
		// looked at, unlike in the shapes under test.
		if (!prepareRender())
			return;
		addRenderEntry(list, 0);
		collectChildRenderables(list);
	}
	// Calls are counted and nothing is drawn, so the backend's draws all come from the shape.
	void render(korvix::video::CVideoDevice*, const irr::core::rectf*) override { ++Renders; }
	int Renders = 0;
};

// Four frames are rendered: full tint, alpha 0, alpha 1 and invisible. The shape draws in the
// first and third, while the child is reached in the first three. Being invisible stops the whole
// branch, whereas an alpha of 0 stops just the shape's own drawing.
template <class TShape>
void expectOnlyChildrenDrawnAtAlphaZero(korvix::test::CSceneBed& bed)
{
	auto* shape = bed.addToScene<TShape>();
	shape->setFillColor(Sea);
	// The template keyword is needed because the type of shape depends on TShape; without it the <
	// would be read as a comparison.
	auto* child = shape->template addNewChild<CAlwaysDrawnNode>();
	// far outside the shape's box: children are not clipped
	child->setPosition(vector3df(900.f, 700.f, 0.f));
	bed.renderFrame();
	EXPECT_EQ(bed.Backend.Draws.size(), 1u);
	EXPECT_EQ(child->Renders, 1);
	shape->setTintColor(SColor(0, 255, 255, 255));
	bed.renderFrame();
	EXPECT_TRUE(bed.Backend.Draws.empty());
	EXPECT_EQ(child->Renders, 2);
	// and back, the kept decision dropped with the new tint
	shape->setTintColor(SColor(1, 255, 255, 255));
	bed.renderFrame();
	EXPECT_EQ(bed.Backend.Draws.size(), 1u);
	shape->setVisible(false);
	bed.renderFrame();
	EXPECT_TRUE(bed.Backend.Draws.empty());
	EXPECT_EQ(child->Renders, 3);
}

TEST_F(ShapeNodesTest, ATintOfAlphaZeroDrawsNothingOfTheNodeButItsChildren)
{
	{
		SCOPED_TRACE("sector");
		expectOnlyChildrenDrawnAtAlphaZero<GEllipseSectorNode>(Bed);
	}
	// Both runs use one scene, so it is emptied to let the second run's frames hold its own nodes
	// alone.
	Bed.Scene->removeAllChildren();
	{
		SCOPED_TRACE("rectangle");
		expectOnlyChildrenDrawnAtAlphaZero<GRectangleNode>(Bed);
	}
}

TEST_F(ShapeNodesTest, SavedRowsLeaveDefaultsOutAndLoadBack)
{
	auto sector = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId()));
	auto rows = CSmartPointer<korvix::CPropertyContainer>::adopt(new korvix::CPropertyContainer(nullptr));
	sector->saveProperties(*rows);
	EXPECT_EQ(rows->getCount(), 0);
	sector->setFillColor(SColor(0xFF102030));
	sector->setAngle1(-30);
	sector->setAngle2(200);
	// 0 draws like 1, but it must be saved and loaded as 0: the correction belongs to the drawing,
	// not to the setting.
	sector->setMaxVerticesCount(0);
	sector->saveProperties(*rows);
	for (const char* name : {"FillColor", "Angle1", "Angle2", "MaxVerticesCount"})
		EXPECT_GE(rows->indexOf(name), 0) << name;

	const std::string saved = korvix::test::saveToBytes(*sector);
	auto loaded = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId()));
	// The byte order mark in front tells the reader that the saved bytes are little-endian UTF-16.
	auto reader = korvix::test::readerAtFirstElement("\xFF\xFE" + saved);
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getFillColor(), SColor(0xFF102030));
	EXPECT_EQ(loaded->getAngle1(), -30);
	EXPECT_EQ(loaded->getAngle2(), 200);
	EXPECT_EQ(loaded->getMaxVerticesCount(), 0);
	EXPECT_EQ(korvix::test::saveToBytes(*loaded), saved);

	auto box = CSmartPointer<GRectangleNode>::adopt(new GRectangleNode(ContentId()));
	auto boxRows = CSmartPointer<korvix::CPropertyContainer>::adopt(new korvix::CPropertyContainer(nullptr));
	box->saveProperties(*boxRows);
	EXPECT_EQ(boxRows->getCount(), 0);
	box->setBorderColor(Sand);
	box->saveProperties(*boxRows);
	// The fill colour was never set and stays out, so the border colour is the single row.
	EXPECT_EQ(boxRows->getCount(), 1);
	EXPECT_GE(boxRows->indexOf("BorderColor"), 0);
}

TEST_F(ShapeNodesTest, AValueOfAnotherKindLoadsAsZeroAndAnAbsentOneChangesNothing)
{
	auto reader = korvix::test::readerAtFirstElement(R"(<SceneNode Type="GEllipseSectorNode"><Properties>
		<string Name="FillColor" Value="red"/>
		<string Name="Angle2" Value="90"/>
		<int Name="MaxVerticesCount" Value="8"/>
	</Properties></SceneNode>)");
	auto sector = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId()));
	// Angle1 has no row in the text, so this value must still be there after the load.
	sector->setAngle1(12);
	sector->load(reader.get(), nullptr);
	EXPECT_EQ(sector->getFillColor(), SColor(0));
	// The text "90" is not parsed as a number, and the result is 0, not the default of 360.
	EXPECT_EQ(sector->getAngle2(), 0);
	EXPECT_EQ(sector->getAngle1(), 12);
	EXPECT_EQ(sector->getMaxVerticesCount(), 8);

	// the table's setters, as animations reach them, take the same rule
	sector->setPropertyByName("Angle1", korvix::makePropertyData(0.5f).get());
	EXPECT_EQ(sector->getAngle1(), 0);
	sector->setPropertyByName("Angle2", korvix::makePropertyData(int32_t(270)).get());
	EXPECT_EQ(sector->getAngle2(), 270);
	auto box = CSmartPointer<GRectangleNode>::adopt(new GRectangleNode(ContentId()));
	box->setPropertyByName("FillColor", korvix::makePropertyData(SColor(0xFF00FF00)).get());
	EXPECT_EQ(box->getFillColor(), SColor(0xFF00FF00));
	box->setPropertyByName("BorderColor", korvix::makePropertyData(int32_t(7)).get());
	// An int is not read as a packed colour: 7 is dropped and the colour becomes 0.
	EXPECT_EQ(box->getBorderColor(), SColor(0));
}

TEST_F(ShapeNodesTest, ClonesKeepEverySetting)
{
	auto sector = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId()));
	// The values differ from the defaults, so a setting that clone() left out would show up below.
	sector->setFillColor(SColor(0xFF445566));
	sector->setAngle1(10);
	sector->setAngle2(100);
	sector->setMaxVerticesCount(7);
	sector->setBounds(vector3df(30.f, 40.f, 0.f));
	auto copy = CSmartPointer<BaseNode>::adopt(sector->clone(nullptr, nullptr));
	auto* sectorCopy = korvix::nodeCast<GEllipseSectorNode>(copy.get());
	// The cast gives null for a node of another class, so this stops the test before the pointer
	// is used.
	ASSERT_NE(sectorCopy, nullptr);
	EXPECT_EQ(sectorCopy->getFillColor(), SColor(0xFF445566));
	EXPECT_EQ(sectorCopy->getAngle1(), 10);
	EXPECT_EQ(sectorCopy->getAngle2(), 100);
	EXPECT_EQ(sectorCopy->getMaxVerticesCount(), 7);
	EXPECT_EQ(sectorCopy->getBounds(), vector3df(30.f, 40.f, 0.f));

	auto box = CSmartPointer<GRectangleNode>::adopt(new GRectangleNode(ContentId()));
	box->setFillColor(Sea);
	box->setBorderColor(Sand);
	auto boxCopy = CSmartPointer<BaseNode>::adopt(box->clone(nullptr, nullptr));
	auto* rectangleCopy = korvix::nodeCast<GRectangleNode>(boxCopy.get());
	ASSERT_NE(rectangleCopy, nullptr);
	EXPECT_EQ(rectangleCopy->getFillColor(), Sea);
	EXPECT_EQ(rectangleCopy->getBorderColor(), Sand);
	// from another class only the node's own settings
	box->copyFrom(sector.get(), nullptr);
	// Both classes have a fill colour, yet the rectangle keeps its own: a setting is not copied
	// just because its name matches. The bounds come from BaseNode, which both share, and are
	// taken over.
	EXPECT_EQ(box->getFillColor(), Sea);
	EXPECT_EQ(box->getBounds(), vector3df(30.f, 40.f, 0.f));
}

TEST_F(ShapeNodesTest, TheFactoryMakesBothByName)
{
	korvix::CNodeFactory* factory = korvix::CNodeFactory::getInstance();
	// The factory is a single shared instance, and the classes are registered with it before a
	// node is asked for by name.
	registerApplicationNodeClasses(factory);
	registerStartupNodeClasses(factory);
	for (const wchar_t* name : {L"GEllipseSectorNode", L"GRectangleNode"}) {
		auto made = CSmartPointer<BaseNode>::adopt(factory->createNode(name, ContentId()));
		ASSERT_TRUE(made);
		// One side is made a std::wstring so that the characters are compared and not two
		// addresses.
		EXPECT_EQ(std::wstring(made->getTypeName()), name);
		EXPECT_TRUE(made->isKindOf(korvix::ENT_BASE_NODE));
	}
}

} // namespace
} // namespace quellbay
