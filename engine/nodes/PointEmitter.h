#pragma once

#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterParticleSettings.h"

namespace korvix {

// Spawns particles on a ring around its position: at a distance drawn from
// the radius range, in a whole-degree direction.
class PointEmitter : public BaseEmitter
{
public:
	static constexpr int EmitterTypeId = 1;

	explicit PointEmitter(const ContentId& id) : BaseEmitter(id) {}

	static const EmitterPropertyTable& classPropertyTable();
	const EmitterPropertyTable& getPropertyTable() const override { return classPropertyTable(); }
	const wchar_t* getTypeName() const override { return L"PointEmitter"; }
	int getTypeId() const override { return EmitterTypeId; }
	bool isKindOf(int typeId) const override { return typeId == EmitterTypeId || typeId == 0; }

	void copyFrom(const BaseEmitter* other) override;
	void saveProperties(CPropertyContainer& container) const override;
	void loadProperties(const CPropertyContainer& container) override;
	bool onTick(uint32_t milliseconds) override { return emitParticles(milliseconds); }

	const irr::core::vector2df& getRadiusRange() const { return RadiusRange; }
	void setRadiusRange(const irr::core::vector2df& range) { RadiusRange = range; }
	EmitterParticleSettings& getParticleSettings() { return Settings; }
	const EmitterParticleSettings& getParticleSettings() const { return Settings; }

protected:
	BaseEmitter* createOfSameClass() const override { return new PointEmitter(Id); }
	void startParticle(Particle& particle, CRandom& random) override;

private:
	irr::core::vector2df RadiusRange{0.f, 0.f};
	EmitterParticleSettings Settings;
};

} // namespace korvix
