/*
 * Picks one side of a rectangular band at random, draws an offset within that side and starts the
 * particle there through the shared particle settings, then gives it a start scale of its own. The
 * row functions expose the two half-extent ranges to the property table and to scene files.
 */
#include "engine/nodes/RectangleEmitter.h"

#include "engine/core/CRandom.h"

namespace korvix {

namespace {

// An unchecked cast: the rows below may be applied to a RectangleEmitter only.
RectangleEmitter& asRectangle(BaseEmitter& emitter) { return static_cast<RectangleEmitter&>(emitter); }
const RectangleEmitter& asRectangle(const BaseEmitter& emitter) { return static_cast<const RectangleEmitter&>(emitter); }

} // namespace

void RectangleEmitter::appendOwnRows(EmitterPropertyTable& table)
{
	table.push_back({"XRange",
		[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).XRange = propertyToVector2d(value); },
		[](const BaseEmitter& emitter) { return makePropertyData(asRectangle(emitter).XRange); }});
	table.push_back({"YRange",
		[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).YRange = propertyToVector2d(value); },
		[](const BaseEmitter& emitter) { return makePropertyData(asRectangle(emitter).YRange); }});
}

void RectangleEmitter::appendOwnFileRows(PropertyFileTableType& table)
{
	using irr::core::vector2df;
	table.push_back({"XRange", [](const BaseEmitter& emitter) { return unlessSame(asRectangle(emitter).XRange, vector2df(0.f, 0.f)); },
		[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).XRange = propertyToVector2d(value); }});
	table.push_back({"YRange", [](const BaseEmitter& emitter) { return unlessSame(asRectangle(emitter).YRange, vector2df(0.f, 0.f)); },
		[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).YRange = propertyToVector2d(value); }});
}

void RectangleEmitter::startParticle(Particle& particle, CRandom& random)
{
	const float x1 = XRange.X;
	const float x2 = XRange.Y;
	const float y1 = YRange.X;
	const float y2 = YRange.Y;
	irr::core::vector2df offset;
	// The low two bits choose a side with no regard to its length, so a short side gets as many
	// particles as a long one. With XRange (10, 20) and YRange (5, 8), case 0 draws X between -20
	// and 20 and Y between 5 and 8.
	switch (random.next() & 3u) {
	case 0: // below
		offset.X = random.rangeFloat(-x2, x2);
		offset.Y = random.rangeFloat(y1, y2);
		break;
	case 1: // right
		offset.X = random.rangeFloat(x1, x2);
		offset.Y = random.rangeFloat(-y2, y2);
		break;
	case 2: // above
		offset.X = random.rangeFloat(-x2, x2);
		offset.Y = random.rangeFloat(-y1, -y2);
		break;
	default: // left
		offset.X = random.rangeFloat(-x1, -x2);
		offset.Y = random.rangeFloat(-y2, y2);
		break;
	}
	const uint32_t lifeTime = drawLifeTime(random);
	EmitterParticleSettings& settings = getParticleSettings();
	settings.startParticle(particle, getPosition() + offset, lifeTime, random);
	// The scale is set last, on a particle that is already started. A ScaleRange.X of 1 with a
	// variation of 0.2 draws a start scale between 0.8 and 1.2.
	const float start = settings.ScaleRange.X;
	settings.startScale(particle, random.rangeFloat(start - settings.ScaleVariation, start + settings.ScaleVariation));
}

} // namespace korvix
