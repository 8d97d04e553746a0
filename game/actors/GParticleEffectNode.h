#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ITimerListener.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/SVertexBuffer.h"

#include <matrix4.h>
#include <vector2d.h>

#include <string>
#include <vector>

namespace quellbay {

// What the hint and the weather particles share: a configuration file named
// by "ConfigurationFilename", the picture "AtlasTexture", the switch
// "Enabled", the start on the first render pass (500 ms of particles at
// once), the emission clock, and the quads of one atlas picture in a buffer
// of the node's own, drawn under the node's transform. A class gives the
// particles, their file and their motion.
class GParticleEffectNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	static constexpr uint32_t FirstEmissionMs = 500;

	~GParticleEffectNode() override;

	// Keeps the name, reads the file when it opens (values it does not name
	// keep theirs) and removes all particles in every case.
	void setConfigurationFilename(const std::string& name);
	const std::string& getConfigurationFilename() const { return ConfigurationFilename; }
	void setAtlasTexture(korvix::AtlasTexture* atlas);
	korvix::AtlasTexture* getAtlasTexture() const { return Atlas.get(); }
	void setEnabled(bool enabled) { Enabled = enabled; }
	bool isEnabled() const { return Enabled; }
	void clear() { clearParticles(); }
	virtual uint32_t getParticleCount() const = 0;
	uint32_t getMaxParticles() const { return MaxParticles; }
	int32_t getEmitClock() const { return EmitClock; }
	const korvix::video::SVertexBuffer& getBuffer() const { return Buffer; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void render(korvix::video::CVideoDevice* device, const irr::core::rectf* clip) override;
	bool hitTest(const irr::core::vector3df&) override { return false; }
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

protected:
	GParticleEffectNode(const korvix::ContentId& id, korvix::INodeOwner* owner, uint32_t maxParticles);

	// The path to open and the path that must stay inside the content.
	virtual void resolveConfiguration(const std::string& name, std::string& path, std::string& checked) const = 0;
	virtual void readConfiguration(korvix::io::IXMLReader& reader) = 0;
	virtual void copyConfiguration(const GParticleEffectNode& source) = 0;
	virtual void clearParticles() = 0;
	virtual void updateParticles(float seconds) = 0;
	// what is born in the elapsed time (takeEmissions)
	virtual void emitFor(uint32_t milliseconds) = 0;
	virtual void writeQuads() = 0;
	virtual irr::core::matrix4 getWorldTransform() const { return getAbsoluteTransform(); }

	// The number of emissions for the elapsed time at pps a second; the rest
	// of the time is carried over. 0 for a pps of 0 or less.
	uint32_t takeEmissions(uint32_t milliseconds, int32_t pps);
	// The picture's size in pixels; 0, 0 without an atlas.
	irr::core::vector2df getFrameSize() const;
	// The quad k: centre, half sizes, turned by the whole degrees of angle,
	// white of the alpha (0..1) modulated by the node's tint.
	void setQuad(uint32_t k, const irr::core::vector2df& centre, float halfWidth, float halfHeight, float angle,
		float alpha, irr::video::SColor tint);
	void growQuads(uint32_t count);
	// Ages every particle by its rate over the seconds: one at the end of its
	// life is replaced by the last, which is handled at its index; the others
	// move and turn by their velocities, then by what move does to them.
	template <class TParticle, class TMove>
	static void ageParticles(std::vector<TParticle>& particles, float seconds, TMove move)
	{
		for (size_t i = 0; i < particles.size();) {
			TParticle& particle = particles[i];
			particle.Age += particle.AgeRate * seconds;
			if (particle.Age >= 1.f) {
				particle = particles.back();
				particles.pop_back();
				continue;
			}
			particle.Position += particle.Velocity * seconds;
			particle.Angle += particle.AngularVelocity * seconds;
			move(particle);
			++i;
		}
	}

private:
	bool hasDrawableTexture() const;

	std::string ConfigurationFilename;
	korvix::CSmartPointer<korvix::AtlasTexture> Atlas;
	korvix::video::SVertexBuffer Buffer;
	uint32_t MaxParticles;
	bool Enabled = true;
	int32_t EmitClock = 0;
};

} // namespace quellbay
