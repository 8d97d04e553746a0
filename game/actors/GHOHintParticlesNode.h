#pragma once

#include "game/actors/GParticleEffectNode.h"
#include "game/actors/ParticleKeyTrack.h"
#include "game/app/GameTypeIds.h"

#include <vector>

namespace quellbay {

// The sparkle of a hint: rings of particles around the node fly outwards,
// spinning, their spin, size and opacity along key tracks. The file (root
// "HintParticle") is named relative to the content the node was loaded from.
class GHOHintParticlesNode : public GParticleEffectNode
{
	KORVIX_NODE_TYPE(GHOHintParticlesNode, EGT_HO_HINT_PARTICLES_NODE, BaseNode)
public:
	static constexpr uint32_t MaxHintParticles = 4096;
	enum ETrack
	{
		AngularVelocityTrack,
		ScaleTrack,
		AlphaTrack,
		TrackCount
	};

	struct SParticle
	{
		float Age = 0.f;
		float AgeRate = 0.f;
		irr::core::vector2df Position{0.f, 0.f};
		irr::core::vector2df Velocity{0.f, 0.f};
		float Angle = 0.f;
		float AngularVelocity = 0.f;
		int32_t AngularVelocityKey = 1;
		float Scale = 1.f;
		int32_t ScaleKey = 1;
		float Alpha = 1.f;
		int32_t AlphaKey = 1;
	};

	struct SSettings
	{
		irr::core::vector2df EmitRadiusXRange{0.f, 0.f};
		irr::core::vector2df EmitRadiusYRange{0.f, 0.f};
		// particles a ring
		irr::core::vector2df ParticlesDensity{20.f, 20.f};
		irr::core::vector2df ParticlesVelRange{0.f, 0.f};
		irr::core::vector2df ParticlesLifetimeRange{0.f, 0.f};
		// rings a second
		int32_t PPS = 0;
		ParticleKeyTrack Tracks[TrackCount];
	};

	explicit GHOHintParticlesNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	const SSettings& getSettings() const { return Settings; }
	SSettings& editSettings() { return Settings; }
	const std::vector<SParticle>& getParticles() const { return Particles; }
	uint32_t getParticleCount() const override { return static_cast<uint32_t>(Particles.size()); }

	// Reads the "HintParticle" element: values it names replace the settings. True when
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

private:
	void emitRing();

	SSettings Settings;
	std::vector<SParticle> Particles;
};

} // namespace quellbay
