#pragma once

#include "engine/nodes/ParticleSettingsEmitter.h"

namespace korvix {

// Spawns particles on a ring around its position: at a distance drawn from
// the radius range, in a whole-degree direction.
class PointEmitter : public ParticleSettingsEmitter<PointEmitter>
{
public:
	static constexpr int EmitterTypeId = 1;
	static constexpr const wchar_t* TypeName = L"PointEmitter";

	explicit PointEmitter(const ContentId& id) : ParticleSettingsEmitter(id) {}

	const irr::core::vector2df& getRadiusRange() const { return RadiusRange; }
	void setRadiusRange(const irr::core::vector2df& range) { RadiusRange = range; }

	// --- ParticleSettingsEmitter
	static void appendOwnRows(EmitterPropertyTable& table);
	static void appendOwnFileRows(PropertyFileTableType& table);
	void copyOwnSettings(const PointEmitter& other) { RadiusRange = other.RadiusRange; }

protected:
	void startParticle(Particle& particle, CRandom& random) override;

private:
	irr::core::vector2df RadiusRange{0.f, 0.f};
};

} // namespace korvix
