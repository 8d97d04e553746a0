#include "engine/nodes/ParticleSystemNode.h"

#include "engine/content/CContentManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/NodeMaterials.h"
#include "engine/nodes/ParticleQuads.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/INodeScene.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <cmath>

namespace korvix {

namespace {

ParticleSystemNode& asParticles(BaseNode& node) { return static_cast<ParticleSystemNode&>(node); }
const ParticleSystemNode& asParticles(const BaseNode& node) { return static_cast<const ParticleSystemNode&>(node); }

AtlasTexture* atlasOf(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataAtlasTexture*>(value);
	return typed ? typed->getAtlasTexture() : nullptr;
}

// A channel of 0 to 1 as a byte; what drifts outside saturates rather than wraps.
irr::u32 channelByte(float channel)
{
	const float scaled = channel * 255.f;
	if (!(scaled > 0.f))
		return 0;
	if (scaled >= 255.f)
		return 255;
	return static_cast<irr::u32>(scaled);
}

// The angle in whole degrees toward zero, reduced to a turn first so that no
// angle, however far it has spun, overflows the conversion.
int32_t wholeDegrees(float angle)
{
	if (!std::isfinite(angle))
		return 0;
	return static_cast<int32_t>(std::fmod(angle, 360.f));
}

} // namespace

KORVIX_PROPERTY_TABLE(ParticleSystemNode, BaseNode,
	table.push_back({"EmitterName",
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEmitterName(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asParticles(node).getEmitterName()); }});
	// "ParticleTexture" in files
	table.push_back({"AtlasTexture",
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setAtlasTexture(atlasOf(value)); },
		[](const BaseNode& node) { return makePropertyData(asParticles(node).getAtlasTexture()); }});
	table.push_back({"Enabled",
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEnabled(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asParticles(node).isEnabled()); }});
	table.push_back({"EmitterEnabled",
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEmitterEnabled(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asParticles(node).isEmitterEnabled()); }});
	table.push_back({"Global",
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setGlobal(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asParticles(node).isGlobal()); }}))

KORVIX_PROPERTY_FILE_TABLE(ParticleSystemNode, BaseNode,
	// loaded once the other settings are in place
	table.push_back({"EmitterName",
		[](const BaseNode& node) {
			const BaseEmitter* emitter = asParticles(node).Emitter.get();
			return emitter ? makePropertyData(emitter->getName()) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEmitterName(propertyToString(value)); }, true});
	table.push_back({"ParticleTexture",
		[](const BaseNode& node) {
			AtlasTexture* atlas = asParticles(node).Atlas.get();
			return atlas ? makeAtlasTexturePropertyData(atlas) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setAtlasTexture(atlasOf(value)); }});
	table.push_back({"Enabled", [](const BaseNode& node) { return unlessEqual(asParticles(node).Enabled, true); },
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEnabled(propertyToBool(value)); }});
	table.push_back({"EmitterEnabled", [](const BaseNode& node) { return unlessEqual(asParticles(node).EmitterEnabled, true); },
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).setEmitterEnabled(propertyToBool(value)); }});
	table.push_back({"Global", [](const BaseNode& node) { return unlessEqual(asParticles(node).Global, false); },
		[](BaseNode& node, const IPropertyData* value) { asParticles(node).Global = propertyToBool(value); }}))

ParticleSystemNode::ParticleSystemNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickInterval);
	Buffer.Material = makeParticleMaterial();
	Buffer.PrimitiveType = irr::scene::EPT_TRIANGLES;
	// joined only now, so that the parent sees a whole particle system
	if (parent)
		parent->addChild(this);
}

ParticleSystemNode::~ParticleSystemNode()
{
	// the node's own timer leaves its manager in the timer listener's destructor
	dropEmitter();
	Atlas = nullptr;
}

AtlasTexture* ParticleSystemNode::getAtlasTexture() const { return Atlas.get(); }

std::string ParticleSystemNode::getEmitterName() const { return Emitter ? Emitter->getName() : std::string(); }

CTimerManager* ParticleSystemNode::getSceneTimers() const
{
	return getScene() ? getScene()->getSceneTimerManager() : nullptr;
}

irr::core::vector2df ParticleSystemNode::getAbsolutePosition() const
{
	const irr::core::vector3df translation = getAbsoluteTransform().getTranslation();
	return irr::core::vector2df(translation.X, translation.Y);
}

// --- emitter, texture and switches

void ParticleSystemNode::dropEmitter()
{
	if (!Emitter)
		return;
	CSmartPointer<BaseEmitter> emitter = std::move(Emitter);
	// a timer manager may hold the emitter on: it must not reach the array again
	emitter->leaveTimerManager();
	emitter->setParticles(nullptr);
}

void ParticleSystemNode::takeEmitterClone(BaseEmitter* source)
{
	if (!source)
		return;
	auto copy = CSmartPointer<CContent>::adopt(source->clone());
	auto* emitter = dynamic_cast<BaseEmitter*>(copy.get());
	if (!emitter)
		return;
	Emitter = emitter;
	Emitter->setParticles(&Particles);
}

void ParticleSystemNode::setEmitterName(const std::string& name)
{
	dropEmitter();
	CContentManager* manager = getContentId().getOwner();
	if (!manager || name.empty())
		return;
	takeEmitterClone(dynamic_cast<BaseEmitter*>(manager->findContent(ECT_PARTICLE_EMITTER, ContentId(manager, name))));
	// its timer joins at the next frame
	if (Emitter && Global)
		Emitter->setPosition(getAbsolutePosition());
}

void ParticleSystemNode::setAtlasTexture(AtlasTexture* atlas)
{
	if (atlas == Atlas.get())
		return;
	Atlas = atlas;
	if (Atlas)
		updateQuadUVs();
}

void ParticleSystemNode::setEnabled(bool enabled)
{
	Enabled = enabled;
	setTimerManager(enabled ? getSceneTimers() : nullptr);
}

void ParticleSystemNode::setEmitterEnabled(bool enabled)
{
	EmitterEnabled = enabled;
	if (!Emitter)
		return;
	if (Global)
		Emitter->setPosition(getAbsolutePosition());
	if (enabled)
		Emitter->setTimerManager(getSceneTimers());
	else
		Emitter->leaveTimerManager();
}

// --- particles and their quads

bool ParticleSystemNode::updateParticles(uint32_t milliseconds)
{
	if (Particles.isEmpty() || !Atlas)
		return false;
	if (Emitter && Global)
		Emitter->setPosition(getAbsolutePosition());
	const float seconds = static_cast<float>(milliseconds) * 0.001f;
	for (uint32_t i = 0; i < Particles.getCount();) {
		Particle& particle = Particles[i];
		particle.Age += milliseconds;
		if (particle.Age >= particle.LifeTime) {
			// the last one moves here and is handled at this index
			Particles.removeAt(i);
			continue;
		}
		particle.Velocity += particle.Acceleration * seconds;
		particle.Position += particle.Velocity * seconds;
		particle.AngularVelocity += particle.AngularAcceleration * seconds;
		particle.Angle += particle.AngularVelocity * seconds;
		particle.Scale += particle.ScaleChange * seconds;
		particle.Red += particle.RedChange * seconds;
		particle.Green += particle.GreenChange * seconds;
		particle.Blue += particle.BlueChange * seconds;
		particle.Alpha += particle.AlphaChange * seconds;
		++i;
	}
	buildParticleQuads();
	fillQuads();
	return true;
}

void ParticleSystemNode::buildParticleQuads()
{
	if (Atlas)
		growParticleQuads(Buffer, Particles.getCount(), Atlas->getUVRect());
}

void ParticleSystemNode::updateQuadUVs()
{
	if (Atlas)
		setParticleQuadUVs(Buffer, Atlas->getUVRect());
}

void ParticleSystemNode::fillQuads()
{
	// the picture's size in pixels, as a sprite draws it
	const irr::core::vector2df size = Atlas->getPictureSize();
	const irr::video::SColor tint = getAbsoluteTint();
	const bool tinted = tint.color != 0xFFFFFFFFu;
	for (uint32_t k = 0; k < Particles.getCount(); ++k) {
		const Particle& particle = Particles[k];
		const float halfWidth = size.X * particle.Scale * 0.5f;
		const float halfHeight = size.Y * particle.Scale * 0.5f;
		// the corners (-w, -h) and (w, -h) turned: one table look-up for both
		irr::core::vector2df turn(1.f, 0.f);
		rotateVector2dDegrees(turn, wholeDegrees(particle.Angle));
		const irr::core::vector2df a(-halfWidth * turn.X + halfHeight * turn.Y, -halfWidth * turn.Y - halfHeight * turn.X);
		const irr::core::vector2df b(halfWidth * turn.X + halfHeight * turn.Y, halfWidth * turn.Y - halfHeight * turn.X);
		irr::video::SColor colour(channelByte(particle.Alpha), channelByte(particle.Red), channelByte(particle.Green),
			channelByte(particle.Blue));
		// white tints nothing: the divisions are saved for the tinted
		if (tinted)
			colour = modulateColor(colour, tint);
		const irr::core::vector2df corners[4] = {
			particle.Position + a, particle.Position + b, particle.Position - a, particle.Position - b};
		video::SQuadVertex* quad = &Buffer.Vertices[4 * static_cast<size_t>(k)];
		for (int corner = 0; corner < 4; ++corner) {
			quad[corner].Pos.X = corners[corner].X;
			quad[corner].Pos.Y = corners[corner].Y;
			quad[corner].Color = colour;
		}
	}
}

// --- drawing

void ParticleSystemNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// the transform is fresh now; without this the first particles after a
	// move, or after the emitter was named, would start where the node was
	if (Emitter && Global)
		Emitter->setPosition(getAbsolutePosition());
	CTimerManager* timers = getSceneTimers();
	if (Enabled && !getTimerManager())
		setTimerManager(timers);
	if (EmitterEnabled && Emitter && !Emitter->getTimerManager())
		Emitter->setTimerManager(timers);
	// among entries of one depth, those of one texture come together, as sprites do
	const TextureContent* texture = Atlas ? Atlas->getTextureContent() : nullptr;
	if (texture && texture->getTexture() && !Particles.isEmpty())
		addRenderEntry(list, static_cast<uint32_t>(texture->getContentId().getNameId()));
	collectChildRenderables(list);
}

void ParticleSystemNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	const TextureContent* texture = Atlas ? Atlas->getTextureContent() : nullptr;
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch || !texture || !texture->getTexture() || Buffer.PrimitiveCount == 0)
		return;
	irr::core::matrix4 world = identityMatrix();
	if (!Global) {
		world = getAbsoluteTransform();
		world[14] = 0.f;
	}
	// draws what was queued before, under the transform it was made for
	batch->setWorldTransform(world);
	// the texture is read now and not kept: a new device replaces it
	Buffer.Material.TextureLayer[0].Texture = texture->getTexture();
	batch->addBuffer(&Buffer);
	batch->setWorldTransform(identityMatrix());
	Buffer.Material.TextureLayer[0].Texture = nullptr;
}

bool ParticleSystemNode::hitTest(const irr::core::vector3df&) { return false; }

// --- copies and properties

void ParticleSystemNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = dynamic_cast<const ParticleSystemNode*>(source);
	if (!other || other == this)
		return;
	dropEmitter();
	takeEmitterClone(other->Emitter.get());
	Buffer.Material = other->Buffer.Material;
	setAtlasTexture(other->Atlas.get());
	setEnabled(other->Enabled);
	setEmitterEnabled(other->EmitterEnabled);
	Global = other->Global;
}

} // namespace korvix
