#include "engine/nodes/RectangleEmitter.h"

#include "engine/core/CRandom.h"
#include "engine/properties/CPropertyContainer.h"

namespace korvix {

namespace {

RectangleEmitter& asRectangle(BaseEmitter& emitter) { return static_cast<RectangleEmitter&>(emitter); }
const RectangleEmitter& asRectangle(const BaseEmitter& emitter) { return static_cast<const RectangleEmitter&>(emitter); }

} // namespace

const EmitterPropertyTable& RectangleEmitter::classPropertyTable()
{
	static const EmitterPropertyTable table = [] {
		EmitterPropertyTable table = BaseEmitter::classPropertyTable();
		table.push_back({"XRange",
			[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).XRange = propertyToVector2d(value); },
			[](const BaseEmitter& emitter) { return makePropertyData(asRectangle(emitter).XRange); }});
		table.push_back({"YRange",
			[](BaseEmitter& emitter, const IPropertyData* value) { asRectangle(emitter).YRange = propertyToVector2d(value); },
			[](const BaseEmitter& emitter) { return makePropertyData(asRectangle(emitter).YRange); }});
		EmitterParticleSettings::appendRows<RectangleEmitter>(table);
		return table;
	}();
	return table;
}

void RectangleEmitter::copyFrom(const BaseEmitter* other)
{
	BaseEmitter::copyFrom(other);
	if (const auto* rectangle = dynamic_cast<const RectangleEmitter*>(other)) {
		XRange = rectangle->XRange;
		YRange = rectangle->YRange;
		Settings = rectangle->Settings;
	}
}

void RectangleEmitter::saveProperties(CPropertyContainer& container) const
{
	BaseEmitter::saveProperties(container);
	const irr::core::vector2df none(0.f, 0.f);
	if (!isSameRange(XRange, none))
		container.addVector2d("XRange", XRange);
	if (!isSameRange(YRange, none))
		container.addVector2d("YRange", YRange);
	Settings.save(container);
}

void RectangleEmitter::loadProperties(const CPropertyContainer& container)
{
	BaseEmitter::loadProperties(container);
	if (container.indexOf("XRange") >= 0)
		XRange = propertyToVector2d(container.get("XRange").get());
	if (container.indexOf("YRange") >= 0)
		YRange = propertyToVector2d(container.get("YRange").get());
	Settings.load(container);
}

void RectangleEmitter::startParticle(Particle& particle, CRandom& random)
{
	const float x1 = XRange.X;
	const float x2 = XRange.Y;
	const float y1 = YRange.X;
	const float y2 = YRange.Y;
	irr::core::vector2df offset;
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
	Settings.startParticle(particle, getPosition() + offset, lifeTime, random);
	const float start = Settings.ScaleRange.X;
	Settings.startScale(particle, random.rangeFloat(start - Settings.ScaleVariation, start + Settings.ScaleVariation));
}

} // namespace korvix
