/*
 * Draws a small atlas sheet, loads it through the content system and checks how a sprite turns one
 * of its pictures into a quad, a hit area, saved properties and draw calls. The fixture writes
 * sheet and collection, then holds two pictures, Red and Half, that the tests put on nodes of a
 * scene bed. Geometry and hit tests ask the node directly after updating its transform and tint by
 * hand. Drawing tests render a frame and read the draws recorded by the bed's backend, where two
 * primitives make one quad. Sprites added through the helper belong to the scene, so tests keep
 * raw pointers to them.
 */
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/video/MaterialTypes.h"
#include "engine/video/SMaterialKey.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CSceneBed.h"

#include <fstream>
#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;
using irr::core::vector3df;

// Loads the two pictures before a test body runs. A failed ASSERT in SetUp makes GoogleTest skip
// the body, so the tests use Red and Half without checking them for null.
class SpriteNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// "half": 16 x 16 at (0, 32) of the sheet, its left half opaque, offset (2, 3)
		std::vector<test::SAtlasRect> rects = {
			{"ui/half.png", 0, 32, 16, 48, irr::video::SColor(0, 0, 0, 0), 2.f, 3.f, 1.f, 1.f},
			{"ui/red.png", 0, 0, 16, 8, irr::video::SColor(255, 255, 0, 0), 1.f, 2.f, 3.f, 4.f},
		};
		// The white rect goes into the painted list but not into rects, so it colours the left 8
		// of the 16 columns of "ui/half.png" without becoming a picture of the collection. It is
		// added after the transparent rect that it partly covers.
		std::vector<test::SAtlasRect> painted = rects;
		painted.push_back({"", 0, 32, 8, 48, irr::video::SColor(255, 255, 255, 255)});
		ASSERT_TRUE(test::writeSheetImage(Bed.path("sheet.png"), 128, 64, painted));
		Bed.Folder.writeFile("ui.atxc", test::atlasCollectionXml({"sheet.png"}, rects));
		// The image and the collection file must both be on disk before this call, because the
		// collection refers to the sheet by name. The cast gives null for a failed load as well as
		// for content of another type, and the ASSERT below catches both.
		CContent* content = Bed.Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, Bed.path("ui.atxc"), false);
		Collection = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(content));
		ASSERT_TRUE(Collection);
		Red = texture("ui/red.png");
		Half = texture("ui/half.png");
		ASSERT_TRUE(Red && Half);
	}
	// Takes over the reference that the loader returns, so callers must not drop it themselves. It
	// also accepts the path of a plain image, as the sorting test does with its second sheet.
	CSmartPointer<AtlasTexture> texture(const std::string& name)
	{
		return CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture(name, false));
	}
	// Position and picture are set first, then transform and tint are brought up to date, so that
	// a test can read the quad or ask for a hit without rendering a frame. A null picture is
	// allowed and gives a sprite without a texture.
	SpriteNode* sprite(AtlasTexture* picture, const vector3df& position = vector3df(100.f, 50.f, 0.f))
	{
		auto* node = Bed.addToScene<SpriteNode>();
		node->setPosition(position);
		node->setAtlasTexture(picture);
		node->updateAbsoluteTransform();
		node->updateAbsoluteTint();
		return node;
	}

	// Declared before the smart pointers, so it is destroyed after them: members go in reverse
	// order, and the pictures are released while the bed still exists.
	test::CSceneBed Bed;
	CSmartPointer<AtlasTextureCollection> Collection;
	CSmartPointer<AtlasTexture> Red;
	CSmartPointer<AtlasTexture> Half;
};

struct SCorners
{
	// Edges of the quad in scene coordinates, with the node's position already added.
	float Left, Top, Right, Bottom;
	// Texture coordinates at the left, top, right and bottom edge, as fractions of the sheet. A
	// mirrored picture has UL greater than UR, or VT greater than VB.
	float UL, VT, UR, VB;
};

// Vertices run from the top left (0) over the top right (1) and bottom right (2) to the bottom
// left (3). The opposite corners 0 and 2 are compared on both axes; vertex 1 adds the right edge
// and vertex 3 the bottom edge.
void expectQuad(const SpriteNode& node, const SCorners& expected)
{
	const video::SQuad& quad = node.getQuad();
	EXPECT_FLOAT_EQ(quad.Vertices[0].Pos.X, expected.Left);
	EXPECT_FLOAT_EQ(quad.Vertices[0].Pos.Y, expected.Top);
	EXPECT_FLOAT_EQ(quad.Vertices[2].Pos.X, expected.Right);
	EXPECT_FLOAT_EQ(quad.Vertices[2].Pos.Y, expected.Bottom);
	EXPECT_FLOAT_EQ(quad.Vertices[1].Pos.X, expected.Right);
	EXPECT_FLOAT_EQ(quad.Vertices[3].Pos.Y, expected.Bottom);
	EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.X, expected.UL);
	EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.Y, expected.VT);
	EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.X, expected.UR);
	EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.Y, expected.VB);
	EXPECT_FLOAT_EQ(quad.Vertices[1].TCoords.X, expected.UR);
	EXPECT_FLOAT_EQ(quad.Vertices[3].TCoords.Y, expected.VB);
}

// "ui/red.png": 16 x 8 at the sheet's corner, offset (1, 2), at node position (100, 50).
TEST_F(SpriteNodeTest, QuadFollowsStretchPivotCropAndFlips)
{
	// Both come to 0.125, the share of the sheet that the picture covers from its corner at (0,
	// 0).
	const float u = 16.f / 128.f, v = 8.f / 64.f;
	// Without stretching, the left edge is node x + offset - pivot: 100 + 1 - 0 = 101 for
	// "natural" and 100 + 1 - 3 = 98 for "pivot". Mode 1 takes the size from the Bounds, so 101 +
	// 40 = 141 is the right edge, and mode 2 sets the Bounds to the picture's 16 x 8. Mode 3 cuts
	// at the Bounds: with pivot 5 the picture would span 96 to 112, and Bounds 10 wide leave 100
	// to 110.
	const struct
	{
		const char* Name;
		int32_t StretchX, StretchY;
		vector2df Pivot;
		vector3df Bounds;
		bool FlipX, FlipY;
		SCorners Expected;
		// Differs from Bounds in the "bounds follow" case; the other modes must leave the Bounds
		// as they were set.
		vector3df BoundsAfter;
	} cases[] = {
		{"natural", 0, 0, {0, 0}, {40, 20, 0}, false, false, {101, 52, 117, 60, 0, 0, u, v}, {40, 20, 0}},
		{"pivot", 0, 0, {3, 1}, {40, 20, 0}, false, false, {98, 51, 114, 59, 0, 0, u, v}, {40, 20, 0}},
		{"stretched", 1, 1, {0, 0}, {40, 20, 0}, false, false, {101, 52, 141, 72, 0, 0, u, v}, {40, 20, 0}},
		{"stretched with pivot", 1, 0, {5, 0}, {40, 20, 0}, false, false, {96, 52, 136, 60, 0, 0, u, v}, {40, 20, 0}},
		{"bounds follow", 2, 2, {0, 0}, {40, 20, 0}, false, false, {101, 52, 117, 60, 0, 0, u, v}, {16, 8, 0}},
		// left of 0 by 4 of 16 pixels, then right of the Bounds by 2 of 16 (of what is left)
		{"cropped", 3, 3, {5, 0}, {10, 20, 0}, false, false,
			{100, 52, 110, 60, u * 0.25f, 0, u - (u * 0.75f) * (2.f / 16.f), v}, {10, 20, 0}},
		{"cropped and mirrored", 3, 0, {5, 0}, {10, 20, 0}, true, false,
			{100, 52, 110, 60, u - (u * 0.75f) * (2.f / 16.f), 0, u * 0.25f, v}, {10, 20, 0}},
		{"cropped at the bottom", 0, 3, {0, 0}, {40, 6, 0}, false, false,
			{101, 52, 117, 56, 0, 0, u, v - v * (4.f / 8.f)}, {40, 6, 0}},
		{"mirrored both ways", 0, 0, {0, 0}, {40, 20, 0}, true, true, {101, 52, 117, 60, u, v, 0, 0}, {40, 20, 0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		SpriteNode* node = sprite(Red.get());
		node->setBounds(c.Bounds);
		node->setImagePivotPoint(c.Pivot);
		// The flips are set before the stretch modes because a flip alone does not rebuild the
		// quad. The stretch setters do, even when given the mode that is already in force, so the
		// quad read below shows the flips.
		node->setFlipX(c.FlipX);
		node->setFlipY(c.FlipY);
		node->setImageStretchX(c.StretchX);
		node->setImageStretchY(c.StretchY);
		expectQuad(*node, c.Expected);
		EXPECT_EQ(node->getBounds(), c.BoundsAfter);
	}
}

// Setting a flip stores it but leaves the finished quad as it is, until something recomputes the
// quad.
TEST_F(SpriteNodeTest, FlipShowsAtTheNextRecomputation)
{
	SpriteNode* node = sprite(Red.get());
	node->setFlipX(true);
	EXPECT_FLOAT_EQ(node->getQuad().Vertices[0].TCoords.X, 0.f) << "not yet";
	// The move makes the recomputation visible in the position too: the top edge goes to 60 + 2 =
	// 62, while the left edge now takes the picture's right end, 0.125.
	node->setPosition(vector3df(100.f, 60.f, 0.f));
	node->updateAbsoluteTransform();
	EXPECT_FLOAT_EQ(node->getQuad().Vertices[0].TCoords.X, 16.f / 128.f);
	EXPECT_FLOAT_EQ(node->getQuad().Vertices[0].Pos.Y, 62.f);
}

TEST_F(SpriteNodeTest, HitsOnlyOpaqueDrawnPixels)
{
	// "ui/half.png" is drawn from x 2 to 18 (node space) and y 3 to 19, its
	// columns 0 to 7 opaque
	const struct
	{
		const char* Name;
		bool FlipX;
		vector2df Pivot;
		int32_t StretchX;
		// Matters in the stretch and crop cases; at 100 it is wider than the picture and has no
		// effect on it. The height stays at 100 throughout.
		float BoundsX;
		// Given in node space; the loop adds the node position (100, 100) before asking.
		vector2df Point;
		bool Hit;
	} cases[] = {
		{"opaque", false, {0, 0}, 0, 100, {5, 10}, true},
		{"last opaque column", false, {0, 0}, 0, 100, {9.9f, 10}, true},
		{"transparent", false, {0, 0}, 0, 100, {14, 10}, false},
		{"left of the picture", false, {0, 0}, 0, 100, {1.5f, 10}, false},
		{"right edge", false, {0, 0}, 0, 100, {18, 10}, false},
		{"above", false, {0, 0}, 0, 100, {5, 2.5f}, false},
		{"mirrored, left", true, {0, 0}, 0, 100, {5, 10}, false},
		{"mirrored, right", true, {0, 0}, 0, 100, {14, 10}, true},
		{"mirrored, first opaque column", true, {0, 0}, 0, 100, {10.1f, 10}, true},
		{"mirrored, last transparent column", true, {0, 0}, 0, 100, {9.9f, 10}, false},
		{"pivot", false, {4, 0}, 0, 100, {0, 10}, true},
		{"pivot, transparent", false, {4, 0}, 0, 100, {7, 10}, false},
		{"stretched to 34", false, {0, 0}, 1, 34, {18.5f, 10}, true},
		{"stretched, transparent", false, {0, 0}, 1, 34, {19.5f, 10}, false},
		// cropped from picture column 2 on, at node x 0
		{"cropped", false, {4, 0}, 3, 10, {5.5f, 10}, true},
		{"cropped, transparent", false, {4, 0}, 3, 10, {6.5f, 10}, false},
		{"cropped away", false, {4, 0}, 3, 10, {10.5f, 10}, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		SpriteNode* node = sprite(Half.get(), vector3df(100.f, 100.f, 0.f));
		node->setBounds(vector3df(c.BoundsX, 100.f, 0.f));
		node->setFlipX(c.FlipX);
		node->setImagePivotPoint(c.Pivot);
		node->setImageStretchX(c.StretchX);
		EXPECT_EQ(node->hitTest(vector3df(100.f + c.Point.X, 100.f + c.Point.Y, 0.f)), c.Hit);
		// The scene gives the node up here, so the raw pointer must not be used after this line.
		Bed.Scene->removeChild(node);
	}
}

TEST_F(SpriteNodeTest, HitNeedsATintAboveTwentyAndThePointTakenIntoNodeSpace)
{
	SpriteNode* node = sprite(Half.get(), vector3df(100.f, 100.f, 0.f));
	// With scale 2 the point is brought back by (110 - 100) / 2 = 5 and (120 - 100) / 2 = 10,
	// which is opaque. Without the division x would be 10 and fall into the transparent half.
	node->setScale(vector3df(2.f, 2.f, 1.f));
	node->updateAbsoluteTransform();
	EXPECT_TRUE(node->hitTest(vector3df(110.f, 120.f, 0.f))) << "(5, 10) in node space";
	EXPECT_FALSE(node->hitTest(vector3df(128.f, 120.f, 0.f))) << "(14, 10): transparent";
	// The same point is asked at alpha 20 and then 21, so the limit is exclusive. No tint update
	// is called in between: a hit test must see the new tint by itself.
	node->setTintColor(irr::video::SColor(20, 255, 255, 255));
	EXPECT_FALSE(node->hitTest(vector3df(110.f, 120.f, 0.f)));
	node->setTintColor(irr::video::SColor(21, 255, 255, 255));
	EXPECT_TRUE(node->hitTest(vector3df(110.f, 120.f, 0.f)));
	// Alpha is still 21 here, so the refusal comes from this switch alone.
	node->setCanBeHit(false);
	EXPECT_FALSE(node->hitTest(vector3df(110.f, 120.f, 0.f)));

	SpriteNode* empty = sprite(nullptr);
	EXPECT_FALSE(empty->hitTest(vector3df(101.f, 51.f, 0.f)));
	// Offset 2 minus pivot 2 puts both the left and the right edge at x 100, and y 110 lies within
	// the picture's height. The tested point is thus right on the collapsed quad, and its lack of
	// width is what has to refuse the hit, rather than a column computed with a width of zero.
	SpriteNode* squashed = sprite(Half.get(), vector3df(100.f, 100.f, 0.f));
	squashed->setBounds(vector3df(0.f, 0.f, 0.f));
	squashed->setImageStretchX(SpriteNode::ESTRETCH_BOUNDS);
	squashed->setImagePivotPoint(vector2df(2.f, 0.f));
	squashed->updateQuad();
	EXPECT_FALSE(squashed->hitTest(vector3df(100.f, 110.f, 0.f))) << "a quad of no width";
}

// Properties at their default are left out of the container, so loading must cope with missing
// entries by keeping what the node has.
TEST_F(SpriteNodeTest, SavesWhatDiffersAndLoadsItBack)
{
	SpriteNode* node = sprite(Red.get());
	CPropertyContainer defaults;
	node->saveProperties(defaults);
	EXPECT_EQ(defaults.indexOf("ImageStretchX"), -1);
	EXPECT_EQ(defaults.indexOf("WrapType"), -1);
	EXPECT_EQ(defaults.indexOf("BlendType"), -1);
	EXPECT_GE(defaults.indexOf("AtlasTexture"), 0);

	// Following sets the Bounds from the picture. The mode itself is not saved, but its result is:
	// the loaded node gets stretch mode 0 together with the Bounds that following had produced.
	node->setImageStretchX(SpriteNode::ESTRETCH_FOLLOW);
	node->setImageStretchY(SpriteNode::ESTRETCH_CROP);
	node->setImagePivotPoint(vector2df(2.f, 3.f));
	node->setWrapType(4);
	node->setFlipY(true);
	node->setBlendType(1);
	CPropertyContainer changed;
	node->saveProperties(changed);
	EXPECT_EQ(changed.indexOf("ImageStretchX"), -1) << "the follow mode is not written";
	EXPECT_EQ(changed.getInt("ImageStretchY"), 3);

	// Starts without a texture, so the picture found after loading must come from the container.
	// It is compared by address: the saved entry leads back to the same atlas texture object.
	SpriteNode* loaded = sprite(nullptr);
	loaded->loadProperties(changed);
	EXPECT_EQ(loaded->getImageStretchX(), 0);
	EXPECT_EQ(loaded->getImageStretchY(), 3);
	EXPECT_EQ(loaded->getImagePivotPoint(), vector2df(2.f, 3.f));
	EXPECT_EQ(loaded->getWrapType(), 4);
	EXPECT_FALSE(loaded->getFlipX());
	EXPECT_TRUE(loaded->getFlipY());
	EXPECT_EQ(loaded->getBlendType(), 1);
	EXPECT_EQ(loaded->getMaterial().MaterialType, video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD);
	EXPECT_EQ(loaded->getAtlasTexture(), Red.get());
	EXPECT_EQ(loaded->getBounds(), node->getBounds()) << "the saved Bounds, followed no more";

	// Three kinds of unusable value with different outcomes: a wrap type out of range keeps the
	// old 4, an unknown blend type falls back to 0 and resets the material with it, and a texture
	// entry of the wrong type clears the texture.
	CPropertyContainer odd;
	odd.addInt("WrapType", 7);
	odd.addInt("BlendType", 5);
	odd.addBool("AtlasTexture", true);
	loaded->loadProperties(odd);
	EXPECT_EQ(loaded->getWrapType(), 4) << "7 is ignored";
	EXPECT_EQ(loaded->getBlendType(), 0);
	EXPECT_EQ(loaded->getMaterial().MaterialType, video::EMT_TRANS_ALPHACH_VERTEXALPHA);
	EXPECT_EQ(loaded->getAtlasTexture(), nullptr);
	// A value of the wrong type is not ignored like the 7 above but sets the wrap type to 0.
	CPropertyContainer boolWrap;
	boolWrap.addBool("WrapType", true);
	loaded->loadProperties(boolWrap);
	EXPECT_EQ(loaded->getWrapType(), 0);
}

TEST_F(SpriteNodeTest, PropertyTableAndCopies)
{
	SpriteNode* node = sprite(nullptr);
	// The property data is a temporary that lives until the end of the statement, long enough for
	// the setter to read it through the raw pointer.
	node->setPropertyByName("AtlasTexture", makePropertyData(Red.get()).get());
	EXPECT_EQ(node->getAtlasTexture(), Red.get());
	node->setPropertyByName("FlipX", makePropertyData(true).get());
	node->setPropertyByName("ImageStretchX", makePropertyData(int32_t(1)).get());
	node->setPropertyByName("BlendType", makePropertyData(int32_t(1)).get());
	node->setPropertyByName("WrapType", makePropertyData(int32_t(2)).get());

	// The clone comes with a reference of its own, which adopt takes over. It shares the atlas
	// texture with its source instead of copying it.
	auto copy = CSmartPointer<BaseNode>::adopt(node->clone(nullptr, nullptr));
	// This local hides the fixture's sprite() helper, so no further sprites can be made with the
	// helper below this line.
	auto* sprite = asSpriteNode(copy.get());
	ASSERT_TRUE(sprite);
	EXPECT_EQ(sprite->getAtlasTexture(), Red.get());
	EXPECT_TRUE(sprite->getFlipX());
	EXPECT_EQ(sprite->getImageStretchX(), 1);
	EXPECT_EQ(sprite->getBlendType(), 1);
	EXPECT_EQ(sprite->getWrapType(), 2);
	// The cast must refuse both a node of another type and null, so callers may pass on a pointer
	// they have not checked.
	EXPECT_EQ(asSpriteNode(Bed.Scene.get()), nullptr);
	EXPECT_EQ(asSpriteNode(nullptr), nullptr);

	auto made = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"SpriteNode", ContentId()));
	EXPECT_TRUE(asSpriteNode(made.get()));
}

// Sorting may join sprites that are apart in the tree as long as texture and blending match. Red
// and Half come from the same sheet, so they can share a draw although another texture lies
// between them.
TEST_F(SpriteNodeTest, SortedPassGroupsSpritesByTextureAndBlend)
{
	// a second sheet
	ASSERT_TRUE(test::writeSheetImage(Bed.path("other.png"), 8, 8, {{"", 0, 0, 8, 8}}));
	auto other = texture(Bed.path("other.png"));
	ASSERT_TRUE(other);
	sprite(Red.get(), vector3df(0, 0, 0));
	sprite(other.get(), vector3df(10, 0, 0));
	sprite(Half.get(), vector3df(20, 0, 0));
	// drawn last, above the others
	SpriteNode* additive = sprite(Red.get(), vector3df(30, 0, 1));
	additive->setBlendType(1);
	SpriteNode* hidden = sprite(Red.get(), vector3df(40, 0, 0));
	hidden->setTintColor(irr::video::SColor(0, 255, 255, 255));
	// The child's own alpha is full and its texture is set, so the transparent parent is the sole
	// reason for it to stay out of the draws.
	auto child = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), hidden));
	child->setAtlasTexture(other.get());
	child->setTintColor(irr::video::SColor(255, 255, 255, 255));

	Bed.Scenes->setSortRenderables(true);
	Bed.renderFrame();
	// the sheet's two together, the other sheet's two together, the additive
	// one; the transparent sprite adds nothing, and so does its child, whose
	// tint takes the parent's alpha
	ASSERT_EQ(Bed.Backend.Draws.size(), 3u);
	// Sheet, other sheet and additive sprite give 2 + 1 + 1 = 4 quads in three draws. The count
	// shows that nothing was lost by grouping and that neither the hidden sprite nor its child
	// slipped in.
	size_t quads = 0;
	for (const auto& draw : Bed.Backend.Draws)
		quads += draw.PrimitiveCount / 2;
	EXPECT_EQ(quads, 4u);
	int additiveDraws = 0;
	for (const auto& draw : Bed.Backend.Draws) {
		additiveDraws += draw.Material.MaterialType == video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD;
		EXPECT_NE(draw.Material.getTexture(0), nullptr);
	}
	EXPECT_EQ(additiveDraws, 1);

	// Unsorted, the order is sheet, other sheet, sheet, additive. The third sprite can no longer
	// join the first, which makes four draws of one quad.
	Bed.Scenes->setSortRenderables(false);
	Bed.renderFrame();
	EXPECT_EQ(Bed.Backend.Draws.size(), 4u) << "in tree order every change of texture is a draw";
}

TEST_F(SpriteNodeTest, FromFrameToFrameASpriteDrawsByItsTextureAndItsParentsAlpha)
{
	auto* group = Bed.addToScene<BaseNode>();
	auto node = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), group));
	// Renders a new frame and counts its quads. The recorded draws cover the latest frame, so the
	// second call below returns 1 again and not 2.
	const auto quads = [&] {
		Bed.renderFrame();
		size_t count = 0;
		for (const auto& draw : Bed.Backend.Draws)
			count += draw.PrimitiveCount / 2;
		return count;
	};
	EXPECT_EQ(quads(), 0u) << "no texture yet";
	node->setAtlasTexture(Red.get());
	EXPECT_EQ(quads(), 1u);
	// Nothing changed since the last frame, and the sprite must still be drawn.
	EXPECT_EQ(quads(), 1u);
	// No update is called by hand here: rendering has to carry the parent's new alpha down to the
	// child, and back up again when the parent becomes opaque.
	group->setTintColor(irr::video::SColor(0, 255, 255, 255));
	EXPECT_EQ(quads(), 0u) << "clear under a clear parent";
	group->setTintColor(irr::video::SColor(255, 255, 255, 255));
	EXPECT_EQ(quads(), 1u);
	node->setAtlasTexture(nullptr);
	EXPECT_EQ(quads(), 0u);
}

// The sprite is not touched between the two frames. Its material has to pick up the texture that
// its atlas picture gets from the new device.
TEST_F(SpriteNodeTest, NextFrameAfterANewDeviceDrawsWithTheNewTexture)
{
	sprite(Red.get());
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	ASSERT_TRUE(Bed.recreateDevice());
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	// the old texture is gone with its driver: only the new one may be named
	irr::video::ITexture* now = Red->getTextureContent()->getTexture();
	ASSERT_NE(now, nullptr);
	EXPECT_EQ(Bed.Backend.Draws[0].Material.getTexture(0), now);
	// Looking the texture up by name in the current driver shows that the pointer belongs to the
	// new device and is not left over from the old one.
	EXPECT_EQ(Bed.getVideoDevice()->getVideoDriver()->findTexture(now->getName()), now);
}

// "ui/red.png" (16 x 8 of a 128 x 64 sheet) under a parent at (100, 50): drawn
// one texel per pixel on whole pixels or not, and the filter of its draw.
TEST_F(SpriteNodeTest, OnlySpritesDrawnOneTexelPerPixelOnWholePixelsAreFilteredNearest)
{
	// A quad counts as aligned when it shows one texel per pixel and its corners fall on whole
	// pixels. The scales of parent and child are multiplied first, so 0.5 and 2 cancel out. A
	// quarter turn takes the corner (1, 2) to (-2, 1), still whole numbers, while 30 degrees does
	// not. Bounds stretched to 40 spread 16 texels over 40 pixels and lose the alignment.
	struct SCase
	{
		const char* Name;
		vector3df ParentScale;
		vector3df Position, Rotation, Scale;
		vector2df Pivot;
		bool FlipX;
		int32_t Stretch;
		vector3df Bounds;
		bool Aligned;
	};
	const vector3df one(1, 1, 1), none(0, 0, 0);
	const SCase cases[] = {
		{"whole pixels", one, {0, 0, 0}, none, one, {0, 0}, false, 0, none, true},
		{"half a pixel across", one, {0.5f, 0, 0}, none, one, {0, 0}, false, 0, none, false},
		{"scaled", one, {0, 0, 0}, none, {2, 2, 1}, {0, 0}, false, 0, none, false},
		{"scaled along y", one, {0, 0, 0}, none, {1, 2, 1}, {0, 0}, false, 0, none, false},
		{"under a scaled parent", {2, 2, 1}, {0, 0, 0}, none, one, {0, 0}, false, 0, none, false},
		{"a parent's scale undone", {0.5f, 0.5f, 1}, {0, 0, 0}, none, {2, 2, 1}, {0, 0}, false, 0, none, true},
		{"turned a quarter", one, {0, 0, 0}, {0, 0, 90}, one, {0, 0}, false, 0, none, true},
		{"turned upside down", one, {0, 0, 0}, {0, 0, 180}, one, {0, 0}, false, 0, none, true},
		{"turned 30 degrees", one, {0, 0, 0}, {0, 0, 30}, one, {0, 0}, false, 0, none, false},
		{"mirrored", one, {0, 0, 0}, none, one, {0, 0}, true, 0, none, true},
		{"mirrored by a negative scale", one, {0, 0, 0}, none, {-1, 1, 1}, {0, 0}, false, 0, none, true},
		// four pixels cut on the left: four texels
		{"cropped", one, {0, 0, 0}, none, one, {5, 0}, false, SpriteNode::ESTRETCH_CROP, {40, 20, 0}, true},
		{"stretched to its bounds", one, {0, 0, 0}, none, one, {0, 0}, false, SpriteNode::ESTRETCH_BOUNDS, {40, 20, 0}, false},
	};
	for (const SCase& entry : cases) {
		SCOPED_TRACE(entry.Name);
		// The parent has no texture and draws nothing, so the single draw expected below is the
		// child's.
		auto* parent = Bed.addToScene<SpriteNode>();
		parent->setPosition(vector3df(100, 50, 0));
		parent->setScale(entry.ParentScale);
		auto child = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), parent));
		child->setPosition(entry.Position);
		child->setRotation(entry.Rotation);
		child->setScale(entry.Scale);
		child->setFlipX(entry.FlipX);
		child->setImagePivotPoint(entry.Pivot);
		child->setBounds(entry.Bounds);
		child->setImageStretchX(entry.Stretch);
		child->setImageStretchY(entry.Stretch);
		child->setAtlasTexture(Red.get());
		// Updating the parent reaches the child as well; the child's quad is read next without an
		// update of its own.
		parent->updateAbsoluteTransform();
		child->updateAbsoluteTint();
		EXPECT_EQ(child->getQuad().TexelAligned, entry.Aligned);
		Bed.renderFrame();
		ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
		// Aligned quads are drawn with neither bilinear filtering nor mipmaps, and the others with
		// both.
		EXPECT_EQ(Bed.Backend.Draws[0].Material.TextureLayer[0].BilinearFilter, !entry.Aligned);
		EXPECT_EQ(Bed.Backend.Draws[0].Material.UseMipMaps, !entry.Aligned);
		// The nodes of earlier cases stay in the scene. Hiding them keeps the next frame at one
		// draw.
		parent->setVisible(false);
	}
}

// Sprites next to each other share a draw when their material keys are equal, and a different wrap
// mode or blend type must therefore give a different key.
TEST_F(SpriteNodeTest, EqualSpriteMaterialsShareADrawByTheirKeys)
{
	SpriteNode* first = sprite(Red.get(), vector3df(0, 0, 0));
	SpriteNode* second = sprite(Half.get(), vector3df(20, 0, 0));
	SpriteNode* repeated = sprite(Red.get(), vector3df(40, 0, 0));
	repeated->setWrapType(irr::video::ETC_REPEAT);
	SpriteNode* additive = sprite(Red.get(), vector3df(60, 0, 0));
	additive->setBlendType(1);
	// The keys have to be valid before the first frame, straight after the setters.
	for (SpriteNode* node : {first, second, repeated, additive})
		EXPECT_TRUE(node->getQuad().MaterialKey.isValid());
	Bed.renderFrame();
	// in tree order: the sheet's two normal ones, then each change of the material
	ASSERT_EQ(Bed.Backend.Draws.size(), 3u);
	// Two quads of two triangles: the first two sprites were joined.
	EXPECT_EQ(Bed.Backend.Draws[0].PrimitiveCount, 4u);
	EXPECT_EQ(Bed.Backend.Draws[1].Material.TextureLayer[0].TextureWrapU, irr::video::ETC_REPEAT);
	EXPECT_EQ(Bed.Backend.Draws[2].Material.MaterialType, video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD);
	// the key names the texture the quad is drawn with
	EXPECT_EQ(first->getQuad().MaterialKey.Texture, Red->getTextureContent()->getTexture());
	EXPECT_EQ(first->getQuad().MaterialKey, video::makeMaterialKey(first->getMaterial()));
	EXPECT_EQ(additive->getQuad().MaterialKey, video::makeMaterialKey(additive->getMaterial()));

	// a copy carries its source's material and so its key
	auto copy = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId()));
	copy->copyFrom(additive, nullptr);
	EXPECT_EQ(copy->getQuad().MaterialKey.Fields, additive->getQuad().MaterialKey.Fields);
}

// The atlas coordinates are fractions of the sheet, so a replaced texture of another size changes
// the texels per pixel while the quad keeps its place.
TEST_F(SpriteNodeTest, ATextureMadeAgainInAnotherSizeEndsTheTexelAlignment)
{
	SpriteNode* node = sprite(Red.get());
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	EXPECT_FALSE(Bed.Backend.Draws[0].Material.TextureLayer[0].BilinearFilter);

	// a driver that scales the sheet to twice its width: two texels per pixel
	video::CVideoDevice* device = Bed.getVideoDevice();
	// At 256 texels wide, the picture's share of 0.125 is 32 texels, shown on 16 pixels.
	auto image = CSmartPointer<irr::video::IImage>::adopt(device->getVideoDriver()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(256, 64)));
	irr::video::ITexture* wider = device->createTexture(image.get(), "wider");
	ASSERT_TRUE(wider);
	Red->getTextureContent()->setTexture(device, wider, image.get());
	// Releases the test's own reference. The content must hold one itself, because the next frame
	// still draws with this texture.
	wider->drop();
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	EXPECT_TRUE(Bed.Backend.Draws[0].Material.TextureLayer[0].BilinearFilter);
	// Read after the frame, since it is the rendering that notices the new size and clears the
	// flag.
	EXPECT_FALSE(node->getQuad().TexelAligned);
}

} // namespace
} // namespace korvix
