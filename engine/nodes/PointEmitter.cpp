#include "engine/nodes/PointEmitter.h"

#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"
#include "engine/properties/CPropertyContainer.h"

namespace korvix {

const EmitterPropertyTable& PointEmitter::classPropertyTable()
{
	static const EmitterPropertyTable table = [] {
		EmitterPropertyTable table = BaseEmitter::classPropertyTable();
		table.push_back({"RadiusRange",
			[](BaseEmitter& emitter, const IPropertyData* value) {
				static_cast<PointEmitter&>(emitter).RadiusRange = propertyToVector2d(value);
			},
			[](const BaseEmitter& emitter) {
				return makePropertyData(static_cast<const PointEmitter&>(emitter).RadiusRange);
			}});
		EmitterParticleSettings::appendRows<PointEmitter>(table);
		return table;
	}();
	return table;
}

void PointEmitter::copyFrom(const BaseEmitter* other)
{
	BaseEmitter::copyFrom(other);
	if (const auto* point = dynamic_cast<const PointEmitter*>(other)) {
		RadiusRange = point->RadiusRange;
		Settings = point->Settings;
	}
}

void PointEmitter::saveProperties(CPropertyContainer& container) const
{
	BaseEmitter::saveProperties(container);
	if (!isSameRange(RadiusRange, irr::core::vector2df(0.f, 0.f)))
		container.addVector2d("RadiusRange", RadiusRange);
	Settings.save(container);
}

void PointEmitter::loadProperties(const CPropertyContainer& container)
{
	BaseEmitter::loadProperties(container);
	if (container.indexOf("RadiusRange") >= 0)
		RadiusRange = propertyToVector2d(container.get("RadiusRange").get());
	Settings.load(container);
}

void PointEmitter::startParticle(Particle& particle, CRandom& random)
{
	irr::core::vector2df offset(0.f, 0.f);
	const float radius = randomInRange(random, RadiusRange);
	if (radius > 0.f) {
		// (radius, 0) turned by the angle gives (r cos u, r sin u) from the sine table
		offset.X = radius;
		rotateVector2dDegrees(offset, random.range(0, 360));
	}
	const uint32_t lifeTime = drawLifeTime(random);
	Settings.startParticle(particle, getPosition() + offset, lifeTime, random);
}

} // namespace korvix
