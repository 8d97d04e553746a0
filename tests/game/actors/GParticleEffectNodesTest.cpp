/*
 * Checks the weather and hint particle effects from their settings files down to the quads they
 * draw. A settings file or a test fills the settings, the first render pass attaches the node to
 * the scene's timers and gives it 500 ms of births at once, and each tick then ages, moves and
 * adds particles. Taking the timer manager away makes the next pass start afresh, which several
 * tests use to repeat that first burst. The key tracks that change a particle over its life are
 * also tested alone, without a scene.
 */
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GWeatherParticlesNode.h"

#include "engine/content/TextureContent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/properties/PropertyData.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/CScopedRandom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using irr::core::vector2df;

constexpr double Pi = 3.14159265358979323846;

class ParticleEffectNodesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string atlasPath = test::writeUiAtlas(Bed.Folder.path());
		ASSERT_FALSE(atlasPath.empty());
		// Held for the whole test along with the picture taken from it.
		Sheets = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlasPath, false));
		Red = CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture("ui/red.png", false));
		ASSERT_TRUE(Red);
	}
	// file names of the weather are taken in the content manager's folder
	void enterFolder() { Bed.Content->pushFolder(Bed.Folder.path() + "/"); }

	// A node of the bed's content, as a scene file in the bed's folder makes it.
	template <class TNode>
	TNode* addNode()
	{
		auto node = CSmartPointer<TNode>::adopt(new TNode(ContentId(Bed.Content.get(), Bed.path("scene.kscn"))));
		Bed.Scene->addChild(node.get());
		// The local reference ends here, so the returned pointer is good only as long as the scene
		// keeps the node as its child.
		return node.get();
	}
	// Reaches a node only while it is attached to the scene's timers; tests that call onTick()
	// themselves do not depend on that.
	void tick(uint32_t ms = 30) { Bed.Scene->getSceneTimerManager()->update(ms); }
	const test::CRecordingBatchBackend::SDraw* particleDraw() const
	{
		// Found by its material type; null when no such draw was recorded. The pointer leads into
		// the recorded draws, so fetch it again after they change.
		return Bed.Backend.findTriangleDraw(video::EMT_TRANS_ALPHACH_VERTEXALPHA);
	}

	test::CScopedRandom Random;
	test::CSceneBed Bed;
	CSmartPointer<CContent> Sheets;
	CSmartPointer<AtlasTexture> Red;
};

TEST(ParticleKeyTrackTest, StepsOneKeyAnUpdateAndInterpolatesBetween)
{
	const ParticleKeyTrack fade = {{0.f, 1.f}, {1.f, 0.f}};
	float value = 1.f;
	// The index is that of the key being approached. It starts at 1 because the value already
	// stands at key 0.
	int32_t index = 1;
	stepKeyTrack(fade, 0.25f, value, index);
	EXPECT_FLOAT_EQ(value, 0.75f);
	EXPECT_EQ(index, 1);
	// An age equal to the key's time counts as reached: the value becomes the key's own and the
	// index moves on.
	stepKeyTrack(fade, 1.f, value, index);
	EXPECT_FLOAT_EQ(value, 0.f);
	EXPECT_EQ(index, 2);
	stepKeyTrack(fade, 1.5f, value, index);
	EXPECT_FLOAT_EQ(value, 0.f) << "past the last key";

	// one key per update: the age ran past two keys, the value takes the first
	const ParticleKeyTrack steps = {{0.f, 0.f}, {0.1f, 5.f}, {0.2f, 9.f}, {1.f, 9.f}};
	value = 0.f;
	index = 1;
	// Age 0.5 is past the keys at 0.1 and 0.2, but this call stops at the first with 5, and only
	// the next call gets to 9.
	stepKeyTrack(steps, 0.5f, value, index);
	EXPECT_FLOAT_EQ(value, 5.f);
	stepKeyTrack(steps, 0.5f, value, index);
	EXPECT_FLOAT_EQ(value, 9.f);

	// two keys at one moment: the later one, never 0 / 0
	const ParticleKeyTrack jump = {{0.5f, 1.f}, {0.5f, 3.f}};
	value = 1.f;
	index = 1;
	// Age 0.25 lies before both keys, yet with no time between them there is nothing to
	// interpolate over.
	stepKeyTrack(jump, 0.25f, value, index);
	EXPECT_FLOAT_EQ(value, 3.f);

	const ParticleKeyTrack single = {{0.f, 2.f}};
	value = firstKeyValue(single, 1.f);
	index = 1;
	// With a single key the index is already past the end, so the value stays as firstKeyValue()
	// set it.
	stepKeyTrack(single, 0.5f, value, index);
	EXPECT_FLOAT_EQ(value, 2.f);
	// An empty track gives back the fallback.
	EXPECT_FLOAT_EQ(firstKeyValue({}, 7.f), 7.f);
}

// The timeline opens as ParticleTimeline but is ended by ParticlesTimeline, the tag the reader
// waits for. The two numbers of a pair may be split by a semicolon, a comma or a space.
const char* WeatherXml = "<?xml version=\"1.0\"?><WeatherParticle>"
						 "<EmitRectangleXSize Value=\"0;100\"/><Drizzle Value=\"9\"/>"
						 "<CenterPoint Value=\"50, 900\"/><PPS Value=\"40\"/><ParticleLifetimeRange Value=\"2000 2000\"/>"
						 "<ParticleTimeline><ScaleX><k T=\"0\" V=\"1\"/><k T=\"1\" V=\"0.5\"/></ScaleX>"
						 "<ColorA><k T=\"0\" V=\"0\"/><k T=\"0.1\" V=\"1\"/></ColorA></ParticlesTimeline>"
						 "<ParticleVelRange Value=\"1 1\"/></WeatherParticle>";

TEST_F(ParticleEffectNodesTest, TheWeatherFileSetsWhatItNamesAndItsTimelineEndsAtItsOwnTag)
{
	enterFolder();
	Bed.Folder.writeFile("rain.xml", WeatherXml);
	auto* weather = addNode<GWeatherParticlesNode>();
	// Set by hand before the file is read, to show that reading does not reset what the file
	// leaves out.
	weather->editSettings().ParticleAngularVelocityRange.set(3.f, 4.f);
	weather->setConfigurationFilename("rain.xml");
	// A reference, so it would also show the values of a later file.
	const GWeatherParticlesNode::SSettings& settings = weather->getSettings();
	EXPECT_EQ(settings.EmitRectangleXSize, vector2df(0.f, 100.f));
	EXPECT_EQ(settings.CenterPoint, vector2df(50.f, 900.f));
	EXPECT_EQ(settings.PPS, 40);
	EXPECT_EQ(settings.ParticleLifetimeRange, vector2df(2000.f, 2000.f));
	ASSERT_EQ(settings.Tracks[GWeatherParticlesNode::ScaleXTrack].size(), 2u);
	EXPECT_FLOAT_EQ(settings.Tracks[GWeatherParticlesNode::ScaleXTrack][1].V, 0.5f);
	EXPECT_EQ(settings.Tracks[GWeatherParticlesNode::AlphaTrack].size(), 2u);
	EXPECT_TRUE(settings.Tracks[GWeatherParticlesNode::ScaleYTrack].empty());
	EXPECT_EQ(settings.ParticleVelRange, vector2df(1.f, 1.f)) << "read after the timeline's end";
	EXPECT_EQ(settings.ParticleAngularVelocityRange, vector2df(3.f, 4.f)) << "not named: kept";
	// Neither the file nor the test sets this one, so it is the default.
	EXPECT_EQ(settings.EmitRectangleYSize, vector2df(-20.f, 600.f));

	// closed with the name it opened with, the timeline runs on to the end
	Bed.Folder.writeFile("snow.xml", "<WeatherParticle><ParticleTimeline><ScaleY><k T=\"0\" V=\"2\"/></ScaleY>"
									 "</ParticleTimeline><PPS Value=\"7\"/></WeatherParticle>");
	weather->setConfigurationFilename("snow.xml");
	// The 7 stands where the reader still takes itself to be inside the timeline, so the 40 of the
	// first file remains.
	EXPECT_EQ(weather->getSettings().PPS, 40);
	EXPECT_EQ(weather->getSettings().Tracks[GWeatherParticlesNode::ScaleYTrack].size(), 1u);
	EXPECT_EQ(weather->getSettings().Tracks[GWeatherParticlesNode::ScaleXTrack].size(), 2u) << "a track not read again stays";
}

// Looks for a part of a line, not a whole one. The capture must have been opened before the call
// whose message is wanted.
bool logged(test::CScopedLogCapture& log, const std::string& part)
{
	for (const auto& line : log.sink().Lines)
		if (line.Text.find(part) != std::string::npos)
			return true;
	return false;
}

TEST_F(ParticleEffectNodesTest, AMissingOrClimbingFileLeavesTheSettingsAndRemovesTheParticles)
{
	enterFolder();
	Bed.Folder.writeFile("rain.xml", WeatherXml);
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	weather->setConfigurationFilename("rain.xml");
	Bed.renderFrame();
	// 40 a second for 500 ms gives 20 particles, so there is something to remove.
	ASSERT_GT(weather->getParticleCount(), 0u);
	// Opened after the good file was read, so that only the failed one can account for the
	// message.
	test::CScopedLogCapture log;
	weather->setConfigurationFilename("missing.xml");
	EXPECT_EQ(weather->getSettings().PPS, 40);
	EXPECT_EQ(weather->getParticleCount(), 0u);
	// The name is taken over even though nothing could be read under it.
	EXPECT_EQ(weather->getConfigurationFilename(), "missing.xml");
	EXPECT_TRUE(logged(log, "missing.xml"));

	auto* hint = addNode<GHOHintParticlesNode>();
	// One path climbs out of the folder and the other is absolute; both node types must refuse
	// both.
	for (const char* outside : {"../outside.xml", "/etc/hint.xml"}) {
		SCOPED_TRACE(outside);
		{
			// The inner block ends this capture before the next begins, so a message from the hint
			// cannot pass for one from the weather.
			test::CScopedLogCapture refused;
			hint->setConfigurationFilename(outside);
			EXPECT_TRUE(logged(refused, "refused"));
		}
		test::CScopedLogCapture refused;
		weather->setConfigurationFilename(outside);
		EXPECT_TRUE(logged(refused, std::string("\"") + outside + "\" refused"));
	}
}

TEST_F(ParticleEffectNodesTest, TheHintFileIsReadInsideItsElementRelativeToTheScene)
{
	enterFolder();
	// PPS appears before, inside and after the HintParticle element, and only the inner 10 may
	// count. Glow and Unknown must be passed over without disturbing what follows them.
	Bed.Folder.writeFile("effects/Hint.xml",
		"<Other><PPS Value=\"99\"/></Other><HintParticle><EmitRadiusXRange Value=\"5;6\"/><PPS Value=\"10\"/>"
		"<Glow/><ParticlesTimeline><Scale><k T=\"0\" V=\"2\"/></Scale><Unknown/></ParticlesTimeline>"
		"<ParticlesDensity Value=\"8;8\"/></HintParticle><PPS Value=\"77\"/>");
	auto* hint = addNode<GHOHintParticlesNode>();
	hint->setConfigurationFilename("effects/Hint.xml");
	const GHOHintParticlesNode::SSettings& settings = hint->getSettings();
	EXPECT_EQ(settings.PPS, 10);
	EXPECT_EQ(settings.EmitRadiusXRange, vector2df(5.f, 6.f));
	// Stands after the timeline, so this also shows that the reader returned to the plain
	// settings.
	EXPECT_EQ(settings.ParticlesDensity, vector2df(8.f, 8.f));
	ASSERT_EQ(settings.Tracks[GHOHintParticlesNode::ScaleTrack].size(), 1u);
	EXPECT_EQ(settings.EmitRadiusYRange, vector2df(0.f, 0.f));
}

TEST_F(ParticleEffectNodesTest, WeatherCountsCarryTheTimeBetweenTicks)
{
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	// A life of 100 s outlasts the test, so a change in the count is births alone.
	weather->editSettings().ParticleLifetimeRange.set(100000.f, 100000.f);
	struct SCase
	{
		int32_t Pps;
		std::vector<uint32_t> Born;
	};
	// At 100 a second a tick of 30 ms holds exactly three births. At 40 a second one is due every
	// 25 ms and each tick leaves 5 ms over, so by the fifth tick 20 + 30 = 50 ms make two. Zero
	// and negative rates bear nothing.
	for (const SCase& c : {SCase{100, {3, 3, 3}}, SCase{40, {1, 1, 1, 1, 2}}, SCase{0, {0, 0}}, SCase{-5, {0}}}) {
		SCOPED_TRACE(c.Pps);
		weather->editSettings().PPS = c.Pps;
		weather->clear();
		Bed.renderFrame();
		weather->setEnabled(true);
		// the first pass gave 500 ms at once
		EXPECT_EQ(weather->getParticleCount(), static_cast<uint32_t>(c.Pps > 0 ? c.Pps / 2 : 0));
		for (uint32_t born : c.Born) {
			const uint32_t before = weather->getParticleCount();
			// Called directly, so the time passed is exactly 30 ms.
			weather->onTick(30);
			EXPECT_EQ(weather->getParticleCount() - before, born);
		}
		// Without this the next case would carry on with the running timer and miss its first 500
		// ms.
		weather->setTimerManager(nullptr);
	}
}

TEST_F(ParticleEffectNodesTest, WeatherIsBornOnTheTopEdgeAndFliesToTheCentrePoint)
{
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	GWeatherParticlesNode::SSettings& settings = weather->editSettings();
	settings.ParticleLifetimeRange.set(5000.f, 5000.f);
	settings.PPS = 200;
	Bed.renderFrame();
	// 200 a second for 500 ms.
	ASSERT_EQ(weather->getParticleCount(), 100u);
	for (const auto& particle : weather->getParticles()) {
		EXPECT_EQ(particle.Position.Y, -20.f);
		EXPECT_TRUE(particle.Position.X >= -20.f && particle.Position.X <= 1044.f);
		const vector2df toCentre = settings.CenterPoint - particle.Position;
		// normalize() changes the vector it is called on, so a copy is normalized and the particle
		// keeps its speed for the check below.
		const vector2df heading = vector2df(particle.Velocity).normalize();
		EXPECT_NEAR(heading.X, vector2df(toCentre).normalize().X, 1e-4);
		EXPECT_NEAR(heading.Y, vector2df(toCentre).normalize().Y, 1e-4);
		const float speed = particle.Velocity.getLength();
		// The default speeds run from 200 to 250 px/s; the margin is for rounding.
		EXPECT_TRUE(speed >= 199.9f && speed <= 250.1f);
	}
	// one at x 512 falls straight down, unturned
	weather->clear();
	settings.EmitRectangleXSize.set(512.f, 512.f);
	// Makes the next pass start afresh, so the emptied list is filled again from the narrowed
	// edge.
	weather->setTimerManager(nullptr);
	Bed.renderFrame();
	ASSERT_GT(weather->getParticleCount(), 0u);
	EXPECT_NEAR(weather->getParticles()[0].Angle, 0.f, 1e-4);
	EXPECT_NEAR(weather->getParticles()[0].Velocity.X, 0.f, 1e-4);
	EXPECT_GT(weather->getParticles()[0].Velocity.Y, 0.f);
}

TEST_F(ParticleEffectNodesTest, DeadParticlesMakeWayForTheLastAndZeroLivesAreNeverSeen)
{
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	weather->editSettings().PPS = 100;
	Bed.renderFrame();
	// The default life is zero. Such particles are in the list after the pass that bore them and
	// go with the next tick.
	EXPECT_EQ(weather->getParticleCount(), 50u) << "born dead by the default life";
	// Stops the births, so the tick can only remove.
	weather->setEnabled(false);
	tick();
	EXPECT_EQ(weather->getParticleCount(), 0u);
	tick();
	EXPECT_EQ(weather->getTimerManager(), nullptr) << "disabled and empty: the timer ends";

	weather->setEnabled(true);
	weather->editSettings().ParticleLifetimeRange.set(100.f, 1000.f);
	weather->setTimerManager(nullptr);
	Bed.renderFrame();
	const uint32_t count = weather->getParticleCount();
	ASSERT_EQ(count, 50u);
	// Disabled again, so that from here on the count falls by deaths alone.
	weather->setEnabled(false);
	uint32_t alive = count;
	// 40 ticks are 1200 ms, more than the longest life of 1000 ms, so the loop must end with none
	// alive.
	for (int i = 0; i < 40 && alive > 0; ++i) {
		std::vector<float> rates;
		for (const auto& particle : weather->getParticles())
			rates.push_back(particle.Age + particle.AgeRate * 0.03f);
		uint32_t survivors = 0;
		for (float age : rates)
			survivors += age < 1.f ? 1 : 0;
		weather->onTick(30);
		alive = weather->getParticleCount();
		// A dead particle's place is taken by the last one, which must be aged in the same tick.
		// If it were skipped, it could outlive its time and the count would be too high.
		EXPECT_EQ(alive, survivors);
	}
	EXPECT_EQ(alive, 0u);
	tick();
	// enabled again, the next pass starts it anew
	weather->setEnabled(true);
	// Enabling does not attach the timer by itself; that is left to the render pass.
	EXPECT_EQ(weather->getTimerManager(), nullptr);
	Bed.renderFrame();
	EXPECT_TRUE(weather->getTimerManager());
	EXPECT_EQ(weather->getParticleCount(), 50u);
}

TEST_F(ParticleEffectNodesTest, HintRingsAreEvenlySpacedAndFlyOutwards)
{
	auto* hint = addNode<GHOHintParticlesNode>();
	hint->setAtlasTexture(Red.get());
	GHOHintParticlesNode::SSettings& settings = hint->editSettings();
	settings.ParticlesDensity.set(8.f, 8.f);
	settings.EmitRadiusXRange.set(10.f, 10.f);
	settings.EmitRadiusYRange.set(10.f, 10.f);
	settings.ParticlesVelRange.set(50.f, 50.f);
	settings.ParticlesLifetimeRange.set(1000.f, 1000.f);
	// For the hint this counts rings, not particles: 10 a second for 500 ms is five rings, and the
	// density gives each its eight.
	settings.PPS = 10;
	settings.Tracks[GHOHintParticlesNode::AlphaTrack] = {{0.f, 1.f}, {1.f, 0.f}};
	Bed.renderFrame();
	ASSERT_EQ(hint->getParticleCount(), 40u) << "five rings of eight on the first pass";
	const auto& particles = hint->getParticles();
	for (uint32_t ring = 0; ring < 5; ++ring) {
		for (uint32_t i = 1; i < 8; ++i) {
			// Particles of one ring lie next to each other in the list, in order of their angle.
			const auto& a = particles[ring * 8 + i - 1];
			const auto& b = particles[ring * 8 + i];
			EXPECT_NEAR(a.Position.getLength(), 10.f, 1e-3);
			// atan2 jumps from Pi to -Pi, so the plain difference can be negative. From 170 to
			// -145 degrees it is -315; adding 720 and taking the rest by 360 gives the true 45.
			const double turn = std::fmod(std::atan2(b.Position.Y, b.Position.X) - std::atan2(a.Position.Y, a.Position.X) +
					4 * Pi, 2 * Pi);
			EXPECT_NEAR(turn, Pi / 4, 1e-3);
			// At a radius of 10 px and a speed of 50 px/s the velocity is the position times 5.
			EXPECT_NEAR(b.Velocity.X, b.Position.X * 5.f, 1e-2) << "outwards at 50 px/s";
		}
	}
	// the opacity falls along its track
	hint->setEnabled(false);
	// 16 ticks of 31 ms are 496 ms, just under half of the 1000 ms life, so no particle dies and
	// the first stays at index 0.
	for (int i = 0; i < 16; ++i)
		hint->onTick(31);
	EXPECT_NEAR(particles[0].Alpha, 1.f - particles[0].Age, 1e-3);
	EXPECT_NEAR(particles[0].Age, 0.496f, 1e-3);
}

TEST_F(ParticleEffectNodesTest, AFullListTakesNoMore)
{
	auto* hint = addNode<GHOHintParticlesNode>();
	hint->setAtlasTexture(Red.get());
	hint->editSettings().ParticlesDensity.set(1000.f, 1000.f);
	hint->editSettings().ParticlesLifetimeRange.set(100000.f, 100000.f);
	hint->editSettings().PPS = 1000000;
	// The settings ask for 500000 rings of 1000 in this one pass, so the limit has to cut the
	// births short.
	Bed.renderFrame();
	EXPECT_EQ(hint->getParticleCount(), GHOHintParticlesNode::MaxHintParticles);
	hint->editSettings().ParticlesDensity.set(-5.f, -5.f);
	// Emptied first, so that the zero below comes from the density and not from a full list.
	hint->clear();
	hint->onTick(30);
	EXPECT_EQ(hint->getParticleCount(), 0u) << "a negative density is no ring";
}

TEST_F(ParticleEffectNodesTest, QuadsAreThePictureScaledTurnedAndTinted)
{
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	GWeatherParticlesNode::SSettings& settings = weather->editSettings();
	settings.EmitRectangleXSize.set(512.f, 512.f);
	settings.ParticleLifetimeRange.set(100000.f, 100000.f);
	settings.ParticleVelRange.set(0.f, 0.f);
	// Two a second for 500 ms makes exactly one particle, so the buffer holds a single quad.
	settings.PPS = 2;
	// Tracks with one key hold their value for the whole life, so the age at drawing does not
	// matter.
	settings.Tracks[GWeatherParticlesNode::ScaleXTrack] = {{0.f, 2.f}};
	settings.Tracks[GWeatherParticlesNode::AlphaTrack] = {{0.f, 1.5f}};
	weather->setTintColor(irr::video::SColor(255, 255, 0, 255));
	Bed.renderFrame();
	ASSERT_EQ(weather->getParticleCount(), 1u);
	const auto& buffer = weather->getBuffer();
	ASSERT_EQ(buffer.Vertices.size(), 4u);
	ASSERT_EQ(buffer.Indices.size(), 6u);
	EXPECT_EQ(buffer.PrimitiveCount, 2u);
	const vector2df size = Red->getPictureSize();
	// width doubled, heading 0: the corners (-w, -h), (w, -h), (w, h), (-w, h) around (512, -20)
	EXPECT_NEAR(buffer.Vertices[0].Pos.X, 512.f - size.X, 1e-3);
	// The height has no track and stays unscaled, so it reaches half the picture's height to each
	// side.
	EXPECT_NEAR(buffer.Vertices[0].Pos.Y, -20.f - size.Y / 2.f, 1e-3);
	EXPECT_NEAR(buffer.Vertices[2].Pos.X, 512.f + size.X, 1e-3);
	EXPECT_NEAR(buffer.Vertices[2].Pos.Y, -20.f + size.Y / 2.f, 1e-3);
	// The colour is alpha, red, green, blue. An opacity of 1.5 is held at full, and the tint takes
	// out the green.
	EXPECT_EQ(buffer.Vertices[0].Color.color, 0xFFFF00FFu) << "alpha kept to 1, then tinted";
	const irr::core::rectf uv = Red->getUVRect();
	// Vertex 1 is the upper right corner, so it takes the right edge's U and the top edge's V.
	EXPECT_EQ(buffer.Vertices[1].TCoords, irr::core::vector2df(uv.LowerRightCorner.X, uv.UpperLeftCorner.Y));
	// Two triangles that share the diagonal from corner 0 to corner 2.
	EXPECT_EQ(std::vector<uint16_t>(buffer.Indices.begin(), buffer.Indices.end()), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(ParticleEffectNodesTest, OneDrawOfAllParticlesAtDepthZeroAndANewDevicesTexture)
{
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setAtlasTexture(Red.get());
	weather->editSettings().ParticleLifetimeRange.set(100000.f, 100000.f);
	weather->editSettings().PPS = 20;
	weather->setPosition({30.f, 40.f, 5000.f});
	Bed.renderFrame();
	// Drops the draws of the first frame, so that the one found below belongs to the second.
	Bed.Backend.Draws.clear();
	Bed.renderFrame();
	const auto* draw = particleDraw();
	ASSERT_TRUE(draw);
	EXPECT_EQ(draw->PrimitiveCount, 2 * weather->getParticleCount());
	irr::core::matrix4 expected;
	// The node's depth of 5000 must not reach the world matrix; only X and Y do.
	expected.setTranslation({30.f, 40.f, 0.f});
	EXPECT_EQ(draw->World, expected);
	EXPECT_TRUE(draw->Material.TextureLayer[0].TrilinearFilter);
	EXPECT_FALSE(draw->Material.Lighting);
	EXPECT_FALSE(draw->Material.ZWriteEnable);
	// The transform is put back after the draw, so whatever is drawn next is not shifted by the
	// node's position.
	EXPECT_EQ(Bed.Backend.Transforms.back(), identityMatrix());
	EXPECT_EQ(weather->getBuffer().Material.TextureLayer[0].Texture, nullptr) << "no texture kept";

	ASSERT_TRUE(Bed.recreateDevice());
	Bed.renderFrame();
	ASSERT_TRUE(particleDraw());
	// The texture is looked up through the picture for each draw, which is how the new device's
	// texture gets in without touching the node.
	EXPECT_EQ(particleDraw()->Material.TextureLayer[0].Texture, Red->getTextureContent()->getTexture());
}

TEST_F(ParticleEffectNodesTest, ACloneTakesTheSettingsNameAndPictureWithoutTheFileAndRowsSwitchIt)
{
	enterFolder();
	Bed.Folder.writeFile("rain.xml", WeatherXml);
	auto* weather = addNode<GWeatherParticlesNode>();
	weather->setConfigurationFilename("rain.xml");
	weather->setAtlasTexture(Red.get());
	// In no file, so the clone can only have it from the node itself.
	weather->editSettings().ParticleAccRange.set(1.f, 2.f);
	weather->setPropertyByName("Enabled", makePropertyData(false).get());
	EXPECT_FALSE(weather->isEnabled());
	// the file changes: a clone copies the values, it does not read them again
	Bed.Folder.writeFile("rain.xml", "<WeatherParticle><PPS Value=\"1\"/></WeatherParticle>");
	auto copy = CSmartPointer<BaseNode>::adopt(weather->clone(nullptr, nullptr));
	auto* clone = dynamic_cast<GWeatherParticlesNode*>(copy.get());
	ASSERT_TRUE(clone);
	EXPECT_EQ(clone->getConfigurationFilename(), "rain.xml");
	EXPECT_EQ(clone->getSettings().PPS, 40);
	EXPECT_EQ(clone->getSettings().ParticleAccRange, vector2df(1.f, 2.f));
	EXPECT_EQ(clone->getSettings().Tracks[GWeatherParticlesNode::ScaleXTrack].size(), 2u);
	// The very same picture object, shared and not copied.
	EXPECT_EQ(clone->getAtlasTexture(), Red.get());
	EXPECT_FALSE(clone->isEnabled());
	// the file name row reads the file
	clone->setPropertyByName("ConfigurationFilename", makePropertyData(std::string("rain.xml")).get());
	EXPECT_EQ(clone->getSettings().PPS, 1);
	// The new file names only PPS, so the clone keeps the centre point it was copied with.
	EXPECT_EQ(clone->getSettings().CenterPoint, vector2df(50.f, 900.f)) << "kept";
}

} // namespace
} // namespace quellbay
