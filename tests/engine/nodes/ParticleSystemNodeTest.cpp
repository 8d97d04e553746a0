/*
 * Tests a node that owns an array of particles, moves and ages them, and draws them as textured
 * quads. Most tests set up the node in the shared fixture, then either call updateParticles with a
 * number of milliseconds or alternate rendered frames with timer ticks. The two are not
 * interchangeable: a frame hooks node and emitter up to the scene's timers, and a tick then lets
 * the emitter add particles and the node age them. Results are read from the particle array, from
 * the vertex buffer (four vertices a particle) or from the draws the recording backend kept.
 */
#include "engine/core/CTimerManager.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/ParticleCollection.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/nodes/PointEmitter.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataString.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/CScopedRandom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;
using irr::core::vector3df;

// Emitters at (0, 0): "Steady" 100 particles per second living 10 s, "Brief"
// living 60 ms.
const char* const EffectsXml = R"(<ParticleCollection>
	<ParticleEmitter Type="PointEmitter"><Properties>
		<string Name="Name" Value="Steady"/>
		<vector2d Name="PPSRange" Value="100.000000, 100.000000"/>
		<vector2d Name="LifeTimeRange" Value="10000.000000, 10000.000000"/>
	</Properties></ParticleEmitter>
	<ParticleEmitter Type="RectangleEmitter"><Properties>
		<string Name="Name" Value="Brief"/>
		<vector2d Name="PPSRange" Value="100.000000, 100.000000"/>
		<vector2d Name="LifeTimeRange" Value="60.000000, 60.000000"/>
	</Properties></ParticleEmitter>
</ParticleCollection>)";

// The long default lifetime outlasts the steps these tests make, so a particle disappears only
// where a test passes a shorter one.
Particle still(const vector2df& position, uint32_t lifeTime = 100000)
{
	Particle particle;
	particle.Position = position;
	particle.LifeTime = lifeTime;
	return particle;
}

// A shown scene with the "ui/red.png" atlas texture (16 x 8 pixels) and the
// effects above loaded.
class ParticleSystemNodeTest : public ::testing::Test
{
protected:
	// A failed ASSERT in here keeps the test body from running, so the tests can use Red, Effects
	// and Node without checking them again.
	void SetUp() override
	{
		const std::string atlasPath = test::writeUiAtlas(Bed.Folder.path());
		ASSERT_FALSE(atlasPath.empty());
		// The atlas collection is loaded before one of its pictures is asked for by name, and the
		// fixture holds on to both for the whole test.
		Sheets = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlasPath, false));
		Red = CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture("ui/red.png", false));
		ASSERT_TRUE(Red);
		Bed.Folder.writeFile("effects.xml", EffectsXml);
		Effects = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_PARTICLE_COLLECTION, Bed.path("effects.xml")));
		ASSERT_TRUE(Effects);
		// The pointer is a plain one: the node lives through its place in the scene, so a test
		// that takes it out must not use Node afterwards.
		Node = Bed.addToScene<ParticleSystemNode>();
	}

	// One 30 ms step of the scene's timers, which the application's updates drive.
	void tick() { Bed.Scene->getSceneTimerManager()->update(30); }
	// Particles put in by the test, without an emitter.
	void place(std::initializer_list<Particle> particles)
	{
		// grow(1) gives the index of the slot it added, so the particles land in the array in list
		// order, and quad k later belongs to particle k until a removal reorders them.
		ParticleArray& array = Node->getParticles();
		for (const Particle& particle : particles)
			array[array.grow(1)] = particle;
	}
	// Corners count 0 to 3 as top-left, top-right, bottom-right, bottom-left, so quad 2's
	// bottom-right is vertex 4 * 2 + 2 = 10. Positions are in the node's frame, before its
	// transform.
	vector2df corner(uint32_t quad, int corner) const
	{
		const auto& vertex = Node->getVertexBuffer().Vertices[4 * quad + corner];
		return vector2df(vertex.Pos.X, vertex.Pos.Y);
	}
	// Finds the draw by its material type and gives null when the last frame drew no particles,
	// which some tests check for.
	const test::CRecordingBatchBackend::SDraw* particleDraw() const
	{
		return Bed.Backend.findTriangleDraw(video::EMT_TRANS_ALPHACH_VERTEXALPHA);
	}

	// The member order matters: members are destroyed in reverse, so the content references below
	// are released while Bed still exists, and the random scope ends last.
	test::CScopedRandom Random;
	test::CSceneBed Bed;
	CSmartPointer<CContent> Sheets;
	CSmartPointer<AtlasTexture> Red;
	CSmartPointer<CContent> Effects;
	ParticleSystemNode* Node = nullptr;
};

// Each quad is centred on its particle, the atlas picture's size times the
// scale, turned by the angle in whole degrees toward zero.
TEST_F(ParticleSystemNodeTest, QuadCornersFollowScaleAndAngle)
{
	const struct
	{
		float Scale;
		float Angle;
		// The expected angle is a whole number that drops the fraction toward zero: 45.7 gives 45,
		// and -30.9 gives -30 where rounding down would give -31.
		int DrawnDegrees;
	} cases[] = {{2.f, 0.f, 0}, {1.f, 45.7f, 45}, {1.f, -30.f, -30}, {1.f, -30.9f, -30}, {0.5f, 90.f, 90},
		{1.f, 400.5f, 400},
		// spun far beyond what a whole number of degrees holds: 3e9 is 120 past a turn
		{1.f, 3e9f, 120}};
	Node->setAtlasTexture(Red.get());
	for (const auto& entry : cases) {
		Particle particle = still(vector2df(100.f, 50.f));
		particle.Scale = entry.Scale;
		particle.Angle = entry.Angle;
		place({particle});
	}
	// A step of 0 ms builds the quads without moving or ageing anything, so the positions stay
	// exactly as placed.
	ASSERT_TRUE(Node->updateParticles(0));
	for (uint32_t k = 0; k < std::size(cases); ++k) {
		SCOPED_TRACE(cases[k].Angle);
		const double radians = cases[k].DrawnDegrees * std::acos(-1.0) / 180.0;
		const double c = std::cos(radians);
		const double s = std::sin(radians);
		// Half of the 16 x 8 picture, since the corners are measured from the centre.
		const double halfWidth = 8.0 * cases[k].Scale;
		const double halfHeight = 4.0 * cases[k].Scale;
		// the corners before the turn: top-left, top-right, bottom-right, bottom-left
		const double x[4] = {-halfWidth, halfWidth, halfWidth, -halfWidth};
		const double y[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
		for (int i = 0; i < 4; ++i) {
			// With Y pointing down, a positive angle turns clockwise on the screen. For scale 0.5
			// and 90 degrees the top-left corner (-4, -2) turns into (2, -4) and is expected at
			// (102, 46).
			EXPECT_NEAR(corner(k, i).X, 100.0 + x[i] * c - y[i] * s, 1e-3) << "corner " << i;
			EXPECT_NEAR(corner(k, i).Y, 50.0 + x[i] * s + y[i] * c, 1e-3) << "corner " << i;
		}
	}
	// a scale of 2 draws the 16 x 8 picture as 32 x 16
	EXPECT_EQ(corner(0, 0), vector2df(84.f, 42.f));
	EXPECT_EQ(corner(0, 2), vector2df(116.f, 58.f));
}

TEST_F(ParticleSystemNodeTest, QuadColoursAreTheParticlesTintedByTheNode)
{
	Node->setAtlasTexture(Red.get());
	// White at alpha 128, so only the alpha is scaled: the particle's 1.0 becomes 128, while its
	// green of 0.5 gives 127.5, cut to 127.
	Node->setTintColor(irr::video::SColor(0x80FFFFFF));
	Particle particle = still(vector2df(0.f, 0.f));
	particle.Red = 1.f;
	particle.Green = 0.5f;
	particle.Blue = 0.f;
	particle.Alpha = 1.f;
	Particle drifted = particle;
	// a channel a little past its range saturates, never wraps around
	drifted.Alpha = -0.01f;
	// 1.02 * 255 is 260, which would come out as 4 if it were simply cut to a byte; the test
	// expects 255. In the same way the slightly negative alpha has to end at 0 and not near 255.
	drifted.Red = 1.02f;
	place({particle, drifted});
	Bed.renderFrame();
	ASSERT_TRUE(Node->updateParticles(0));
	const auto& vertices = Node->getVertexBuffer().Vertices;
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(vertices[i].Color.color, irr::video::SColor(128, 255, 127, 0).color) << i;
	// Vertex 4 is the first corner of the second quad, the one of the drifted particle.
	EXPECT_EQ(vertices[4].Color.color, irr::video::SColor(0, 255, 127, 0).color);
}

TEST_F(ParticleSystemNodeTest, TicksMoveAgeAndRemoveParticles)
{
	Node->setAtlasTexture(Red.get());
	Particle moving = still(vector2df(10.f, 20.f), 1000);
	moving.Velocity = vector2df(100.f, 0.f);
	moving.Acceleration = vector2df(0.f, 200.f);
	moving.AngularVelocity = 90.f;
	moving.AngularAcceleration = 10.f;
	moving.ScaleChange = -1.f;
	moving.Alpha = 1.f;
	moving.AlphaChange = -0.5f;
	// the first dies, and the last, moved into its place, dies in the same pass
	place({still(vector2df(0.f, 0.f), 30), moving, still(vector2df(5.f, 5.f), 20)});
	ASSERT_TRUE(Node->updateParticles(30));
	// One survivor proves that slot 0 is looked at again after the last particle was moved into
	// it; going straight on to slot 1 would leave the 20 ms particle alive. It also shows that an
	// age equal to the lifetime, 30 of 30 ms, already counts as dead.
	ASSERT_EQ(Node->getParticles().getCount(), 1u);
	const Particle& particle = Node->getParticles()[0];
	EXPECT_EQ(particle.Age, 30u);
	// the velocity first, then the position with the new velocity
	EXPECT_FLOAT_EQ(particle.Velocity.Y, 6.f);
	// X is 10 + 100 * 0.03. Y uses the new velocity of 200 * 0.03 = 6, hence 20 + 6 * 0.03 =
	// 20.18; with the old velocity of 0 it would still be 20.
	EXPECT_FLOAT_EQ(particle.Position.X, 13.f);
	EXPECT_FLOAT_EQ(particle.Position.Y, 20.18f);
	EXPECT_FLOAT_EQ(particle.AngularVelocity, 90.3f);
	// The angle follows the same order: the angular velocity first grows from 90 to 90.3, and that
	// new value turns the particle.
	EXPECT_FLOAT_EQ(particle.Angle, 90.3f * 0.03f);
	// All changes are per second: a scale of 1 loses 1 * 0.03, and an alpha of 1 loses 0.5 * 0.03.
	EXPECT_FLOAT_EQ(particle.Scale, 0.97f);
	EXPECT_FLOAT_EQ(particle.Alpha, 0.985f);
	for (int step = 0; step < 32; ++step)
		Node->updateParticles(30);
	// 990 ms: still there; 1020 ms: gone, and the tick says so
	EXPECT_EQ(Node->getParticles().getCount(), 1u);
	// The pass that removes the last particle still returns true. It is the next one, which starts
	// with an empty array, that returns false.
	EXPECT_TRUE(Node->updateParticles(30));
	EXPECT_EQ(Node->getParticles().getCount(), 0u);
	EXPECT_FALSE(Node->updateParticles(30));
}

// The buffer keeps its largest size; the primitive count follows the particles.
TEST_F(ParticleSystemNodeTest, TheBufferOnlyGrows)
{
	Node->setAtlasTexture(Red.get());
	// The middle particle lives 45 ms: it survives the first 30 ms step and is gone at 60 ms,
	// which leaves two particles for the second half of the test.
	place({still({0.f, 0.f}), still({1.f, 1.f}, 45), still({2.f, 2.f})});
	ASSERT_TRUE(Node->updateParticles(30));
	const video::SVertexBuffer& buffer = Node->getVertexBuffer();
	// Three particles make three quads: 6 triangles, 12 vertices and 18 indices.
	EXPECT_EQ(buffer.PrimitiveCount, 6u);
	ASSERT_EQ(buffer.Vertices.size(), 12u);
	ASSERT_EQ(buffer.Indices.size(), 18u);
	// Indices 6 to 11 belong to the second quad, whose vertices start at 4; both of its triangles
	// share the diagonal from 4 to 6.
	EXPECT_EQ(std::vector<uint16_t>(buffer.Indices.begin() + 6, buffer.Indices.begin() + 12),
		(std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
	const irr::core::rectf& uv = Red->getUVRect();
	const irr::core::vector2df expected[4] = {{uv.UpperLeftCorner.X, uv.UpperLeftCorner.Y},
		{uv.LowerRightCorner.X, uv.UpperLeftCorner.Y}, {uv.LowerRightCorner.X, uv.LowerRightCorner.Y},
		{uv.UpperLeftCorner.X, uv.LowerRightCorner.Y}};
	for (int i = 0; i < 4; ++i) {
		EXPECT_EQ(buffer.Vertices[8 + i].TCoords, expected[i]) << i;
		EXPECT_EQ(buffer.Vertices[8 + i].Pos.Z, 0.f);
	}
	ASSERT_TRUE(Node->updateParticles(30));
	// Two particles are left, so 4 triangles are drawn while the third quad's vertices stay in the
	// buffer unused. The primitive count, not the buffer size, says what is valid.
	EXPECT_EQ(buffer.PrimitiveCount, 4u);
	EXPECT_EQ(buffer.Vertices.size(), 12u);

	// another picture: every quad takes its coordinates
	auto green = CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture("ui/green.png", false));
	ASSERT_TRUE(green);
	Node->setAtlasTexture(green.get());
	// Vertex 10 is in the third quad, which has no particle at the moment. It is rewritten all the
	// same, and without another updateParticles, so a quad that comes back into use already shows
	// the new picture.
	EXPECT_EQ(buffer.Vertices[10].TCoords, green->getUVRect().LowerRightCorner);
}

TEST_F(ParticleSystemNodeTest, DrawsAllParticlesInOneDrawWithTheNodesTransform)
{
	Node->setAtlasTexture(Red.get());
	// The depth of 7 is there to show that it does not reach the world matrix expected below.
	Node->setPosition(vector3df(200.f, 100.f, 7.f));
	place({still({0.f, 0.f}), still({10.f, 0.f})});
	Node->updateParticles(0);
	Bed.renderFrame();
	const auto* draw = particleDraw();
	ASSERT_TRUE(draw);
	EXPECT_EQ(draw->PrimitiveCount, 4u);
	EXPECT_EQ(draw->Material.TextureLayer[0].Texture, Red->getTextureContent()->getTexture());
	EXPECT_TRUE(draw->Material.TextureLayer[0].BilinearFilter);
	EXPECT_TRUE(draw->Material.TextureLayer[0].TrilinearFilter);
	EXPECT_EQ(draw->Material.TextureLayer[0].TextureWrapU, irr::video::ETC_REPEAT);
	EXPECT_FALSE(draw->Material.Lighting);
	EXPECT_FALSE(draw->Material.ZWriteEnable);
	// drawn in the node's frame, its depth left to the sort; then back to screen pixels
	irr::core::matrix4 expected;
	expected.setTranslation(vector3df(200.f, 100.f, 0.f));
	EXPECT_EQ(draw->World, expected);
	ASSERT_FALSE(Bed.Backend.Transforms.empty());
	// The transform set last in the frame has to be identity, or whatever is drawn next would
	// inherit the node's offset.
	EXPECT_EQ(Bed.Backend.Transforms.back(), identityMatrix());
	// the node keeps no driver texture between frames
	EXPECT_EQ(Node->getVertexBuffer().Material.TextureLayer[0].Texture, nullptr);

	// Global particles already hold scene positions, so drawing them with the node's transform
	// would add its (200, 100) a second time.
	Node->setGlobal(true);
	Bed.renderFrame();
	ASSERT_TRUE(particleDraw());
	EXPECT_EQ(particleDraw()->World, identityMatrix());
}

TEST_F(ParticleSystemNodeTest, LocalParticlesMoveWithTheNodeGlobalOnesStay)
{
	for (const bool global : {false, true}) {
		SCOPED_TRACE(global);
		auto* node = Bed.addToScene<ParticleSystemNode>();
		node->setGlobal(global);
		node->setAtlasTexture(Red.get());
		node->setPosition(vector3df(100.f, 0.f, 0.f));
		node->setEmitterName("Steady");
		ASSERT_TRUE(node->getEmitter());
		// The frame has to come before the ticks, because it is what gives the freshly named
		// emitter its timer.
		Bed.renderFrame();
		tick();
		tick();
		ASSERT_GT(node->getParticles().getCount(), 0u);
		const uint32_t before = node->getParticles().getCount();
		const vector2df first = node->getParticles()[0].Position;
		// global particles start at the node, local ones at its origin
		EXPECT_EQ(first, global ? vector2df(100.f, 0.f) : vector2df(0.f, 0.f));

		node->setPosition(vector3df(300.f, 0.f, 0.f));
		Bed.renderFrame();
		tick();
		tick();
		ASSERT_GT(node->getParticles().getCount(), before);
		// the particles already emitted stay where they are in their frame
		EXPECT_EQ(node->getParticles()[0].Position, first);
		// New particles are appended, so the last slot is the newest. This holds because "Steady"
		// particles live 10 s and none is removed here; a removal would move the last one forward.
		const vector2df newest = node->getParticles()[node->getParticles().getCount() - 1].Position;
		EXPECT_EQ(newest, global ? vector2df(300.f, 0.f) : vector2df(0.f, 0.f));
		Bed.renderFrame();
		bool found = false;
		for (const auto& draw : Bed.Backend.Draws) {
			// The draw is recognised by its size, two triangles for each particle of this node.
			if (draw.PrimitiveCount == 2 * node->getParticles().getCount()) {
				found = true;
				// so on the screen, local particles moved with the node
				EXPECT_EQ(draw.World.getTranslation().X, global ? 0.f : 300.f);
			}
		}
		EXPECT_TRUE(found);
		// Taken out of the scene, so the second round's search cannot meet this node's draw.
		node->setParent(nullptr);
	}
}

// A tick that finds no particles lets the timer go; the next frame brings it back.
TEST_F(ParticleSystemNodeTest, TimersComeBackAfterAnEmptyTick)
{
	Node->setAtlasTexture(Red.get());
	// Being in the scene is not enough: the node has no timer until a frame has been rendered.
	EXPECT_EQ(Node->getTimerManager(), nullptr);
	Bed.renderFrame();
	ASSERT_NE(Node->getTimerManager(), nullptr);
	tick();
	EXPECT_EQ(Node->getTimerManager(), nullptr);
	Bed.renderFrame();
	EXPECT_NE(Node->getTimerManager(), nullptr);

	// the emitter's timer comes with the first frame after it was named
	Node->setEmitterName("Brief");
	BaseEmitter* emitter = Node->getEmitter();
	ASSERT_TRUE(emitter);
	EXPECT_EQ(emitter->getTimerManager(), nullptr);
	Bed.renderFrame();
	EXPECT_NE(emitter->getTimerManager(), nullptr);
	tick();
	// 100 particles per second over 30 ms make 3.
	EXPECT_EQ(Node->getParticles().getCount(), 3u);
	// the particles live 60 ms: the node's tick ages them while the emitter adds more
	for (int step = 0; step < 10; ++step) {
		tick();
		Bed.renderFrame();
	}
	// A particle that lives 60 ms spans two ticks at most, and each tick adds 3, so no more than 6
	// are alive at once.
	EXPECT_LE(Node->getParticles().getCount(), 6u);
	EXPECT_GT(Node->getParticles().getCount(), 0u);

	// invisible: no frame brings a dropped timer back
	Node->setEmitterEnabled(false);
	Node->setVisible(false);
	// Two ticks use up the remaining 60 ms lifetimes, the third finds the array empty and drops
	// the timer, and the fourth leaves room for a frame that could wrongly bring it back.
	for (int step = 0; step < 4; ++step) {
		tick();
		Bed.renderFrame();
	}
	EXPECT_EQ(Node->getParticles().getCount(), 0u);
	EXPECT_EQ(Node->getTimerManager(), nullptr);
}

TEST_F(ParticleSystemNodeTest, SwitchesFreezeOrStopTheParticles)
{
	Node->setAtlasTexture(Red.get());
	Node->setEmitterName("Steady");
	for (int step = 0; step < 3; ++step) {
		Bed.renderFrame();
		tick();
	}
	const uint32_t emitted = Node->getParticles().getCount();
	ASSERT_GT(emitted, 0u);

	// frozen: nothing ages, the emitter goes on and the particles still show
	Node->setEnabled(false);
	// Disabling takes the timer away at once, without waiting for a tick.
	EXPECT_EQ(Node->getTimerManager(), nullptr);
	const uint32_t age = Node->getParticles()[0].Age;
	tick();
	Bed.renderFrame();
	EXPECT_EQ(Node->getParticles()[0].Age, age);
	// The emitter runs on a timer of its own, so it keeps filling the array of a frozen node.
	EXPECT_GT(Node->getParticles().getCount(), emitted);
	EXPECT_TRUE(particleDraw());
	EXPECT_EQ(Node->getTimerManager(), nullptr);

	// no more particles while the emitter is off; the others move on
	Node->setEnabled(true);
	Node->setEmitterEnabled(false);
	EXPECT_EQ(Node->getEmitter()->getTimerManager(), nullptr);
	const uint32_t count = Node->getParticles().getCount();
	tick();
	// A frame between the two ticks makes sure the node's timer is back, so the second tick at
	// least ages the particles.
	Bed.renderFrame();
	tick();
	EXPECT_EQ(Node->getParticles().getCount(), count);
	EXPECT_GT(Node->getParticles()[0].Age, age);
	Node->setEmitterEnabled(true);
	// Switching the emitter on again restores its timer immediately, whereas a newly named emitter
	// waits for the next frame.
	EXPECT_NE(Node->getEmitter()->getTimerManager(), nullptr);
}

TEST_F(ParticleSystemNodeTest, WithoutAnAtlasTextureNothingMovesAndTheArrayFills)
{
	Node->setEmitterName("Steady");
	// 200 ticks at 3 particles each offer about 600. As nothing ages, none makes room for another,
	// and the count has to stop at the array's limit while the emitter goes on ticking.
	for (int frame = 0; frame < 200; ++frame) {
		Bed.renderFrame();
		tick();
	}
	EXPECT_EQ(Node->getParticles().getCount(), ParticleSystemNode::MaxParticles);
	EXPECT_EQ(Node->getParticles()[0].Age, 0u);
	EXPECT_EQ(particleDraw(), nullptr);
}

TEST_F(ParticleSystemNodeTest, TheNodeOwnsItsEmitterClone)
{
	Node->setEmitterName("Nothing");
	// A name that matches no emitter is not remembered: the node reports an empty name along with
	// the null emitter.
	EXPECT_EQ(Node->getEmitter(), nullptr);
	EXPECT_EQ(Node->getEmitterName(), "");

	Node->setEmitterName("Steady");
	// The test takes a reference of its own, so it can still look at the emitter after the node
	// has dropped it.
	auto emitter = CSmartPointer<BaseEmitter>(Node->getEmitter());
	ASSERT_TRUE(emitter);
	// The node works on a copy and not on the loaded emitter. An emitter feeds a single array, so
	// nodes sharing one would take the particles from each other.
	EXPECT_NE(emitter.get(), Bed.Content->findContent(ECT_PARTICLE_EMITTER, ContentId(Bed.Content.get(), "Steady")));
	EXPECT_EQ(emitter->getParticles(), &Node->getParticles());
	Bed.renderFrame();
	ASSERT_NE(emitter->getTimerManager(), nullptr);

	// dropped: it feeds nothing and ticks no more
	Node->setEmitterName("Brief");
	EXPECT_EQ(emitter->getParticles(), nullptr);
	EXPECT_EQ(emitter->getTimerManager(), nullptr);

	// the node goes: its emitter lets go of the array it fed
	emitter = Node->getEmitter();
	Bed.renderFrame();
	ASSERT_NE(emitter->getTimerManager(), nullptr);
	Node->setParent(nullptr);
	Node = nullptr;
	// An emitter still registered would run here and write into the array of a node that has gone.
	tick();
	EXPECT_EQ(emitter->getParticles(), nullptr);
	EXPECT_EQ(emitter->getTimerManager(), nullptr);
	// The one reference left is the test's own, so neither the node nor the timers still hold the
	// emitter.
	EXPECT_EQ(emitter->getReferenceCount(), 1);
}

TEST_F(ParticleSystemNodeTest, PropertiesSaveLoadAndTableRows)
{
	CPropertyContainer defaults;
	Node->saveProperties(defaults);
	// Values equal to their defaults are not written, so an untouched node saves nothing. That is
	// why the test changes every setting before it expects all five names.
	EXPECT_EQ(defaults.getCount(), 0);

	Node->setAtlasTexture(Red.get());
	Node->setEmitterName("Steady");
	Node->setEnabled(false);
	Node->setEmitterEnabled(false);
	Node->setGlobal(true);
	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(Bed.Content.get()));
	Node->saveProperties(*saved);
	std::vector<std::string> names;
	for (int i = 0; i < saved->getCount(); ++i)
		names.push_back(saved->getNameAt(i));
	EXPECT_EQ(names, (std::vector<std::string>{"EmitterName", "ParticleTexture", "Enabled", "EmitterEnabled", "Global"}));
	EXPECT_EQ(saved->getString("ParticleTexture"), "ui/red.png");

	auto* loaded = Bed.addToScene<ParticleSystemNode>();
	loaded->loadProperties(*saved);
	EXPECT_EQ(loaded->getAtlasTexture(), Red.get());
	EXPECT_EQ(loaded->getEmitterName(), "Steady");
	EXPECT_FALSE(loaded->isEnabled());
	EXPECT_FALSE(loaded->isEmitterEnabled());
	EXPECT_TRUE(loaded->isGlobal());

	// the table names the texture "AtlasTexture"; values of another kind clear
	const PropertyTable& table = loaded->getPropertyTable();
	// findPropertyRow gives a negative index for an unknown name. Files and table use different
	// names for the picture, so renaming one does not rename the other.
	ASSERT_GE(findPropertyRow(table, "AtlasTexture"), 0);
	EXPECT_LT(findPropertyRow(table, "ParticleTexture"), 0);
	auto text = CSmartPointer<IPropertyData>::adopt(new CPropertyDataString("ui/red.png"));
	// The string names a loaded picture, yet it is not looked up: the row accepts only atlas
	// texture data and clears on anything else.
	loaded->setPropertyByName("AtlasTexture", text.get());
	EXPECT_EQ(loaded->getAtlasTexture(), nullptr);
	auto picture = CSmartPointer<IPropertyData>::adopt(new CPropertyDataAtlasTexture(Red.get()));
	loaded->setPropertyByName("AtlasTexture", picture.get());
	EXPECT_EQ(loaded->getAtlasTexture(), Red.get());
	loaded->setPropertyByName("Enabled", text.get());
	EXPECT_FALSE(loaded->isEnabled());
	auto yes = CSmartPointer<IPropertyData>::adopt(new CPropertyDataBool(true));
	loaded->setPropertyByName("EmitterEnabled", yes.get());
	EXPECT_TRUE(loaded->isEmitterEnabled());
	loaded->setPropertyByName("EmitterName", text.get());
	EXPECT_EQ(loaded->getEmitter(), nullptr);
	// The getter is handed Node, not loaded, so it still reports the emitter that loaded has just
	// lost.
	EXPECT_EQ(table[findPropertyRow(table, "EmitterName")].Getter(*Node)->toString(), "Steady");
	EXPECT_EQ(table[findPropertyRow(table, "Global")].Getter(*Node)->toString(), "true");
}

TEST_F(ParticleSystemNodeTest, ClonesCopyTheSetupButNotTheParticles)
{
	Node->setAtlasTexture(Red.get());
	Node->setEmitterName("Steady");
	Node->setGlobal(true);
	Node->setEmitterEnabled(false);
	place({still({1.f, 1.f})});
	auto copy = CSmartPointer<BaseNode>::adopt(Node->clone(nullptr, nullptr));
	auto* particles = nodeCast<ParticleSystemNode>(copy.get());
	ASSERT_TRUE(particles);
	EXPECT_EQ(particles->getAtlasTexture(), Red.get());
	ASSERT_TRUE(particles->getEmitter());
	// The copy needs an emitter of its own, tied to its own array; with a shared one, its
	// particles would go to the original.
	EXPECT_NE(particles->getEmitter(), Node->getEmitter());
	EXPECT_EQ(particles->getEmitter()->getParticles(), &particles->getParticles());
	EXPECT_EQ(particles->getEmitterName(), "Steady");
	EXPECT_TRUE(particles->isGlobal());
	EXPECT_FALSE(particles->isEmitterEnabled());
	EXPECT_EQ(particles->getParticles().getCount(), 0u);
}

TEST_F(ParticleSystemNodeTest, TheFactoryMakesItAndItIsNeverHit)
{
	auto made = CSmartPointer<BaseNode>::adopt(
		CNodeFactory::getInstance()->createNode(L"ParticleSystemNode", ContentId(Bed.Content.get(), "")));
	ASSERT_TRUE(nodeCast<ParticleSystemNode>(made.get()));
	EXPECT_EQ(made->getTypeId(), 17);
	EXPECT_TRUE(made->isKindOf(17));
	EXPECT_TRUE(made->isKindOf(0));
	EXPECT_FALSE(made->isKindOf(3));
	EXPECT_EQ(std::wstring(made->getTypeName()), L"ParticleSystemNode");
	// The point tested lies in the middle of these bounds, so the miss is not a matter of
	// position.
	made->setBounds(vector3df(100.f, 100.f, 0.f));
	EXPECT_FALSE(made->hitTest(vector3df(50.f, 50.f, 0.f)));
}

// Drawing after the device was made again takes the new driver texture.
TEST_F(ParticleSystemNodeTest, ANewDeviceGivesTheNextFrameANewTexture)
{
	Node->setAtlasTexture(Red.get());
	place({still({0.f, 0.f})});
	// The quads are built before the device is replaced and not again afterwards, so the draw has
	// to combine the old vertices with a texture fetched at drawing time.
	Node->updateParticles(0);
	ASSERT_TRUE(Bed.recreateDevice());
	Bed.renderFrame();
	const auto* draw = particleDraw();
	ASSERT_TRUE(draw);
	// Without this check, two null textures would pass the comparison below.
	ASSERT_NE(Red->getTextureContent()->getTexture(), nullptr);
	EXPECT_EQ(draw->Material.TextureLayer[0].Texture, Red->getTextureContent()->getTexture());
}

} // namespace
} // namespace korvix
