#pragma once

#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/EmitterParticleSettings.h"

namespace korvix {

// The frame of an emitter class that gives its particles EmitterParticleSettings
// and adds them on every tick. TEmitter, the class itself, has:
//   EmitterTypeId and TypeName;
//   appendOwnRows and appendOwnFileRows, its rows between BaseEmitter's and the settings';
//   copyOwnSettings(const TEmitter&), for the settings that are its own;
//   startParticle.
template <class TEmitter>
class ParticleSettingsEmitter : public BaseEmitter
{
public:
	explicit ParticleSettingsEmitter(const ContentId& id) : BaseEmitter(id) {}

	static const EmitterPropertyTable& classPropertyTable()
	{
		static const EmitterPropertyTable table = [] {
			EmitterPropertyTable table = BaseEmitter::classPropertyTable();
			TEmitter::appendOwnRows(table);
			EmitterParticleSettings::appendRows<TEmitter>(table);
			return table;
		}();
		return table;
	}
	const EmitterPropertyTable& getPropertyTable() const override { return classPropertyTable(); }
	static const PropertyFileTableType& classPropertyFileTable()
	{
		static const PropertyFileTableType table = [] {
			PropertyFileTableType table = BaseEmitter::classPropertyFileTable();
			const size_t firstOwnRow = table.size();
			TEmitter::appendOwnFileRows(table);
			EmitterParticleSettings::appendFileRows<TEmitter>(table);
			markOwnPropertyFileRows(table, firstOwnRow);
			return table;
		}();
		return table;
	}
	const PropertyFileTableType& getPropertyFileTable() const override { return classPropertyFileTable(); }
	const wchar_t* getTypeName() const override { return TEmitter::TypeName; }
	int getTypeId() const override { return TEmitter::EmitterTypeId; }
	bool isKindOf(int typeId) const override { return typeId == TEmitter::EmitterTypeId || typeId == 0; }

	// Of an emitter of the same class, also its own settings and the particles'.
	void copyFrom(const BaseEmitter* other) override
	{
		BaseEmitter::copyFrom(other);
		if (const auto* same = dynamic_cast<const TEmitter*>(other)) {
			static_cast<TEmitter*>(this)->copyOwnSettings(*same);
			Settings = same->getParticleSettings();
		}
	}
	bool onTick(uint32_t milliseconds) override { return emitParticles(milliseconds); }

	EmitterParticleSettings& getParticleSettings() { return Settings; }
	const EmitterParticleSettings& getParticleSettings() const { return Settings; }

protected:
	BaseEmitter* createOfSameClass() const override { return new TEmitter(Id); }

private:
	EmitterParticleSettings Settings;
};

} // namespace korvix
