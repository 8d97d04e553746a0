#pragma once

#include "engine/nodes/ParticleSettingsEmitter.h"

namespace korvix {

// Spawns particles on a rectangular band around its position: on one of four
// sides, between the inner and the outer half-extent of each axis. The four
// bands overlap at the corners. The start scale varies by the scale variation.
class RectangleEmitter : public ParticleSettingsEmitter<RectangleEmitter>
{
public:
	static constexpr int EmitterTypeId = 2;
	static constexpr const wchar_t* TypeName = L"RectangleEmitter";

	explicit RectangleEmitter(const ContentId& id) : ParticleSettingsEmitter(id) {}

	// Inner and outer half-extent.
	const irr::core::vector2df& getXRange() const { return XRange; }
	void setXRange(const irr::core::vector2df& range) { XRange = range; }
	const irr::core::vector2df& getYRange() const { return YRange; }
	void setYRange(const irr::core::vector2df& range) { YRange = range; }

	// --- ParticleSettingsEmitter
	static void appendOwnRows(EmitterPropertyTable& table);
	static void appendOwnFileRows(PropertyFileTableType& table);
	void copyOwnSettings(const RectangleEmitter& other)
	{
		XRange = other.XRange;
		YRange = other.YRange;
	}

protected:
	void startParticle(Particle& particle, CRandom& random) override;

private:
	irr::core::vector2df XRange{0.f, 0.f};
	irr::core::vector2df YRange{0.f, 0.f};
};

} // namespace korvix
