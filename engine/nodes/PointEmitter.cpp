/*
 * Draws a start offset in polar form, a radius first and then an angle, and hands position plus
 * offset and a drawn lifetime to the shared particle settings. The row functions expose the radius
 * range to the property table and to scene files.
 */
#include "engine/nodes/PointEmitter.h"

#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"

namespace korvix {

namespace {

PointEmitter& asPoint(BaseEmitter& emitter) { return static_cast<PointEmitter&>(emitter); }
const PointEmitter& asPoint(const BaseEmitter& emitter) { return static_cast<const PointEmitter&>(emitter); }

} // namespace

void PointEmitter::appendOwnRows(EmitterPropertyTable& table)
{
	table.push_back({"RadiusRange",
		[](BaseEmitter& emitter, const IPropertyData* value) { asPoint(emitter).RadiusRange = propertyToVector2d(value); },
		[](const BaseEmitter& emitter) { return makePropertyData(asPoint(emitter).RadiusRange); }});
}

void PointEmitter::appendOwnFileRows(PropertyFileTableType& table)
{
	table.push_back({"RadiusRange",
		[](const BaseEmitter& emitter) { return unlessSame(asPoint(emitter).RadiusRange, irr::core::vector2df(0.f, 0.f)); },
		[](BaseEmitter& emitter, const IPropertyData* value) { asPoint(emitter).RadiusRange = propertyToVector2d(value); }});
}

void PointEmitter::startParticle(Particle& particle, CRandom& random)
{
	irr::core::vector2df offset(0.f, 0.f);
	const float radius = randomInRange(random, RadiusRange);
	// The default range (0, 0) ends here with a zero offset, so the particle starts exactly at the
	// emitter's position and no angle is drawn from the random sequence.
	if (radius > 0.f) {
		// (radius, 0) turned by the angle gives (r cos u, r sin u) from the sine table
		offset.X = radius;
		rotateVector2dDegrees(offset, random.range(0, 360));
	}
	const uint32_t lifeTime = drawLifeTime(random);
	getParticleSettings().startParticle(particle, getPosition() + offset, lifeTime, random);
}

} // namespace korvix
