#include "engine/nodes/EmitterParticleSettings.h"

#include "engine/nodes/BaseEmitter.h"
#include "engine/properties/CPropertyContainer.h"

namespace korvix {

namespace {

const irr::core::vector2df NoRange(0.f, 0.f);
const irr::core::vector2df UnitScale(1.f, 1.f);
constexpr irr::u32 White = 0xFFFFFFFF;

void saveRange(CPropertyContainer& container, const char* name, const irr::core::vector2df& range,
	const irr::core::vector2df& fallback)
{
	if (!isSameRange(range, fallback))
		container.addVector2d(name, range);
}

template <class TValue, class TConvert>
void loadValue(const CPropertyContainer& container, const char* name, TValue& field, TConvert convert)
{
	if (container.indexOf(name) >= 0)
		field = convert(container.get(name).get());
}

// the change per second that takes a value from start to end over the lifetime
float changePerSecond(float start, float end, uint32_t lifeTime)
{
	if (lifeTime == 0)
		return 0.f;
	return (end - start) / (static_cast<float>(lifeTime) / 1000.f);
}

} // namespace

void EmitterParticleSettings::save(CPropertyContainer& container) const
{
	saveRange(container, "VelocityXRange", VelocityXRange, NoRange);
	saveRange(container, "VelocityYRange", VelocityYRange, NoRange);
	saveRange(container, "AccelerationXRange", AccelerationXRange, NoRange);
	saveRange(container, "AccelerationYRange", AccelerationYRange, NoRange);
	saveRange(container, "AngleRange", AngleRange, NoRange);
	saveRange(container, "AngVelocityRange", AngVelocityRange, NoRange);
	if (ColorStart.color != White)
		container.addColor("ColorStart", ColorStart);
	if (ColorEnd.color != White)
		container.addColor("ColorEnd", ColorEnd);
	if (ColorVariation != 0.f)
		container.addFloat("ColorVariation", ColorVariation);
	saveRange(container, "ScaleRange", ScaleRange, UnitScale);
	if (ScaleVariation != 0.f)
		container.addFloat("ScaleVariation", ScaleVariation);
}

void EmitterParticleSettings::load(const CPropertyContainer& container)
{
	loadValue(container, "VelocityXRange", VelocityXRange, &propertyToVector2d);
	loadValue(container, "VelocityYRange", VelocityYRange, &propertyToVector2d);
	loadValue(container, "AccelerationXRange", AccelerationXRange, &propertyToVector2d);
	loadValue(container, "AccelerationYRange", AccelerationYRange, &propertyToVector2d);
	loadValue(container, "AngleRange", AngleRange, &propertyToVector2d);
	loadValue(container, "AngVelocityRange", AngVelocityRange, &propertyToVector2d);
	loadValue(container, "ColorStart", ColorStart, &propertyToColor);
	loadValue(container, "ColorEnd", ColorEnd, &propertyToColor);
	loadValue(container, "ColorVariation", ColorVariation, &propertyToFloat);
	loadValue(container, "ScaleRange", ScaleRange, &propertyToVector2d);
	loadValue(container, "ScaleVariation", ScaleVariation, &propertyToFloat);
}

void EmitterParticleSettings::startParticle(
	Particle& particle, const irr::core::vector2df& position, uint32_t lifeTime, CRandom& random) const
{
	particle.Age = 0;
	particle.LifeTime = lifeTime;
	particle.Position = position;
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
	startScale(particle, ScaleRange.X);
}

void EmitterParticleSettings::startScale(Particle& particle, float start) const
{
	particle.Scale = start;
	particle.ScaleChange = changePerSecond(start, ScaleRange.Y, particle.LifeTime);
}

} // namespace korvix
