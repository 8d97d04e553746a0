#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/nodes/ParticleArray.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/SVertexBuffer.h"

#include <string>

namespace korvix {

class AtlasTexture;
class BaseEmitter;
class CTimerManager;

// Shows a particle effect: a clone of a named emitter ("EmitterName") adds
// particles to the node's array, the node moves and ages them on its own 30 ms
// timer and draws each as a quad of its atlas texture ("ParticleTexture"), all
// in one draw. With Global set the particles live in scene coordinates and
// stay where they were emitted while the node moves; otherwise they move with
// it. Timers that a tick let go are registered again by the next frame that
// shows the node.
class ParticleSystemNode : public BaseNode, public ITimerListener
{
	KORVIX_NODE_TYPE(ParticleSystemNode, ENT_PARTICLE_SYSTEM_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t MaxParticles = 500;
	static constexpr uint32_t TickInterval = 30;

	explicit ParticleSystemNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~ParticleSystemNode() override;

	// Drops the emitter, then feeds a clone of the "pemt" content of that name
	// (none when the content manager has none).
	void setEmitterName(const std::string& name);
	void setAtlasTexture(AtlasTexture* atlas);
	// Particles move and age; false freezes them where they are.
	void setEnabled(bool enabled);
	// The emitter adds particles.
	void setEmitterEnabled(bool enabled);

	// The tick: ages, moves and removes particles and fills their quads;
	// false (the timer ends) without particles or without an atlas texture.
	bool updateParticles(uint32_t milliseconds);
	bool onTick(uint32_t milliseconds) override { return updateParticles(milliseconds); }
	// Sizes the buffer for the live particles: it only grows, and new quads
	// get their texture coordinates and indices.
	void buildParticleQuads();
	// Gives every quad of the buffer the atlas texture's coordinates.
	void updateQuadUVs();

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;
	bool hitTest(const irr::core::vector3df& point) override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

	// Lent; null for none.
	BaseEmitter* getEmitter() const { return Emitter.get(); }
	AtlasTexture* getAtlasTexture() const;
	// The emitter's name; empty without one.
	std::string getEmitterName() const;
	bool isEnabled() const { return Enabled; }
	bool isEmitterEnabled() const { return EmitterEnabled; }
	bool isGlobal() const { return Global; }
	void setGlobal(bool global) { Global = global; }
	const ParticleArray& getParticles() const { return Particles; }
	ParticleArray& getParticles() { return Particles; }
	const video::SVertexBuffer& getVertexBuffer() const { return Buffer; }

private:
	// The emitter stops adding to this node's array and leaves its timer.
	void dropEmitter();
	void takeEmitterClone(BaseEmitter* source);
	CTimerManager* getSceneTimers() const;
	irr::core::vector2df getAbsolutePosition() const;
	void fillQuads();

	CSmartPointer<AtlasTexture> Atlas;
	video::SVertexBuffer Buffer;
	CSmartPointer<BaseEmitter> Emitter;
	bool Enabled = true;
	bool EmitterEnabled = true;
	bool Global = false;
	ParticleArray Particles{MaxParticles};
};

} // namespace korvix
