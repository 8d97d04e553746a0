/*
 * Puts quads and vertex buffers into the batch and looks at the draws that reach a recording
 * backend, so nothing is rendered. The fixture calls begin() before each test; a test then adds
 * geometry and calls end(), which sends out what is still collected. What splits one draw from the
 * next is the main subject: full arrays, a change of material, a switch between quads and buffers,
 * and strips. Geometry is marked by its X position, so that recorded vertices tell which input
 * they came from.
 */
#include "engine/video/CQuadBatch.h"
#include "engine/video/MaterialTypes.h"
#include "engine/video/SMaterialKey.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CRecordingBatchBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvix::video {
namespace {

using irr::scene::EPT_TRIANGLES;
using irr::scene::EPT_TRIANGLE_STRIP;

class CQuadBatchTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		MaterialA.MaterialType = EMT_TRANS_ALPHACH_VERTEXALPHA;
		MaterialB.MaterialType = EMT_TRANS_ALPHACH_VERTEXALPHA_ADD;
		Batch->begin();
	}

	// Gives a unit square whose first vertex lies at x, the mark that tests look for in the draws.
	// The quad keeps a pointer to the material, so the material has to outlive it.
	static SQuad makeQuad(const irr::video::SMaterial* material, float x)
	{
		SQuad quad;
		quad.Material = material;
		const float corners[4][2] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
		for (int i = 0; i < 4; ++i)
			quad.Vertices[i].Pos.set(corners[i][0], corners[i][1], 0.0f);
		return quad;
	}

	// n triangles over 3n vertices, x marking the buffer
	static SVertexBuffer makeTriangles(const irr::video::SMaterial& material, uint32_t triangles, float x)
	{
		SVertexBuffer buffer;
		buffer.Material = material;
		buffer.PrimitiveCount = triangles;
		// Y counts the vertices and the indices start at 0 in each buffer, so a joined draw is
		// right only if the batch moves the indices of later buffers. The cast to 16 bits limits a
		// buffer to 65536 vertices.
		for (uint32_t i = 0; i < triangles * 3; ++i) {
			buffer.Vertices.emplace_back(x, static_cast<float>(i), 0, 0, 0, -1, irr::video::SColor(255, 255, 255, 255),
				0, 0);
			buffer.Indices.push_back(static_cast<uint16_t>(i));
		}
		return buffer;
	}

	// Declared before Batch, which is given its address: members are destroyed in reverse order,
	// so the backend outlives the batch.
	test::CRecordingBatchBackend Backend;
	CSmartPointer<CQuadBatch> Batch = CSmartPointer<CQuadBatch>::adopt(new CQuadBatch(&Backend));
	irr::video::SMaterial MaterialA;
	irr::video::SMaterial MaterialB;
};

TEST_F(CQuadBatchTest, HoldsUpTo1023QuadsAndTheNextOneFlushesFirst)
{
	// 1023 quads make 4092 vertices and stay collected. The next one sends them out first and is
	// then kept for end(), so no quad is lost or drawn twice.
	for (int i = 0; i < 1023; ++i)
		Batch->addQuad(makeQuad(&MaterialA, static_cast<float>(i)));
	EXPECT_TRUE(Backend.Draws.empty());
	Batch->addQuad(makeQuad(&MaterialA, 1023.0f));
	ASSERT_EQ(Backend.Draws.size(), 1u);
	EXPECT_EQ(Backend.Draws[0].PrimitiveCount, 2046u);
	EXPECT_EQ(Backend.Draws[0].Vertices.size(), 4092u);
	EXPECT_EQ(Backend.Draws[0].Type, EPT_TRIANGLES);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 2u);
	EXPECT_EQ(Backend.Draws[1].PrimitiveCount, 2u);
	EXPECT_EQ(Backend.Draws[1].Vertices[0].Pos.X, 1023.0f);

	// the shared indices: two triangles per quad over its own four vertices
	const std::vector<uint16_t> last(Backend.Draws[0].Indices.end() - 6, Backend.Draws[0].Indices.end());
	// The last of the 1023 quads has number 1022 and starts at vertex 1022 * 4 = 4088.
	EXPECT_EQ(last, (std::vector<uint16_t>{4088, 4089, 4090, 4088, 4090, 4091}));
}

TEST_F(CQuadBatchTest, EveryChangeOfMaterialIsOneDraw)
{
	Batch->addQuad(makeQuad(&MaterialA, 0));
	Batch->addQuad(makeQuad(&MaterialB, 1));
	// A after B does not go back into the first draw: joining it there would change the order in
	// which blended quads are laid over each other.
	Batch->addQuad(makeQuad(&MaterialA, 2));
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 3u);
	const irr::video::E_MATERIAL_TYPE expected[] = {
		EMT_TRANS_ALPHACH_VERTEXALPHA, EMT_TRANS_ALPHACH_VERTEXALPHA_ADD, EMT_TRANS_ALPHACH_VERTEXALPHA};
	for (size_t i = 0; i < 3; ++i) {
		EXPECT_EQ(Backend.Draws[i].Material.MaterialType, expected[i]);
		EXPECT_EQ(Backend.Draws[i].PrimitiveCount, 2u);
		EXPECT_EQ(Backend.Draws[i].Vertices[0].Pos.X, static_cast<float>(i));
	}
}

TEST_F(CQuadBatchTest, BeginForgetsWhatWasCollectedAndNullMaterialsAreIgnored)
{
	Batch->addQuad(makeQuad(&MaterialA, 0));
	Batch->begin();
	// With nothing collected, a flush must not reach the backend as an empty draw.
	Batch->flush();
	Batch->addQuad(makeQuad(nullptr, 1));
	const irr::core::vector2df corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	Batch->addQuadFromCorners(nullptr, corners, corners, 0.0f, irr::video::SColor(255, 0, 0, 0));
	Batch->end();
	EXPECT_TRUE(Backend.Draws.empty());
	EXPECT_EQ(Backend.Begins, 2);
}

TEST_F(CQuadBatchTest, QuadFromCornersTakesCornerAndCoordinateByIndex)
{
	const irr::core::vector2df corners[4] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
	const irr::core::vector2df uvs[4] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
	const irr::video::SColor colour(128, 10, 20, 30);
	Batch->addQuadFromCorners(&MaterialA, corners, uvs, 7.0f, colour);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 1u);
	for (int i = 0; i < 4; ++i) {
		const SQuadVertex& vertex = Backend.Draws[0].Vertices[i];
		EXPECT_EQ(vertex.Pos, irr::core::vector3df(corners[i].X, corners[i].Y, 7.0f));
		EXPECT_EQ(vertex.TCoords, uvs[i]);
		EXPECT_EQ(vertex.Color, colour);
	}
}

TEST_F(CQuadBatchTest, BuffersOfOneMaterialShareADrawAndKeepTheirOwnGeometry)
{
	const SVertexBuffer first = makeTriangles(MaterialA, 1, 100.0f);
	const SVertexBuffer second = makeTriangles(MaterialA, 2, 200.0f);
	Batch->addBuffer(&first);
	Batch->addBuffer(&second);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 1u);
	EXPECT_EQ(Backend.Draws[0].PrimitiveCount, 3u);
	// the second buffer's indices were moved past the first one's vertices
	const std::vector<SQuadVertex> drawn = test::CRecordingBatchBackend::resolve(Backend.Draws[0]);
	// 3 + 6 vertices. Had the second buffer's indices stayed as they were, its first triangle
	// would show X 100 instead of 200.
	ASSERT_EQ(drawn.size(), 9u);
	for (size_t i = 0; i < 9; ++i)
		EXPECT_EQ(drawn[i].Pos.X, i < 3 ? 100.0f : 200.0f) << i;
	EXPECT_EQ(drawn[3].Pos.Y, 0.0f);
}

TEST_F(CQuadBatchTest, AQuadAfterABufferStartsANewDraw)
{
	// One material throughout, yet three draws: quads use the shared quad indices and buffers
	// bring their own, so neither joins the other.
	const SVertexBuffer buffer = makeTriangles(MaterialA, 1, 0.0f);
	Batch->addBuffer(&buffer);
	Batch->addQuad(makeQuad(&MaterialA, 5));
	Batch->addBuffer(&buffer);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 3u);
	EXPECT_EQ(Backend.Draws[1].Vertices.size(), 4u);
	EXPECT_EQ(Backend.Draws[1].Vertices[0].Pos.X, 5.0f);
}

TEST_F(CQuadBatchTest, StripsAreNeverJoined)
{
	SVertexBuffer strip;
	strip.Material = MaterialA;
	strip.PrimitiveType = EPT_TRIANGLE_STRIP;
	strip.PrimitiveCount = 2;
	// A strip of two triangles needs four indices. Laid end to end, two strips would gain extra
	// triangles between them, so each goes out alone with its indices unmoved.
	strip.Vertices.resize(4);
	strip.Indices = {0, 1, 2, 3};
	Batch->addBuffer(&strip);
	Batch->addBuffer(&strip);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 2u);
	EXPECT_EQ(Backend.Draws[0].Type, EPT_TRIANGLE_STRIP);
	EXPECT_EQ(Backend.Draws[1].Indices, (std::vector<uint16_t>{0, 1, 2, 3}));
}

TEST_F(CQuadBatchTest, ABufferThatWouldFillTheArraysFlushesFirst)
{
	for (int i = 0; i < 1000; ++i)
		Batch->addQuad(makeQuad(&MaterialA, static_cast<float>(i)));
	Batch->end();
	Backend.Draws.clear();
	const SVertexBuffer buffer = makeTriangles(MaterialA, 1000, 0.0f); // 3000 vertices
	// The first buffer fits and waits. The second would bring the total to 6000 vertices, so the
	// first is drawn before it is taken in.
	Batch->addBuffer(&buffer);
	Batch->addBuffer(&buffer);
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 2u);
	EXPECT_EQ(Backend.Draws[0].PrimitiveCount, 1000u);
	EXPECT_EQ(Backend.Draws[1].PrimitiveCount, 1000u);
}

TEST_F(CQuadBatchTest, ABufferLargerThanTheArraysIsDrawnOnItsOwn)
{
	// The waiting quad has to go out before the large buffer to keep the order. The buffer is then
	// drawn with its own indices, up to 4499, and the quad after it starts a new draw although the
	// material is the same.
	Batch->addQuad(makeQuad(&MaterialA, 0));
	const SVertexBuffer large = makeTriangles(MaterialB, 1500, 9.0f); // 4500 vertices and indices
	Batch->addBuffer(&large);
	Batch->addQuad(makeQuad(&MaterialB, 1));
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 3u);
	EXPECT_EQ(Backend.Draws[0].PrimitiveCount, 2u);
	EXPECT_EQ(Backend.Draws[1].PrimitiveCount, 1500u);
	EXPECT_EQ(Backend.Draws[1].Vertices.size(), 4500u);
	EXPECT_EQ(Backend.Draws[1].Material.MaterialType, EMT_TRANS_ALPHACH_VERTEXALPHA_ADD);
	EXPECT_EQ(Backend.Draws[1].Indices.back(), 4499u);
	EXPECT_EQ(Backend.Draws[2].Vertices.size(), 4u);
	EXPECT_EQ(Batch->getVertexCount(), 0u);
}

TEST_F(CQuadBatchTest, UnsafeBuffersAreRefusedWithALogLine)
{
	struct SCase
	{
		const char* Name;
		// Changes a buffer of one triangle that would otherwise be drawn. Where Logged is null,
		// the refusal is checked but not its log line.
		void (*Spoil)(SVertexBuffer&);
		const char* Logged;
	};
	// The buffer has vertices 0 to 2, so index 3 is the first one past them; two triangles need
	// six indices and there are three.
	const SCase cases[] = {
		{"32-bit indices",
			[](SVertexBuffer& b) {
				b.IndexType = irr::video::EIT_32BIT;
				b.Indices32 = {0, 1, 2};
			},
			"Quad batch: a buffer with 32-bit indices cannot be drawn; ignored."},
		{"index past the vertices", [](SVertexBuffer& b) { b.Indices[2] = 3; }, "Quad batch: a buffer has an index past its vertices; ignored."},
		{"too few indices", [](SVertexBuffer& b) { b.PrimitiveCount = 2; }, "Quad batch: a buffer has fewer indices than its primitive count needs; ignored."},
		{"at the driver's primitive limit", [](SVertexBuffer& b) { b.PrimitiveCount = 65535; }, nullptr},
	};
	for (const SCase& entry : cases) {
		SCOPED_TRACE(entry.Name);
		test::CScopedLogCapture log;
		SVertexBuffer buffer = makeTriangles(MaterialA, 1, 0.0f);
		entry.Spoil(buffer);
		Batch->addBuffer(&buffer);
		Batch->end();
		// Draws is not cleared between the cases, so it has to stay empty throughout.
		EXPECT_TRUE(Backend.Draws.empty());
		if (entry.Logged) {
			EXPECT_TRUE(log.contains(entry.Logged, ELL_WARNING));
		}
	}
	Batch->addBuffer(nullptr);
	Batch->end();
	EXPECT_TRUE(Backend.Draws.empty());
}


TEST_F(CQuadBatchTest, DrawsOfTexelAlignedQuadsAloneAreFilteredNearestWithoutMipMaps)
{
	irr::video::SMaterial bilinear = MaterialA;
	bilinear.TextureLayer[0].BilinearFilter = true;
	struct SCase
	{
		const char* Name;
		std::function<void(irr::video::SMaterial&)> Spoil;
		// Nearest is the result expected for the whole draw: a draw has one material, so one quad
		// that is not aligned, first or second, keeps the filtering for both.
		bool FirstAligned, SecondAligned;
		bool Transformed;
		bool Nearest;
	};
	const SCase cases[] = {
		{"all aligned", [](irr::video::SMaterial&) {}, true, true, false, true},
		{"one not aligned", [](irr::video::SMaterial&) {}, true, false, false, false},
		{"the first not aligned", [](irr::video::SMaterial&) {}, false, true, false, false},
		{"under a transform", [](irr::video::SMaterial&) {}, true, true, true, false},
		{"trilinear", [](irr::video::SMaterial& m) { m.TextureLayer[0].TrilinearFilter = true; }, true, true, false, false},
		{"anisotropic", [](irr::video::SMaterial& m) { m.TextureLayer[0].AnisotropicFilter = 4; }, true, true, false, false},
		{"level bias", [](irr::video::SMaterial& m) { m.TextureLayer[0].LODBias = 8; }, true, true, false, false},
		{"texture matrix", [](irr::video::SMaterial& m) { m.getTextureMatrix(0).setTextureScale(2, 2); }, true, true, false,
			false},
	};
	for (const SCase& entry : cases) {
		SCOPED_TRACE(entry.Name);
		irr::video::SMaterial material = bilinear;
		entry.Spoil(material);
		Backend.Draws.clear();
		Batch->begin();
		if (entry.Transformed) {
			irr::core::matrix4 world;
			// Half a unit takes the quads off the texel grid although they are still marked as
			// aligned.
			world.setTranslation(irr::core::vector3df(0.5f, 0, 0));
			Batch->setWorldTransform(world);
		}
		SQuad first = makeQuad(&material, 0), second = makeQuad(&material, 1);
		first.TexelAligned = entry.FirstAligned;
		second.TexelAligned = entry.SecondAligned;
		Batch->addQuad(first);
		Batch->addQuad(second);
		Batch->end();
		ASSERT_EQ(Backend.Draws.size(), 1u);
		const irr::video::SMaterial& drawn = Backend.Draws[0].Material;
		EXPECT_EQ(drawn.TextureLayer[0].BilinearFilter, !entry.Nearest);
		EXPECT_EQ(drawn.UseMipMaps, !entry.Nearest);
		// nothing else of the material changes
		irr::video::SMaterial expected = material;
		expected.TextureLayer[0].BilinearFilter = drawn.TextureLayer[0].BilinearFilter;
		expected.UseMipMaps = drawn.UseMipMaps;
		EXPECT_FALSE(drawn != expected);
	}
}

TEST_F(CQuadBatchTest, TheNearestDrawLeavesTheCollectedMaterialAsItWas)
{
	MaterialA.TextureLayer[0].BilinearFilter = true;
	const irr::core::vector2df corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	SQuad aligned = makeQuad(&MaterialA, 0);
	aligned.TexelAligned = true;
	// a full draw of aligned quads, then one more into the next draw, then a
	// quad from corners (never known to be aligned) of an equal material
	for (int i = 0; i < 1024; ++i)
		Batch->addQuad(aligned);
	// An equal material at another address has to join the one quad still waiting, which makes
	// four triangles. Had the first draw left its nearest filtering in the collected material, the
	// second draw could not be bilinear again.
	const irr::video::SMaterial copy = MaterialA;
	Batch->addQuadFromCorners(&copy, corners, corners, 0.0f, irr::video::SColor(255, 255, 255, 255));
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), 2u);
	EXPECT_FALSE(Backend.Draws[0].Material.TextureLayer[0].BilinearFilter);
	EXPECT_EQ(Backend.Draws[1].PrimitiveCount, 4u);
	EXPECT_TRUE(Backend.Draws[1].Material.TextureLayer[0].BilinearFilter);
	EXPECT_TRUE(Backend.Draws[1].Material.UseMipMaps);
}

// Quads of equal and different materials, with and without keys: the draws
// are those that comparing every material whole with the last one makes.
TEST_F(CQuadBatchTest, KeyedMaterialsSplitTheDrawsAsTheWholeComparisonDoes)
{
	// An address with no texture behind it: it makes the materials differ and must not be
	// dereferenced.
	irr::video::ITexture* const other = reinterpret_cast<irr::video::ITexture*>(0x2000);
	// Entries 0, 1 and 4 stay equal to MaterialA and 2 equals 3, so quads with different material
	// pointers can still belong together.
	std::vector<irr::video::SMaterial> materials(8, MaterialA);
	materials[2].setTexture(0, other);
	materials[3].setTexture(0, other);
	materials[5].TextureLayer[0].TextureWrapU = irr::video::ETC_REPEAT;
	materials[6].DiffuseColor.set(1, 2, 3, 4); // no key
	materials[7] = MaterialB;
	// material index and whether the quad carries its key
	const std::pair<int, bool> sequence[] = {{0, true}, {1, true}, {1, true}, {2, true}, {3, true}, {4, false},
		{0, true}, {5, true}, {0, false}, {1, true}, {6, false}, {6, false}, {7, true}, {7, false}, {0, true}};
	std::vector<int> expectedQuadsPerDraw;
	const irr::video::SMaterial* last = nullptr;
	float x = 0;
	for (const auto& [index, keyed] : sequence) {
		const irr::video::SMaterial& material = materials[static_cast<size_t>(index)];
		// The expected split comes from whole comparisons alone, without the keys. The sequence
		// starts with 0, 1, 1, 2, 3, which gives a draw of three quads and then one of two.
		if (!last || *last != material)
			expectedQuadsPerDraw.push_back(0);
		++expectedQuadsPerDraw.back();
		last = &material;
		SQuad quad = makeQuad(&material, x++);
		// Quads with and without a key follow each other in both orders, so the batch has to
		// handle a comparison in which one side has none.
		if (keyed)
			quad.MaterialKey = makeMaterialKey(material);
		Batch->addQuad(quad);
	}
	Batch->end();
	ASSERT_EQ(Backend.Draws.size(), expectedQuadsPerDraw.size());
	// A quad has four vertices and carries its number as X. Counting on across the draws shows a
	// quad lost, repeated or out of order; 15 have to come out in the end.
	float next = 0;
	for (size_t i = 0; i < Backend.Draws.size(); ++i) {
		SCOPED_TRACE(i);
		const auto& draw = Backend.Draws[i];
		ASSERT_EQ(draw.PrimitiveCount, 2u * static_cast<uint32_t>(expectedQuadsPerDraw[i]));
		for (size_t v = 0; v < draw.Vertices.size(); v += 4)
			EXPECT_EQ(draw.Vertices[v].Pos.X, next++);
	}
	EXPECT_EQ(next, x);
}

} // namespace
} // namespace korvix::video
