#pragma once

#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterParticleSettings.h"

namespace korvix {

// Spawns particles on a rectangular band around its position: on one of four
// sides, between the inner and the outer half-extent of each axis. The four
// bands overlap at the corners. The start scale varies by the scale variation.
class RectangleEmitter : public BaseEmitter
{
public:
	static constexpr int EmitterTypeId = 2;

	explicit RectangleEmitter(const ContentId& id) : BaseEmitter(id) {}

	static const EmitterPropertyTable& classPropertyTable();
	const EmitterPropertyTable& getPropertyTable() const override { return classPropertyTable(); }
	const wchar_t* getTypeName() const override { return L"RectangleEmitter"; }
	int getTypeId() const override { return EmitterTypeId; }
	bool isKindOf(int typeId) const override { return typeId == EmitterTypeId || typeId == 0; }

	void copyFrom(const BaseEmitter* other) override;
	void saveProperties(CPropertyContainer& container) const override;
	void loadProperties(const CPropertyContainer& container) override;
	bool onTick(uint32_t milliseconds) override { return emitParticles(milliseconds); }

	// Inner and outer half-extent.
	const irr::core::vector2df& getXRange() const { return XRange; }
	void setXRange(const irr::core::vector2df& range) { XRange = range; }
	const irr::core::vector2df& getYRange() const { return YRange; }
	void setYRange(const irr::core::vector2df& range) { YRange = range; }
	EmitterParticleSettings& getParticleSettings() { return Settings; }
	const EmitterParticleSettings& getParticleSettings() const { return Settings; }

protected:
	BaseEmitter* createOfSameClass() const override { return new RectangleEmitter(Id); }
	void startParticle(Particle& particle, CRandom& random) override;

private:
	irr::core::vector2df XRange{0.f, 0.f};
	irr::core::vector2df YRange{0.f, 0.f};
	EmitterParticleSettings Settings;
};

} // namespace korvix
