#pragma once

#include "engine/content/CContent.h"
#include "engine/core/ITimerListener.h"
#include "engine/nodes/EmitterPropertyTable.h"
#include "engine/nodes/ParticleArray.h"
#include "engine/scene/IPropertyIO.h"
#include "engine/scene/PropertyFileTable.h"

#include <string>
#include <vector2d.h>

namespace korvix {

class CPropertyContainer;
class CRandom;
namespace io {
class IXMLReader;
}

// Content of type "pemt" that adds particles to a particle system's array on
// the ticks of its 30 ms timer, at a rate drawn anew on each tick. Emitters
// read from a collection stay in the content cache and never tick; a particle
// system feeds its own clone (the cache hands out clones) with its array.
class BaseEmitter : public IPropertyIO, public CContent, public ITimerListener
{
public:
	static constexpr int EmitterTypeId = 0;
	static constexpr uint32_t TickInterval = 30;

	explicit BaseEmitter(const ContentId& id);
	~BaseEmitter() override;

	ContentTypeCode getTypeCode() const override { return ECT_PARTICLE_EMITTER; }
	// A new emitter of the same class and identity with this one's settings;
	// no position, array or accumulated time.
	CContent* clone() override;

	static const EmitterPropertyTable& classPropertyTable();
	virtual const EmitterPropertyTable& getPropertyTable() const { return classPropertyTable(); }
	using PropertyFileTableType = BasicPropertyFileTable<BaseEmitter>;
	static const PropertyFileTableType& classPropertyFileTable();
	// The rows that saveProperties and loadProperties walk.
	virtual const PropertyFileTableType& getPropertyFileTable() const { return classPropertyFileTable(); }
	virtual const wchar_t* getTypeName() const { return L"BaseEmitter"; }
	virtual int getTypeId() const { return EmitterTypeId; }
	// True for the class's own id and 0.
	virtual bool isKindOf(int typeId) const { return typeId == EmitterTypeId || typeId == 0; }

	// Joins the manager unless it is there already (null: none).
	using ITimerListener::setTimerManager;
	void leaveTimerManager() { setTimerManager(nullptr); }
	// The settings (not position, array or accumulated time) of another emitter.
	virtual void copyFrom(const BaseEmitter* other);

	// The children of the "ParticleEmitter" element the reader stands on, up
	// to its end: each "Properties" block goes to loadProperties.
	void loadXml(io::IXMLReader* reader);
	void saveProperties(CPropertyContainer& container) const final;
	void loadProperties(const CPropertyContainer& container) final;
	// Nothing when no row has the name.
	void setPropertyByName(const std::string& name, const IPropertyData* value);

	// Adds nothing here; the emitter classes add particles.
	bool onTick(uint32_t milliseconds) override;

	const std::string& getName() const { return Name; }
	void setName(const std::string& name) { Name = name; }
	const irr::core::vector2df& getPosition() const { return Position; }
	void setPosition(const irr::core::vector2df& position) { Position = position; }
	// Particles per second, min and max.
	const irr::core::vector2df& getPPSRange() const { return PPSRange; }
	void setPPSRange(const irr::core::vector2df& range) { PPSRange = range; }
	// Milliseconds, min and max.
	const irr::core::vector2df& getLifeTimeRange() const { return LifeTimeRange; }
	void setLifeTimeRange(const irr::core::vector2df& range) { LifeTimeRange = range; }
	// The array particles are added to (borrowed: its owner clears it before it goes).
	ParticleArray* getParticles() const { return Particles; }
	void setParticles(ParticleArray* particles) { Particles = particles; }
	float getAccumulatedTime() const { return Accumulator; }

protected:
	// A new emitter of the same class with the same identity and defaults.
	virtual BaseEmitter* createOfSameClass() const { return new BaseEmitter(Id); }
	// The tick of the emitter classes: pays for whole particles out of the
	// time accumulated (also for those the full array has no room for) and
	// lets startParticle set up each one added. False without an array.
	bool emitParticles(uint32_t milliseconds);
	virtual void startParticle(Particle& particle, CRandom& random);
	// A lifetime from the range, in whole milliseconds (a negative range counts as 0).
	uint32_t drawLifeTime(CRandom& random) const;

private:
	std::string Name;
	irr::core::vector2df Position{0.f, 0.f};
	irr::core::vector2df PPSRange{10.f, 10.f};
	irr::core::vector2df LifeTimeRange{2000.f, 3000.f};
	ParticleArray* Particles = nullptr;
	float Accumulator = 0.f;
};

// A random number in [range.X, range.Y] of the generator; range.X, without a
// draw, when both are equal.
float randomInRange(CRandom& random, const irr::core::vector2df& range);
// Both numbers exactly equal (Irrlicht's == allows a rounding error).
bool isSameRange(const irr::core::vector2df& a, const irr::core::vector2df& b);

} // namespace korvix
