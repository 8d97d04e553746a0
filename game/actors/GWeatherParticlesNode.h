#pragma once

#include "game/actors/GParticleEffectNode.h"
#include "game/actors/ParticleKeyTrack.h"
#include "game/app/GameTypeIds.h"

#include <vector>

namespace quellbay {

// Rain or snow: single particles born along the top of the screen fly
// straight towards one far point below it, each swinging sideways on a sine
// and changing width, height and opacity along key tracks. The file ("root
// WeatherParticle") is named relative to the current folder of the node's
// content manager.
class GWeatherParticlesNode : public GParticleEffectNode
{
	KORVIX_NODE_TYPE(GWeatherParticlesNode, EGT_WEATHER_PARTICLES_NODE, BaseNode)
public:
	static constexpr uint32_t MaxWeatherParticles = 2048;
	enum ETrack
	{
		ScaleXTrack,
		ScaleYTrack,
		AlphaTrack,
		TrackCount
	};

	struct SParticle
	{
		float Age = 0.f;
		float AgeRate = 0.f;
		irr::core::vector2df Position{0.f, 0.f};
		irr::core::vector2df Velocity{0.f, 0.f};
		irr::core::vector2df Normal{0.f, 0.f};
		float SwayAmplitude = 0.f;
		int32_t SwayPhase = 0;
		int32_t SwayPeriod = 0;
		float Angle = 0.f;
		float AngularVelocity = 0.f;
		float ScaleX = 1.f;
		float ScaleY = 1.f;
		int32_t ScaleXKey = 1;
		int32_t ScaleYKey = 1;
		float Alpha = 1.f;
		int32_t AlphaKey = 1;
	};

	// The configuration's values, named as in the file.
	struct SSettings
	{
		irr::core::vector2df EmitRectangleXSize{-20.f, 1044.f};
		// the first value is the lower edge of the birth band; the second is unused
		irr::core::vector2df EmitRectangleYSize{-20.f, 600.f};
		irr::core::vector2df CenterPoint{512.f, 2000.f};
		irr::core::vector2df ParticleVelRange{200.f, 250.f};
		// read and copied; the motion has no acceleration
		irr::core::vector2df ParticleAccRange{0.f, 0.f};
		irr::core::vector2df ParticleAngularVelocityRange{0.f, 0.f};
		irr::core::vector2df ParticleNormalDeltaRange{0.f, 0.f};
		irr::core::vector2df ParticleNormalDeltaPeriodRange{0.f, 0.f};
		irr::core::vector2df ParticleLifetimeRange{0.f, 0.f};
		int32_t PPS = 0;
		ParticleKeyTrack Tracks[TrackCount];
	};

	explicit GWeatherParticlesNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	const SSettings& getSettings() const { return Settings; }
	SSettings& editSettings() { return Settings; }
	const std::vector<SParticle>& getParticles() const { return Particles; }
	uint32_t getParticleCount() const override { return static_cast<uint32_t>(Particles.size()); }

	// Reads a "WeatherParticle" document: values it names replace the settings. True when
	// it read to the end tag.
	static bool readSettings(korvix::io::IXMLReader& reader, SSettings& settings);

protected:
	void resolveConfiguration(const std::string& name, std::string& path, std::string& checked) const override;
	void readConfiguration(korvix::io::IXMLReader& reader) override { readSettings(reader, Settings); }
	void copyConfiguration(const GParticleEffectNode& source) override;
	void clearParticles() override { Particles.clear(); }
	void updateParticles(float seconds) override;
	void emitFor(uint32_t milliseconds) override;
	void writeQuads() override;
	// the play field orders the node by its z: the particles draw at depth 0
	irr::core::matrix4 getWorldTransform() const override;

private:
	void bear(SParticle& particle) const;

	SSettings Settings;
	std::vector<SParticle> Particles;
};

} // namespace quellbay
