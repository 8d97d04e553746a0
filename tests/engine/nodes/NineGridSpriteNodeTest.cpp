/*
 * Checks a node that draws one picture as nine pieces, so that a panel can grow while its corners
 * keep their size. The fixture writes a sheet image and its collection into the bed's folder and
 * loads the picture from them; grid() then puts a node showing it into the scene. The tests either
 * rebuild the quads by hand and read their vertices, or render a frame and read the draws the
 * backend recorded. Hit testing, saving, cloning and the factory are checked on nodes made the
 * same way.
 */
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/NineGridSpriteNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CSceneBed.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;
using irr::core::vector3df;

// "panel": the top-left 64 x 64 of a 256 x 256 sheet, uv (0, 0, 0.25, 0.25).
class NineGridSpriteNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The same rectangles go into the image and the XML, so the two agree on where the picture
		// lies. Its far edge is 64 / 256 = 0.25 in texture coordinates, the number the tables
		// below count from.
		std::vector<test::SAtlasRect> rects = {{"panel", 0, 0, 64, 64}};
		ASSERT_TRUE(test::writeSheetImage(Bed.path("sheet.png"), 256, 256, rects));
		Bed.Folder.writeFile("panel.atxc", test::atlasCollectionXml({"sheet.png"}, rects));
		// The collection comes first because the picture is then asked for by its name alone. A
		// failed load and content of another class both end as null after the cast, so one
		// assertion covers both.
		CContent* content = Bed.Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, Bed.path("panel.atxc"), false);
		Collection = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(content));
		ASSERT_TRUE(Collection);
		Panel = CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture("panel", false));
		ASSERT_TRUE(Panel);
	}
	// The position is off the origin, so vertices that left out the node's transform would be
	// wrong by 20 and 30. The absolute transform and tint are updated by hand because tests read
	// quads and hits without rendering a frame first.
	NineGridSpriteNode* grid(const vector3df& bounds)
	{
		auto* node = Bed.addToScene<NineGridSpriteNode>();
		node->setPosition(vector3df(20.f, 30.f, 0.f));
		node->setBounds(bounds);
		node->setAtlasTexture(Panel.get());
		node->updateAbsoluteTransform();
		node->updateAbsoluteTint();
		return node;
	}

	test::CSceneBed Bed;
	CSmartPointer<AtlasTextureCollection> Collection;
	CSmartPointer<AtlasTexture> Panel;
};

// Four edges per axis bound three pieces: column c runs from X[c] to X[c + 1] and shows U[c] to
// U[c + 1], and rows do the same with Y and V. For the uneven deltas, the right column starts at
// 50 - 8 = 42 and the bottom row at 20 - 2 = 18.
TEST_F(NineGridSpriteNodeTest, ColumnsAndRowsKeepTheCorners)
{
	// One texel of the 256 wide sheet in texture coordinates. Deltas count in texels here and in
	// pixels on screen, which is why a corner of 10 ends at 10 in X and at 10 / 256 in U.
	const float t = 1.f / 256.f;
	const struct
	{
		const char* Name;
		vector2df TopLeft, BottomRight;
		vector3df Bounds;
		// Edges are relative to the node and need not rise. At a width of 15 with corners of 10,
		// the right column starts at 15 - 10 = 5, left of where the left one ends, so the middle
		// piece runs backwards from 10 to 5. With no deltas the outer pieces have no width or
		// height.
		float X[4], Y[4], U[4], V[4];
	} cases[] = {
		{"default deltas", {10, 10}, {10, 10}, {100, 40, 0}, {0, 10, 90, 100}, {0, 10, 30, 40},
			{0, 10 * t, 0.25f - 10 * t, 0.25f}, {0, 10 * t, 0.25f - 10 * t, 0.25f}},
		{"no deltas: the centre is the whole picture", {0, 0}, {0, 0}, {100, 40, 0}, {0, 0, 100, 100},
			{0, 0, 40, 40}, {0, 0, 0.25f, 0.25f}, {0, 0, 0.25f, 0.25f}},
		{"uneven deltas", {4, 6}, {8, 2}, {50, 20, 0}, {0, 4, 42, 50}, {0, 6, 18, 20},
			{0, 4 * t, 0.25f - 8 * t, 0.25f}, {0, 6 * t, 0.25f - 2 * t, 0.25f}},
		{"narrower than its corners: no clamping", {10, 10}, {10, 10}, {15, 40, 0}, {0, 10, 5, 15}, {0, 10, 30, 40},
			{0, 10 * t, 0.25f - 10 * t, 0.25f}, {0, 10 * t, 0.25f - 10 * t, 0.25f}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		// Nodes of earlier cases stay in the scene, which does no harm as no frame is rendered
		// here.
		NineGridSpriteNode* node = grid(c.Bounds);
		node->setTopLeftDelta(c.TopLeft);
		node->setBottomRightDelta(c.BottomRight);
		// The deltas have just changed, so the quads are built anew before they are read.
		node->rebuildQuads();
		for (int row = 0; row < 3; ++row) {
			for (int column = 0; column < 3; ++column) {
				SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
				// Quads are stored row by row: row 2, column 1 is quad 7. Vertex 0 is the top left
				// corner and 2 the bottom right; vertex 1 shares the right edge and vertex 3 the
				// bottom edge.
				const video::SQuad& quad = node->getQuad(row * 3 + column);
				EXPECT_FLOAT_EQ(quad.Vertices[0].Pos.X, 20.f + c.X[column]);
				EXPECT_FLOAT_EQ(quad.Vertices[0].Pos.Y, 30.f + c.Y[row]);
				EXPECT_FLOAT_EQ(quad.Vertices[2].Pos.X, 20.f + c.X[column + 1]);
				EXPECT_FLOAT_EQ(quad.Vertices[2].Pos.Y, 30.f + c.Y[row + 1]);
				EXPECT_FLOAT_EQ(quad.Vertices[1].Pos.X, 20.f + c.X[column + 1]);
				EXPECT_FLOAT_EQ(quad.Vertices[3].Pos.Y, 30.f + c.Y[row + 1]);
				EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.X, c.U[column]);
				EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.Y, c.V[row]);
				EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.X, c.U[column + 1]);
				EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.Y, c.V[row + 1]);
			}
		}
	}
}

TEST_F(NineGridSpriteNodeTest, TakesHitsInsideWithATintAboveTwenty)
{
	NineGridSpriteNode* node = grid(vector3df(100.f, 40.f, 0.f));
	// The node covers x 20 to 120 and y 30 to 70, so this is its centre, while x 130 lies outside.
	const vector3df inside(70.f, 50.f, 0.f);
	EXPECT_TRUE(node->hitTest(inside));
	EXPECT_FALSE(node->hitTest(vector3df(130.f, 50.f, 0.f)));
	// The first number is the alpha. 20 still lets the pointer through and 21 is the first that
	// takes it; the change counts at once, without another tint update.
	node->setTintColor(irr::video::SColor(20, 255, 255, 255));
	EXPECT_FALSE(node->hitTest(inside));
	node->setTintColor(irr::video::SColor(21, 255, 255, 255));
	EXPECT_TRUE(node->hitTest(inside));
	node->setCanBeHit(false);
	EXPECT_FALSE(node->hitTest(inside));
}

TEST_F(NineGridSpriteNodeTest, DrawsNineQuadsInOneDrawAndChildrenWithoutAPicture)
{
	NineGridSpriteNode* node = grid(vector3df(100.f, 40.f, 0.f));
	node->setTintColor(irr::video::SColor(200, 10, 20, 30));
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	// Nine quads of two triangles each.
	EXPECT_EQ(Bed.Backend.Draws[0].PrimitiveCount, 18u);
	EXPECT_EQ(Bed.Backend.Draws[0].Material.MaterialType, video::EMT_TRANS_ALPHACH_VERTEXALPHA);
	EXPECT_EQ(Bed.Backend.Draws[0].Vertices[0].Color, irr::video::SColor(200, 10, 20, 30));
	EXPECT_EQ(Bed.Backend.Draws[0].Material.getTexture(0), Panel->getTextureContent()->getTexture());

	// Without a picture the node adds no quads of its own, but its children must still be visited.
	// The child's single quad makes the 2 primitives.
	node->setAtlasTexture(nullptr);
	auto child = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), node));
	child->setAtlasTexture(Panel.get());
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u) << "only the child";
	EXPECT_EQ(Bed.Backend.Draws[0].PrimitiveCount, 2u);

	node->setAtlasTexture(Panel.get());
	Bed.renderFrame();
	// Summed over the draws, so the test does not depend on how node and child are batched: 18 + 2
	// = 20.
	uint32_t primitives = 0;
	for (const auto& draw : Bed.Backend.Draws)
		primitives += draw.PrimitiveCount;
	EXPECT_EQ(primitives, 20u) << "the picture again, and the child";
}

// All nine pieces share one draw and so one filter, and a single stretched piece makes it
// bilinear. With corners of 10, the middle column at a width of 100 spreads 44 texels over 80
// pixels.
TEST_F(NineGridSpriteNodeTest, IsFilteredNearestOnlyWhereEveryPieceIsOneTexelPerPixel)
{
	const struct
	{
		const char* Name;
		vector3df Bounds;
		bool Nearest;
	} cases[] = {
		{"the picture's own size", {64, 64, 0}, true},
		{"stretched", {100, 40, 0}, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		NineGridSpriteNode* node = grid(c.Bounds);
		Bed.renderFrame();
		ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
		EXPECT_EQ(Bed.Backend.Draws[0].Material.TextureLayer[0].BilinearFilter, !c.Nearest);
		// the corners are drawn as they are in the picture either way
		EXPECT_TRUE(node->getQuad(0).TexelAligned);
		EXPECT_TRUE(node->getQuad(0).MaterialKey.isValid());
		EXPECT_EQ(node->getQuad(0).MaterialKey.Texture, Panel->getTextureContent()->getTexture());
		// Hidden so that the next case's frame holds only its own node.
		node->setVisible(false);
	}
}

TEST_F(NineGridSpriteNodeTest, SavesDeltasThatDifferAndLoadsThemBack)
{
	NineGridSpriteNode* node = grid(vector3df(100.f, 40.f, 0.f));
	// Deltas nobody changed are left out of the saved properties; the picture is written.
	CPropertyContainer defaults;
	node->saveProperties(defaults);
	EXPECT_EQ(defaults.indexOf("TopLeftDelta"), -1);
	EXPECT_EQ(defaults.indexOf("BottomRightDelta"), -1);
	EXPECT_GE(defaults.indexOf("AtlasTexture"), 0);

	node->setTopLeftDelta(vector2df(0.1f, 0.1f));
	node->setBottomRightDelta(vector2df(0.1f, 0.1f));
	CPropertyContainer changed;
	node->saveProperties(changed);
	auto* loaded = Bed.addToScene<NineGridSpriteNode>();
	loaded->loadProperties(changed);
	EXPECT_EQ(loaded->getTopLeftDelta(), vector2df(0.1f, 0.1f));
	EXPECT_EQ(loaded->getBottomRightDelta(), vector2df(0.1f, 0.1f));
	EXPECT_EQ(loaded->getAtlasTexture(), Panel.get());

	// A property of the wrong kind is not the same as an absent one: it resets the delta to zero
	// and the picture to none, while the delta that is missing here keeps its value.
	CPropertyContainer odd;
	odd.addInt("TopLeftDelta", 3);
	odd.addInt("AtlasTexture", 3);
	loaded->loadProperties(odd);
	EXPECT_EQ(loaded->getTopLeftDelta(), vector2df(0.f, 0.f));
	EXPECT_EQ(loaded->getBottomRightDelta(), vector2df(0.1f, 0.1f)) << "absent: kept";
	EXPECT_EQ(loaded->getAtlasTexture(), nullptr);
}

TEST_F(NineGridSpriteNodeTest, PropertyTableCopiesAndTheFactory)
{
	NineGridSpriteNode* node = grid(vector3df(100.f, 40.f, 0.f));
	// Set through the property table instead of the setter, so the name must be listed there for
	// the copy to show 3 and 4.
	node->setPropertyByName("BottomRightDelta", makePropertyData(vector2df(3.f, 4.f)).get());
	auto copy = CSmartPointer<BaseNode>::adopt(node->clone(nullptr, nullptr));
	// From here on this name means the copy and hides the fixture's method.
	auto* grid = nodeCast<NineGridSpriteNode>(copy.get());
	ASSERT_TRUE(grid);
	EXPECT_EQ(grid->getBottomRightDelta(), vector2df(3.f, 4.f));
	EXPECT_EQ(grid->getAtlasTexture(), Panel.get());
	auto made =
		CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"NineGridSpriteNode", ContentId()));
	EXPECT_TRUE(nodeCast<NineGridSpriteNode>(made.get()));
}

} // namespace
} // namespace korvix
