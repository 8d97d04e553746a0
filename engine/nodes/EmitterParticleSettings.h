#pragma once

#include "engine/nodes/EmitterPropertyTable.h"
#include "engine/nodes/Particle.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyFileTable.h"
#include "engine/scene/PropertyTable.h"

#include <SColor.h>
#include <vector2d.h>

namespace korvix {

class CPropertyContainer;
class CRandom;

// What the point and the rectangle emitter give each new particle besides its
// place: ranges (min, max) of motion and turning, and the colour and scale it
// runs through over its life. The colour variation is kept, saved and loaded,
// and changes nothing.
struct EmitterParticleSettings
{
	irr::core::vector2df VelocityXRange{0.f, 0.f};
	irr::core::vector2df VelocityYRange{0.f, 0.f};
	irr::core::vector2df AccelerationXRange{0.f, 0.f};
	irr::core::vector2df AccelerationYRange{0.f, 0.f};
	// degrees, and degrees per second
	irr::core::vector2df AngleRange{0.f, 0.f};
	irr::core::vector2df AngVelocityRange{0.f, 0.f};
	irr::video::SColor ColorStart{0xFFFFFFFF};
	irr::video::SColor ColorEnd{0xFFFFFFFF};
	float ColorVariation = 0.f;
	// the scale at the start (min) and at the end of the life (max)
	irr::core::vector2df ScaleRange{1.f, 1.f};
	float ScaleVariation = 0.f;

	// Age, lifetime and position as given; then, drawing in this order,
	// velocity x and y, acceleration x and y, angle and angular velocity; the
	// start colour and its change per second; the scale from the range's min.
	void startParticle(Particle& particle, const irr::core::vector2df& position, uint32_t lifeTime,
		CRandom& random) const;
	// The particle's scale starts at start and reaches the range's max as it dies.
	void startScale(Particle& particle, float start) const;

	// The table rows of the settings, for an emitter class whose
	// getParticleSettings() answers them.
	template <class TEmitter>
	static void appendRows(EmitterPropertyTable& table);
	// The file rows of the settings: each written when it differs from the
	// default; a value of another kind loads as its zero.
	template <class TEmitter>
	static void appendFileRows(BasicPropertyFileTable<BaseEmitter>& table);
};

namespace detail {

inline const EmitterParticleSettings& defaultParticleSettings()
{
	static const EmitterParticleSettings defaults;
	return defaults;
}

template <class TEmitter>
const EmitterParticleSettings& settingsOf(const BaseEmitter& emitter)
{
	return static_cast<const TEmitter&>(emitter).getParticleSettings();
}

template <class TEmitter, irr::core::vector2df EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> saveSettingsRange(const BaseEmitter& emitter)
{
	return unlessSame(settingsOf<TEmitter>(emitter).*Field, defaultParticleSettings().*Field);
}

template <class TEmitter, irr::video::SColor EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> saveSettingsColor(const BaseEmitter& emitter)
{
	const irr::video::SColor color = settingsOf<TEmitter>(emitter).*Field;
	return valueIf(color.color != (defaultParticleSettings().*Field).color, color);
}

template <class TEmitter, float EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> saveSettingsFloat(const BaseEmitter& emitter)
{
	const float value = settingsOf<TEmitter>(emitter).*Field;
	return valueIf(value != defaultParticleSettings().*Field, value);
}

template <class TEmitter, irr::core::vector2df EmitterParticleSettings::*Field>
void setSettingsRange(BaseEmitter& emitter, const IPropertyData* value)
{
	static_cast<TEmitter&>(emitter).getParticleSettings().*Field = propertyToVector2d(value);
}

template <class TEmitter, irr::core::vector2df EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> getSettingsRange(const BaseEmitter& emitter)
{
	return makePropertyData(static_cast<const TEmitter&>(emitter).getParticleSettings().*Field);
}

template <class TEmitter, irr::video::SColor EmitterParticleSettings::*Field>
void setSettingsColor(BaseEmitter& emitter, const IPropertyData* value)
{
	static_cast<TEmitter&>(emitter).getParticleSettings().*Field = propertyToColor(value);
}

template <class TEmitter, irr::video::SColor EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> getSettingsColor(const BaseEmitter& emitter)
{
	return makePropertyData(static_cast<const TEmitter&>(emitter).getParticleSettings().*Field);
}

template <class TEmitter, float EmitterParticleSettings::*Field>
void setSettingsFloat(BaseEmitter& emitter, const IPropertyData* value)
{
	static_cast<TEmitter&>(emitter).getParticleSettings().*Field = propertyToFloat(value);
}

template <class TEmitter, float EmitterParticleSettings::*Field>
CSmartPointer<IPropertyData> getSettingsFloat(const BaseEmitter& emitter)
{
	return makePropertyData(static_cast<const TEmitter&>(emitter).getParticleSettings().*Field);
}

} // namespace detail

template <class TEmitter>
void EmitterParticleSettings::appendRows(EmitterPropertyTable& table)
{
	using S = EmitterParticleSettings;
	using namespace detail;
	// the accelerations are "Acceleration...Range" in files, "Accel...Range" here
	table.push_back({"VelocityXRange", &setSettingsRange<TEmitter, &S::VelocityXRange>,
		&getSettingsRange<TEmitter, &S::VelocityXRange>});
	table.push_back({"VelocityYRange", &setSettingsRange<TEmitter, &S::VelocityYRange>,
		&getSettingsRange<TEmitter, &S::VelocityYRange>});
	table.push_back({"AccelXRange", &setSettingsRange<TEmitter, &S::AccelerationXRange>,
		&getSettingsRange<TEmitter, &S::AccelerationXRange>});
	table.push_back({"AccelYRange", &setSettingsRange<TEmitter, &S::AccelerationYRange>,
		&getSettingsRange<TEmitter, &S::AccelerationYRange>});
	table.push_back(
		{"AngleRange", &setSettingsRange<TEmitter, &S::AngleRange>, &getSettingsRange<TEmitter, &S::AngleRange>});
	table.push_back({"AngVelocityRange", &setSettingsRange<TEmitter, &S::AngVelocityRange>,
		&getSettingsRange<TEmitter, &S::AngVelocityRange>});
	table.push_back(
		{"ColorStart", &setSettingsColor<TEmitter, &S::ColorStart>, &getSettingsColor<TEmitter, &S::ColorStart>});
	table.push_back({"ColorEnd", &setSettingsColor<TEmitter, &S::ColorEnd>, &getSettingsColor<TEmitter, &S::ColorEnd>});
	table.push_back({"ColorVariation", &setSettingsFloat<TEmitter, &S::ColorVariation>,
		&getSettingsFloat<TEmitter, &S::ColorVariation>});
	table.push_back(
		{"ScaleRange", &setSettingsRange<TEmitter, &S::ScaleRange>, &getSettingsRange<TEmitter, &S::ScaleRange>});
	table.push_back({"ScaleVariation", &setSettingsFloat<TEmitter, &S::ScaleVariation>,
		&getSettingsFloat<TEmitter, &S::ScaleVariation>});
}

template <class TEmitter>
void EmitterParticleSettings::appendFileRows(BasicPropertyFileTable<BaseEmitter>& table)
{
	using S = EmitterParticleSettings;
	using namespace detail;
	table.push_back({"VelocityXRange", &saveSettingsRange<TEmitter, &S::VelocityXRange>,
		&setSettingsRange<TEmitter, &S::VelocityXRange>});
	table.push_back({"VelocityYRange", &saveSettingsRange<TEmitter, &S::VelocityYRange>,
		&setSettingsRange<TEmitter, &S::VelocityYRange>});
	table.push_back({"AccelerationXRange", &saveSettingsRange<TEmitter, &S::AccelerationXRange>,
		&setSettingsRange<TEmitter, &S::AccelerationXRange>});
	table.push_back({"AccelerationYRange", &saveSettingsRange<TEmitter, &S::AccelerationYRange>,
		&setSettingsRange<TEmitter, &S::AccelerationYRange>});
	table.push_back(
		{"AngleRange", &saveSettingsRange<TEmitter, &S::AngleRange>, &setSettingsRange<TEmitter, &S::AngleRange>});
	table.push_back({"AngVelocityRange", &saveSettingsRange<TEmitter, &S::AngVelocityRange>,
		&setSettingsRange<TEmitter, &S::AngVelocityRange>});
	table.push_back(
		{"ColorStart", &saveSettingsColor<TEmitter, &S::ColorStart>, &setSettingsColor<TEmitter, &S::ColorStart>});
	table.push_back({"ColorEnd", &saveSettingsColor<TEmitter, &S::ColorEnd>, &setSettingsColor<TEmitter, &S::ColorEnd>});
	table.push_back({"ColorVariation", &saveSettingsFloat<TEmitter, &S::ColorVariation>,
		&setSettingsFloat<TEmitter, &S::ColorVariation>});
	table.push_back(
		{"ScaleRange", &saveSettingsRange<TEmitter, &S::ScaleRange>, &setSettingsRange<TEmitter, &S::ScaleRange>});
	table.push_back({"ScaleVariation", &saveSettingsFloat<TEmitter, &S::ScaleVariation>,
		&setSettingsFloat<TEmitter, &S::ScaleVariation>});
}

} // namespace korvix
