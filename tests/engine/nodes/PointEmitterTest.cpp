/*
 * Tests how an emitter turns elapsed time into particles and where and with what values it places
 * them. Each test sets ranges on the emitter, calls onTick directly with 30 ms steps and reads the
 * array the emitter was given, so no scene or timer is involved. The exact values are checked
 * against a second random generator that repeats the emitter's sequence.
 */
#include "engine/core/MathHelpers.h"
#include "engine/nodes/PointEmitter.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using irr::core::vector2df;

// 40 particles per second from an emitter at (100, 50): one in each of the
// first four 30 ms ticks.
struct PointEmitterTest : public ::testing::Test
{
	void SetUp() override
	{
		Emitter->setPosition(vector2df(100.f, 50.f));
		Emitter->setPPSRange(vector2df(40.f, 40.f));
		// The emitter only points at the array, which belongs to the fixture and has room for 500
		// particles, more than any test here asks for.
		Emitter->setParticles(&Particles);
	}

	test::CScopedRandom Random;
	CSmartPointer<PointEmitter> Emitter = CSmartPointer<PointEmitter>::adopt(new PointEmitter(ContentId()));
	ParticleArray Particles{500};
};

TEST_F(PointEmitterTest, ARadiusOfZeroSpawnsAtThePosition)
{
	for (int tick = 0; tick < 40; ++tick)
		Emitter->onTick(30);
	// 40 ticks of 30 ms are 1.2 s, and 40 a second gives 48. Each tick is worth 1.2 particles, so
	// the fractions must carry over: the totals run 1, 2, 3, 4 and then 6. Dropping them would end
	// at 40.
	ASSERT_EQ(Particles.getCount(), 48u);
	for (uint32_t i = 0; i < Particles.getCount(); ++i) {
		EXPECT_EQ(Particles[i].Position.X, 100.f);
		EXPECT_EQ(Particles[i].Position.Y, 50.f);
	}
}

TEST_F(PointEmitterTest, ParticlesSpawnOnTheRing)
{
	Emitter->setRadiusRange(vector2df(10.f, 20.f));
	// Enough for 300 particles in a single tick, so the directions can be judged by counting.
	Emitter->setPPSRange(vector2df(10000.f, 10000.f));
	Emitter->onTick(30);
	ASSERT_EQ(Particles.getCount(), 300u);
	int left = 0;
	int below = 0;
	for (uint32_t i = 0; i < Particles.getCount(); ++i) {
		const vector2df offset = Particles[i].Position - vector2df(100.f, 50.f);
		const double distance = offset.getLength();
		EXPECT_GE(distance, 10.0 - 1e-3);
		EXPECT_LE(distance, 20.0 + 1e-3);
		left += offset.X < 0.f;
		below += offset.Y > 0.f;
	}
	// every direction, not one quarter
	EXPECT_GT(left, 50);
	// About half of the 300 should fall on each side, so 50 leaves a wide margin for chance.
	EXPECT_GT(below, 50);
}

// Each particle draws its numbers in one order: radius, whole-degree angle,
// lifetime, velocity x and y, acceleration x and y, angle, angular velocity.
TEST_F(PointEmitterTest, DrawsInTheOrderOfTheParticlesFields)
{
	Emitter->setRadiusRange(vector2df(5.f, 15.f));
	Emitter->setLifeTimeRange(vector2df(1000.f, 3000.f));
	EmitterParticleSettings& settings = Emitter->getParticleSettings();
	settings.VelocityXRange = vector2df(-10.f, 10.f);
	settings.VelocityYRange = vector2df(-20.f, -5.f);
	settings.AccelerationXRange = vector2df(1.f, 2.f);
	settings.AccelerationYRange = vector2df(30.f, 40.f);
	settings.AngleRange = vector2df(0.f, 360.f);
	settings.AngVelocityRange = vector2df(-90.f, 90.f);
	// The two values are start and end, not smallest and largest: the particle begins at 2 and
	// shrinks to 0.5 over its life.
	settings.ScaleRange = vector2df(2.f, 0.5f);
	settings.ScaleVariation = 1.f;
	Emitter->onTick(30);
	Emitter->onTick(30);
	ASSERT_EQ(Particles.getCount(), 2u);

	// Each call moves the twin on by one draw, so the checks below must stay in the emitter's
	// order; swapping two of them would shift every later value.
	CRandom& twin = Random.twin();
	for (uint32_t i = 0; i < 2; ++i) {
		SCOPED_TRACE(i);
		const Particle& particle = Particles[i];
		vector2df offset(twin.rangeFloat(5.f, 15.f), 0.f);
		rotateVector2dDegrees(offset, twin.range(0, 360));
		EXPECT_EQ(particle.Position, vector2df(100.f, 50.f) + offset);
		// The lifetime is cut to whole milliseconds, and the scale change below is worked out from
		// that cut value.
		const uint32_t lifeTime = static_cast<uint32_t>(twin.rangeFloat(1000.f, 3000.f));
		EXPECT_EQ(particle.LifeTime, lifeTime);
		EXPECT_EQ(particle.Velocity.X, twin.rangeFloat(-10.f, 10.f));
		EXPECT_EQ(particle.Velocity.Y, twin.rangeFloat(-20.f, -5.f));
		EXPECT_EQ(particle.Acceleration.X, twin.rangeFloat(1.f, 2.f));
		EXPECT_EQ(particle.Acceleration.Y, twin.rangeFloat(30.f, 40.f));
		EXPECT_EQ(particle.Angle, twin.rangeFloat(0.f, 360.f));
		EXPECT_EQ(particle.AngularVelocity, twin.rangeFloat(-90.f, 90.f));
		EXPECT_EQ(particle.AngularAcceleration, 0.f);
		// the scale variation acts only in the rectangle emitter
		EXPECT_EQ(particle.Scale, 2.f);
		EXPECT_FLOAT_EQ(particle.ScaleChange, -1.5f / (lifeTime / 1000.f));
	}
	// nothing else was drawn
	EXPECT_EQ(Random.generator().next(), twin.next());
}

} // namespace
} // namespace korvix
