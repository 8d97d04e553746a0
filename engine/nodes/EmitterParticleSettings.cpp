/*
 * Fills in a new particle: values drawn once from the ranges, and colour and scale as a start plus
 * a constant change per second. startParticle sets the lifetime first and ends with startScale,
 * which can be called again to give the particle another starting scale.
 */
#include "engine/nodes/EmitterParticleSettings.h"

#include "engine/nodes/BaseEmitter.h"
#include "engine/properties/CPropertyContainer.h"

namespace korvix {

namespace {

// the change per second that takes a value from start to end over the lifetime
float changePerSecond(float start, float end, uint32_t lifeTime)
{
	// A lifetime of 0 would divide by zero, so such a particle gets no change.
	if (lifeTime == 0)
		return 0.f;
	// The lifetime is in milliseconds: from 1 to 0 over 2000 ms gives -0.5 per second.
	return (end - start) / (static_cast<float>(lifeTime) / 1000.f);
}

} // namespace

void EmitterParticleSettings::startParticle(
	Particle& particle, const irr::core::vector2df& position, uint32_t lifeTime, CRandom& random) const
{
	particle.Age = 0;
	particle.LifeTime = lifeTime;
	particle.Position = position;
	// Reordering these draws would give different particles for the same random sequence.
	particle.Velocity.X = randomInRange(random, VelocityXRange);
	particle.Velocity.Y = randomInRange(random, VelocityYRange);
	particle.Acceleration.X = randomInRange(random, AccelerationXRange);
	particle.Acceleration.Y = randomInRange(random, AccelerationYRange);
	particle.Angle = randomInRange(random, AngleRange);
	particle.AngularVelocity = randomInRange(random, AngVelocityRange);
	particle.AngularAcceleration = 0.f;
	particle.Red = ColorStart.getRed() / 255.f;
	particle.Green = ColorStart.getGreen() / 255.f;
	particle.Blue = ColorStart.getBlue() / 255.f;
	particle.Alpha = ColorStart.getAlpha() / 255.f;
	particle.RedChange = changePerSecond(particle.Red, ColorEnd.getRed() / 255.f, lifeTime);
	particle.GreenChange = changePerSecond(particle.Green, ColorEnd.getGreen() / 255.f, lifeTime);
	particle.BlueChange = changePerSecond(particle.Blue, ColorEnd.getBlue() / 255.f, lifeTime);
	particle.AlphaChange = changePerSecond(particle.Alpha, ColorEnd.getAlpha() / 255.f, lifeTime);
	// startScale reads the particle's LifeTime, so it must follow the assignment above.
	startScale(particle, ScaleRange.X);
}

void EmitterParticleSettings::startScale(Particle& particle, float start) const
{
	particle.Scale = start;
	particle.ScaleChange = changePerSecond(start, ScaleRange.Y, particle.LifeTime);
}

} // namespace korvix
