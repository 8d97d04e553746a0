// One 30 ms tick and one draw of 20 particle systems of 500 particles each, on
// the null driver. The tick moves and ages every particle and refills its quad
// (and lets each full emitter pay for what it owes); the draw is one render
// pass of the scene manager: one indexed draw per system. Beside it, the
// obvious alternative: every particle turned into its corners at draw time and
// handed to the quad batch as a quad of its own. Counter: particles per second.
#include "engine/content/CContentManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/nodes/PointEmitter.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>
#include <limits>
#include <vector>

using namespace korvix;

namespace {

constexpr int SystemCount = 20;
// Taking the node's own limit keeps the systems full, so an emitter finds no room for new
// particles during the tick.
constexpr uint32_t ParticlesPerSystem = ParticleSystemNode::MaxParticles;

// Twenty full particle systems in a shown scene, over one 16 x 16 picture.
struct SParticleScene
{
	// The device and picture come first, then the emitter, then the systems that refer to both.
	// The scene is shown before its systems are added.
	SParticleScene()
	{
		Irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
		Device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(Irrlicht.get(), nullptr));
		auto image = CSmartPointer<irr::video::IImage>::adopt(
			Irrlicht->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, {16, 16}));
		image->fill(irr::video::SColor(0xFFFFFFFF));
		irr::video::ITexture* driverTexture = Device->createTexture(image.get(), "spark");
		auto texture = CSmartPointer<TextureContent>::adopt(
			new TextureContent(ContentId(), "spark.png", Device.get(), driverTexture, image.get()));
		// Gives up the reference that came with creating the texture, and only after the texture
		// content has been handed it.
		driverTexture->drop();
		Atlas = CSmartPointer<AtlasTexture>::adopt(new AtlasTexture(ContentId(nullptr, "spark.png"), texture.get(),
			irr::core::rectf(0.f, 0.f, 1.f, 1.f), irr::core::vector2df(0.f, 0.f), irr::core::vector2df(0.f, 0.f)));

		// This manager has no application behind it; it is here so that the systems can find the
		// emitter by name.
		Content = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, nullptr, nullptr));
		auto emitter = CSmartPointer<PointEmitter>::adopt(new PointEmitter(ContentId(Content.get(), "Bench")));
		emitter->setName("Bench");
		emitter->setPPSRange({200.f, 400.f});
		// Must come before the loop below, where setEmitterName asks for "Bench" and the tick
		// benchmark then uses getEmitter() without a null check.
		Content->addContent(ContentId(Content.get(), "Bench"), emitter.get());

		Manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
		Scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
		Manager->showScene(Scene.get());
		CRandom& random = *getRandom();
		for (int s = 0; s < SystemCount; ++s) {
			auto node = CSmartPointer<ParticleSystemNode>::adopt(new ParticleSystemNode(ContentId(Content.get(), "")));
			node->setPosition({static_cast<float>(50 * s), 300.f, 1.f});
			node->setAtlasTexture(Atlas.get());
			node->setEmitterName("Bench");
			ParticleArray& particles = node->getParticles();
			// grow() answers the index of the first new particle, so the loop fills just the added
			// ones, up to the count the array really reached.
			for (uint32_t i = particles.grow(ParticlesPerSystem); i < particles.getCount(); ++i) {
				Particle& particle = particles[i];
				particle.Position.set(random.rangeFloat(-100.f, 100.f), random.rangeFloat(-100.f, 100.f));
				particle.Velocity.set(random.rangeFloat(-50.f, 50.f), random.rangeFloat(-50.f, 50.f));
				particle.Acceleration.set(0.f, 30.f);
				particle.Angle = random.rangeFloat(0.f, 360.f);
				particle.AngularVelocity = random.rangeFloat(-90.f, 90.f);
				particle.ScaleChange = -0.01f;
				particle.AlphaChange = -0.01f;
				// none dies while measured
				particle.LifeTime = std::numeric_limits<uint32_t>::max();
			}
			// An update of no elapsed time builds the quads without moving anything. The draw
			// benchmark never ticks, so this is where its quads come from.
			node->updateParticles(0);
			Scene->addChild(node.get());
			Systems.push_back(node);
		}
	}

	// Members are destroyed from the last to the first: the systems and the scene go before the
	// content and the picture, and the two devices go last.
	CSmartPointer<irr::IrrlichtDevice> Irrlicht;
	CSmartPointer<video::CVideoDevice> Device;
	CSmartPointer<AtlasTexture> Atlas;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<SceneManager> Manager;
	CSmartPointer<SceneNode> Scene;
	std::vector<CSmartPointer<ParticleSystemNode>> Systems;
};

// One iteration covers all 20 systems, which is 10,000 particles at 500 each; the rate is
// iterations times that number over the measured time.
void setCounters(benchmark::State& state)
{
	state.counters["particles/s"] = benchmark::Counter(
		static_cast<double>(state.iterations()) * SystemCount * ParticlesPerSystem, benchmark::Counter::kIsRate);
}

// Calls the updates directly instead of going through the scene's timers, so only the particle and
// emitter work is timed. Particles go on from where the last iteration left them.
void BM_ParticleSystemTick(benchmark::State& state)
{
	SParticleScene scene;
	for (auto _ : state) {
		for (auto& node : scene.Systems) {
			node->updateParticles(ParticleSystemNode::TickInterval);
			node->getEmitter()->onTick(BaseEmitter::TickInterval);
		}
	}
	setCounters(state);
}

// Nothing is ticked between passes, so each iteration draws the same quads and none of the refill
// cost is in the time.
void BM_ParticleSystemDraw(benchmark::State& state)
{
	SParticleScene scene;
	for (auto _ : state)
		scene.Manager->render(scene.Device.get());
	setCounters(state);
}

// The alternative: each particle a quad of the batch, its corners made now.
void BM_ParticlesAsBatchQuads(benchmark::State& state)
{
	SParticleScene scene;
	// One material object serves all quads. It lives outside the loop because the batch is given
	// its address and may need it until end().
	irr::video::SMaterial material;
	material.setTexture(0, scene.Atlas->getTextureContent()->getTexture());
	const irr::core::vector2df uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
	const irr::core::vector2df size = scene.Atlas->getPictureSize();
	video::CQuadBatch* batch = scene.Device->getQuadBatch();
	for (auto _ : state) {
		batch->begin();
		for (auto& node : scene.Systems) {
			const irr::core::vector3df origin = node->getAbsoluteTransform().getTranslation();
			const ParticleArray& particles = node->getParticles();
			for (uint32_t i = 0; i < particles.getCount(); ++i) {
				const Particle& particle = particles[i];
				// Only two neighbouring corners are turned; the other two are their opposites
				// through the centre. For a size of 16 x 16 at scale 1, a is (-8, -8) and b is (8,
				// -8), so centre - a lies at (8, 8) and centre - b at (-8, 8), in the same order
				// as uv.
				const float half = particle.Scale * 0.5f;
				irr::core::vector2df a(-size.X * half, -size.Y * half);
				irr::core::vector2df b(size.X * half, -size.Y * half);
				// The cast drops the fraction of the angle: 47.9 degrees turns the corner by 47.
				rotateVector2dDegrees(a, static_cast<int32_t>(particle.Angle));
				rotateVector2dDegrees(b, static_cast<int32_t>(particle.Angle));
				const irr::core::vector2df centre(origin.X + particle.Position.X, origin.Y + particle.Position.Y);
				const irr::core::vector2df corners[4] = {centre + a, centre + b, centre - a, centre - b};
				// Alpha runs from 0 to 1 and is cut to a whole byte, so 0.5 becomes 127.
				batch->addQuadFromCorners(&material, corners, uv, origin.Z,
					irr::video::SColor(static_cast<irr::u32>(particle.Alpha * 255.f), 255, 255, 255));
			}
		}
		// Kept inside the timed loop, since quads the batch has held back are handed over here at
		// the latest.
		batch->end();
	}
	setCounters(state);
}

} // namespace

BENCHMARK(BM_ParticleSystemTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSystemDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesAsBatchQuads)->Unit(benchmark::kMicrosecond);
