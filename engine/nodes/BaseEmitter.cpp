/*
 * Turns elapsed milliseconds into particles: emitParticles saves time up in Accumulator, divides
 * it by the interval of a freshly drawn rate, grows the borrowed array by the whole particles owed
 * and has startParticle set up each one. Settings travel through two tables, one for access by
 * name and one for property blocks. A clone takes over the settings alone, so it needs
 * setParticles before emitParticles can add anything.
 */
#include "engine/nodes/BaseEmitter.h"

#include "engine/core/CRandom.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvix {

namespace {

// These two must equal the member initializers in the class: a value equal to its default is left
// out of the file, and an emitter loaded without it keeps the initial value.
const irr::core::vector2df DefaultPPSRange(10.f, 10.f);
const irr::core::vector2df DefaultLifeTimeRange(2000.f, 3000.f);

// a rate or a lifetime below 0 counts as 0
irr::core::vector2df withoutNegatives(const irr::core::vector2df& range)
{
	return irr::core::vector2df(std::max(range.X, 0.f), std::max(range.Y, 0.f));
}

} // namespace

float randomInRange(CRandom& random, const irr::core::vector2df& range) { return random.rangeFloat(range.X, range.Y); }

bool isSameRange(const irr::core::vector2df& a, const irr::core::vector2df& b) { return a.X == b.X && a.Y == b.Y; }

BaseEmitter::BaseEmitter(const ContentId& id) : CContent(id) { setInterval(TickInterval); }

BaseEmitter::~BaseEmitter() = default;

const EmitterPropertyTable& BaseEmitter::classPropertyTable()
{
	// Built once, on the first call. The setters store ranges as given; a negative bound stays
	// visible to the getters and counts as 0 only when a number is drawn.
	static const EmitterPropertyTable table = {
		{"Name", [](BaseEmitter& emitter, const IPropertyData* value) { emitter.Name = propertyToString(value); },
			[](const BaseEmitter& emitter) { return makePropertyData(emitter.Name); }},
		{"PPSRange",
			[](BaseEmitter& emitter, const IPropertyData* value) { emitter.PPSRange = propertyToVector2d(value); },
			[](const BaseEmitter& emitter) { return makePropertyData(emitter.PPSRange); }},
		{"LifeTimeRange",
			[](BaseEmitter& emitter, const IPropertyData* value) { emitter.LifeTimeRange = propertyToVector2d(value); },
			[](const BaseEmitter& emitter) { return makePropertyData(emitter.LifeTimeRange); }},
	};
	return table;
}

KORVIX_PROPERTY_FILE_TABLE_FROM(BaseEmitter, rootPropertyFileTable<BaseEmitter>(),
	table.push_back({"Name", [](const BaseEmitter& emitter) { return valueIf(!emitter.Name.empty(), emitter.Name); },
		[](BaseEmitter& emitter, const IPropertyData* value) { emitter.Name = propertyToString(value); }});
	table.push_back({"PPSRange", [](const BaseEmitter& emitter) { return unlessSame(emitter.PPSRange, DefaultPPSRange); },
		[](BaseEmitter& emitter, const IPropertyData* value) { emitter.PPSRange = propertyToVector2d(value); }});
	table.push_back({"LifeTimeRange",
		[](const BaseEmitter& emitter) { return unlessSame(emitter.LifeTimeRange, DefaultLifeTimeRange); },
		[](BaseEmitter& emitter, const IPropertyData* value) { emitter.LifeTimeRange = propertyToVector2d(value); }}))

CContent* BaseEmitter::clone()
{
	// The virtual call makes a derived emitter produce its own class, and copyFrom then brings in
	// the settings.
	BaseEmitter* copy = createOfSameClass();
	copy->copyFrom(this);
	return copy;
}

void BaseEmitter::copyFrom(const BaseEmitter* other)
{
	if (!other || other == this)
		return;
	Name = other->Name;
	PPSRange = other->PPSRange;
	LifeTimeRange = other->LifeTimeRange;
}

void BaseEmitter::setPropertyByName(const std::string& name, const IPropertyData* value)
{
	const EmitterPropertyTable& table = getPropertyTable();
	const int row = findEmitterPropertyRow(table, name);
	// A row may come without a Setter; such a property is left as it is.
	if (row >= 0 && table[row].Setter)
		table[row].Setter(*this, value);
}

void BaseEmitter::loadXml(io::IXMLReader* reader)
{
	// An empty element has no end tag to stop at, so reading on would swallow the siblings after
	// it.
	if (!reader || reader->isEmptyElement())
		return;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		// Nested emitters are skipped whole below, so the first such end tag met here is this
		// element's own.
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"ParticleEmitter")
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() != L"Properties") {
			// whatever else is inside, nested emitters included, is stepped over whole
			io::skipElement(reader);
			continue;
		}
		auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(Id.getOwner()));
		container->readXml(reader, true, L"Properties");
		loadProperties(*container);
	}
}

void BaseEmitter::saveProperties(CPropertyContainer& container) const
{
	savePropertyRows(getPropertyFileTable(), *this, container);
}

void BaseEmitter::loadProperties(const CPropertyContainer& container)
{
	loadPropertyRows(getPropertyFileTable(), *this, container);
}

bool BaseEmitter::onTick(uint32_t) { return true; }

uint32_t BaseEmitter::drawLifeTime(CRandom& random) const
{
	const float lifeTime = randomInRange(random, withoutNegatives(LifeTimeRange));
	// The negated test also sends a NaN lifetime to 0, since std::max lets a NaN bound through.
	if (!(lifeTime > 0.f))
		return 0;
	// Converting a float of 2^32 or more to uint32_t is undefined, so longer lifetimes stop at the
	// largest value.
	if (lifeTime >= 4294967296.f)
		return std::numeric_limits<uint32_t>::max();
	return static_cast<uint32_t>(lifeTime);
}

void BaseEmitter::startParticle(Particle& particle, CRandom&)
{
	// The slot is reset whole first, so nothing of its earlier contents shows in the new particle.
	particle = Particle();
	particle.Position = Position;
}

bool BaseEmitter::emitParticles(uint32_t milliseconds)
{
	// No time is saved up without an array, so attaching one later brings no burst.
	if (!Particles)
		return false;
	CRandom& random = *getRandom();
	Accumulator += static_cast<float>(milliseconds);
	const float rate = randomInRange(random, withoutNegatives(PPSRange));
	if (!(rate > 0.f)) {
		// nothing is owed at a rate of 0, so a later rate starts without a burst
		Accumulator = 0.f;
		return true;
	}
	// At a rate of 10 the interval is 100 ms: with ticks of 30 ms Accumulator reaches 120 on the
	// fourth, one particle is owed and 20 ms stay for the next.
	const float interval = 1000.f / rate;
	const float owed = std::floor(Accumulator / interval);
	if (!(owed >= 1.f))
		return true;
	// every particle owed is paid for, also those the array has no room for
	Accumulator = std::max(Accumulator - interval * owed, 0.f);
	// The subtraction is unsigned and relies on the count not exceeding the capacity.
	const uint32_t room = Particles->getCapacity() - Particles->getCount();
	// Compared as floats before the cast, so a huge debt is never converted: 8 owed with room for
	// 5 adds 5.
	const uint32_t added = owed >= static_cast<float>(room) ? room : static_cast<uint32_t>(owed);
	const uint32_t first = Particles->grow(added);
	for (uint32_t i = first; i < Particles->getCount(); ++i)
		startParticle((*Particles)[i], random);
	return true;
}

} // namespace korvix
