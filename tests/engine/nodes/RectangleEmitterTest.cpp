/*
 * Runs the emitter for one 30 ms tick and reads back the particles it wrote into the test's array.
 * One test checks where the particles lie: on a band whose half-width runs from 10 to 20 and
 * half-height from 5 to 8 around (-40, 25). The other replays the random numbers on a twin
 * generator and expects the same values, so it fixes the order of the draws too. The ranges and
 * the array must be set before onTick.
 */
#include "engine/nodes/RectangleEmitter.h"
#include "tests/support/CScopedRandom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;

struct RectangleEmitterTest : public ::testing::Test
{
	void SetUp() override
	{
		Emitter->setPosition(vector2df(-40.f, 25.f));
		Emitter->setXRange(vector2df(10.f, 20.f));
		Emitter->setYRange(vector2df(5.f, 8.f));
		Emitter->setParticles(&Particles);
	}

	test::CScopedRandom Random;
	CSmartPointer<RectangleEmitter> Emitter =
		CSmartPointer<RectangleEmitter>::adopt(new RectangleEmitter(ContentId()));
	ParticleArray Particles{500};
};

TEST_F(RectangleEmitterTest, ParticlesSpawnOnTheBandAroundThePosition)
{
	// 20000 per second over 30 ms asks for 600 particles, more than the 500 the array holds, so
	// the tick fills it.
	Emitter->setPPSRange(vector2df(20000.f, 20000.f));
	Emitter->onTick(30);
	ASSERT_EQ(Particles.getCount(), 500u);
	int sides[4] = {};
	for (uint32_t i = 0; i < Particles.getCount(); ++i) {
		const vector2df offset = Particles[i].Position - vector2df(-40.f, 25.f);
		// inside the 40 x 16 rectangle, outside the 20 x 10 one
		EXPECT_LE(std::fabs(offset.X), 20.f);
		EXPECT_LE(std::fabs(offset.Y), 8.f);
		EXPECT_FALSE(std::fabs(offset.X) < 10.f && std::fabs(offset.Y) < 5.f) << offset.X << ", " << offset.Y;
		// A particle in a corner counts for two sides: offset (15, 6) raises both sides[0] and
		// sides[1].
		if (offset.Y >= 5.f)
			++sides[0];
		if (offset.X >= 10.f)
			++sides[1];
		if (offset.Y <= -5.f)
			++sides[2];
		if (offset.X <= -10.f)
			++sides[3];
	}
	for (int side = 0; side < 4; ++side)
		EXPECT_GT(sides[side], 50) << side;
}

// The side first, then its two offsets, the lifetime, the motion as for every
// emitter, and last the start scale around the range's min.
TEST_F(RectangleEmitterTest, DrawsTheSideTheOffsetsAndTheScale)
{
	Emitter->setPPSRange(vector2df(1000.f, 1000.f));
	Emitter->setLifeTimeRange(vector2df(500.f, 1500.f));
	EmitterParticleSettings& settings = Emitter->getParticleSettings();
	settings.VelocityXRange = vector2df(0.f, 5.f);
	settings.ScaleRange = vector2df(1.f, 4.f);
	settings.ScaleVariation = 0.5f;
	Emitter->onTick(30);
	ASSERT_EQ(Particles.getCount(), 30u);

	CRandom& twin = Random.twin();
	for (uint32_t i = 0; i < Particles.getCount(); ++i) {
		SCOPED_TRACE(i);
		const Particle& particle = Particles[i];
		vector2df offset;
		// The low two bits of one number choose the side, so a draw of 6 gives case 2.
		switch (twin.next() & 3u) {
		case 0:
			offset.X = twin.rangeFloat(-20.f, 20.f);
			offset.Y = twin.rangeFloat(5.f, 8.f);
			break;
		case 1:
			offset.X = twin.rangeFloat(10.f, 20.f);
			offset.Y = twin.rangeFloat(-8.f, 8.f);
			break;
		case 2:
			offset.X = twin.rangeFloat(-20.f, 20.f);
			// The bounds run from the inner edge outwards; swapping them would turn the same
			// random number into another offset.
			offset.Y = twin.rangeFloat(-5.f, -8.f);
			break;
		default:
			offset.X = twin.rangeFloat(-10.f, -20.f);
			offset.Y = twin.rangeFloat(-8.f, 8.f);
			break;
		}
		EXPECT_EQ(particle.Position, vector2df(-40.f, 25.f) + offset);
		const uint32_t lifeTime = static_cast<uint32_t>(twin.rangeFloat(500.f, 1500.f));
		EXPECT_EQ(particle.LifeTime, lifeTime);
		EXPECT_EQ(particle.Velocity.X, twin.rangeFloat(0.f, 5.f));
		const float scale = twin.rangeFloat(0.5f, 1.5f);
		EXPECT_EQ(particle.Scale, scale);
		// The scale reaches 4 at the end of the life: from 1 over 1500 ms it grows by 2 per
		// second.
		EXPECT_FLOAT_EQ(particle.ScaleChange, (4.f - scale) / (lifeTime / 1000.f));
	}
	// Equal next numbers show that the emitter drew nothing beyond what was replayed.
	EXPECT_EQ(Random.generator().next(), twin.next());
}

} // namespace
} // namespace korvix
