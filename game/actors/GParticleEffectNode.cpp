/*
 * Runs the common cycle of a particle effect, while derived classes supply the particles through
 * virtual methods. The first render pass fills the effect with its opening particles; after that
 * each tick ages, emits and rewrites the quads, and render only hands the finished buffer to the
 * batch. Quad positions and colours are rewritten from the particles, but texture coordinates are
 * set only when quads are added or the atlas changes. The buffer must therefore be grown to the
 * particle count before writeQuads runs.
 */
#include "game/actors/GParticleEffectNode.h"

#include "engine/content/TextureContent.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/NodeMaterials.h"
#include "engine/nodes/ParticleQuads.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/PropertyFileTable.h"
#include "engine/scene/PropertyTable.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/ParticleConfigurationReading.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GParticleEffectNode& asEffect(BaseNode& node) { return static_cast<GParticleEffectNode&>(node); }
const GParticleEffectNode& asEffect(const BaseNode& node) { return static_cast<const GParticleEffectNode&>(node); }

// Null for a missing value or one of another type, which makes the property setters below remove
// the picture.
AtlasTexture* atlasOf(const IPropertyData* value)
{
	const auto* typed = dynamic_cast<const CPropertyDataAtlasTexture*>(value);
	return typed ? typed->getAtlasTexture() : nullptr;
}

// toward zero, reduced to a turn first so that no spin overflows the cut
int32_t wholeDegrees(float angle)
{
	// The remainder of an infinite angle is not a number, and converting that to an integer is
	// undefined.
	if (!std::isfinite(angle))
		return 0;
	// An angle of -725.9 is reduced to -5.9 and cut to -5.
	return static_cast<int32_t>(std::fmod(angle, 360.f));
}

irr::u32 alphaByte(float alpha)
{
	// Written as a negated test so that an alpha that is not a number also ends as 0 and never
	// reaches the cast; 0.5 gives 127.
	if (!(alpha > 0.f))
		return 0;
	return alpha >= 1.f ? 255u : static_cast<irr::u32>(alpha * 255.f);
}

} // namespace

// The rows go through the setters, so assigning "ConfigurationFilename" also reads the file and
// clears the particles.
KORVIX_PROPERTY_TABLE(GParticleEffectNode, BaseNode,
	table.push_back({"ConfigurationFilename",
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setConfigurationFilename(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asEffect(node).getConfigurationFilename()); }});
	table.push_back({"Enabled",
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setEnabled(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asEffect(node).isEnabled()); }});
	table.push_back({"AtlasTexture",
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setAtlasTexture(atlasOf(value)); },
		[](const BaseNode& node) { return makePropertyData(asEffect(node).getAtlasTexture()); }}))

KORVIX_PROPERTY_FILE_TABLE(GParticleEffectNode, BaseNode,
	table.push_back({"ConfigurationFilename",
		[](const BaseNode& node) { return unlessEqual(asEffect(node).getConfigurationFilename(), std::string()); },
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setConfigurationFilename(propertyToString(value)); }});
	table.push_back({"Enabled", [](const BaseNode& node) { return unlessEqual(asEffect(node).isEnabled(), true); },
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setEnabled(propertyToBool(value)); }});
	table.push_back({"AtlasTexture",
		[](const BaseNode& node) {
			AtlasTexture* atlas = asEffect(node).getAtlasTexture();
			return atlas ? makeAtlasTexturePropertyData(atlas) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asEffect(node).setAtlasTexture(atlasOf(value)); }}))

GParticleEffectNode::GParticleEffectNode(const ContentId& id, INodeOwner* owner, uint32_t maxParticles)
	: BaseNode(id, nullptr, owner), MaxParticles(maxParticles)
{
	setInterval(TickIntervalMs);
	Buffer.Material = makeParticleMaterial();
	Buffer.PrimitiveType = irr::scene::EPT_TRIANGLES;
}

GParticleEffectNode::~GParticleEffectNode() { Atlas = nullptr; }

void GParticleEffectNode::setConfigurationFilename(const std::string& name)
{
	ConfigurationFilename = name;
	if (!name.empty()) {
		std::string path;
		std::string checked;
		resolveConfiguration(name, path, checked);
		if (CSmartPointer<io::IXMLReader> reader =
				openParticleConfiguration(getContentId().getOwner(), path, checked))
			readConfiguration(*reader);
	}
	clearParticles();
}

void GParticleEffectNode::setAtlasTexture(AtlasTexture* atlas)
{
	Atlas = atlas;
	// setQuad never touches texture coordinates, so quads already in the buffer need the new
	// rectangle here.
	if (Atlas)
		setParticleQuadUVs(Buffer, Atlas->getUVRect());
}

bool GParticleEffectNode::hasDrawableTexture() const
{
	const TextureContent* texture = Atlas ? Atlas->getTextureContent() : nullptr;
	return texture && texture->getTexture();
}

irr::core::vector2df GParticleEffectNode::getFrameSize() const
{
	return Atlas ? Atlas->getPictureSize() : irr::core::vector2df(0.f, 0.f);
}

uint32_t GParticleEffectNode::takeEmissions(uint32_t milliseconds, int32_t pps)
{
	if (pps <= 0)
		return 0;
	// At 40 a second the interval is 25 ms. Ticks of 30 ms give one emission each and leave 5, 10,
	// 15 and 20 ms on the clock; the fifth finds 50 ms, gives two and leaves 0.
	const float interval = 1000.f / static_cast<float>(pps);
	EmitClock += static_cast<int32_t>(milliseconds);
	const double due = std::floor(static_cast<double>(EmitClock) / interval);
	if (due < 1.0)
		return 0;
	// The time of every due emission is taken off, even of those the cap below drops; otherwise a
	// long pause would keep producing full bursts.
	EmitClock -= static_cast<int32_t>(interval * due);
	// Guards against rounding in the product taking off more than the clock holds.
	if (EmitClock < 0)
		EmitClock = 0;
	// a pause longer than a full list needs is not made up
	return due >= MaxParticles ? MaxParticles : static_cast<uint32_t>(due);
}

void GParticleEffectNode::growQuads(uint32_t count)
{
	if (Atlas)
		growParticleQuads(Buffer, count, Atlas->getUVRect());
}

void GParticleEffectNode::setQuad(uint32_t k, const irr::core::vector2df& centre, float halfWidth, float halfHeight,
	float angle, float alpha, irr::video::SColor tint)
{
	// Only two corners are turned; the opposite ones are their negatives. Half sizes 10 and 4
	// around 100, 50 without a turn give 90, 46, then 110, 46, then 110, 54, then 90, 54, in order
	// around the quad.
	irr::core::vector2df a(-halfWidth, -halfHeight);
	irr::core::vector2df b(halfWidth, -halfHeight);
	const int32_t degrees = wholeDegrees(angle);
	rotateVector2dDegrees(a, degrees);
	rotateVector2dDegrees(b, degrees);
	irr::video::SColor colour(alphaByte(alpha), 255, 255, 255);
	if (tint.color != 0xFFFFFFFFu)
		colour = modulateColor(colour, tint);
	const irr::core::vector2df corners[4] = {centre + a, centre + b, centre - a, centre - b};
	// The quad k must already exist: growQuads has to have been called with a count above k.
	video::SQuadVertex* quad = &Buffer.Vertices[4 * static_cast<size_t>(k)];
	for (int corner = 0; corner < 4; ++corner) {
		quad[corner].Pos.X = corners[corner].X;
		quad[corner].Pos.Y = corners[corner].Y;
		quad[corner].Color = colour;
	}
}

void GParticleEffectNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	if (hasDrawableTexture() && getParticleCount() > 0)
		addRenderEntry(list, static_cast<uint32_t>(Atlas->getTextureContent()->getContentId().getNameId()));
	// Children are collected before the test below, so they still show when the effect is disabled
	// or has no picture.
	collectChildRenderables(list);
	if (!Enabled || !Atlas)
		return;
	// Reached only when enabled and with an atlas, so an effect switched on later starts then. The
	// clock is zeroed first to make the opening burst exact: 500 ms at 40 a second gives 20
	// emissions.
	registerOnFirstPass(*this, *this, [this] {
		clearParticles();
		EmitClock = 0;
		emitFor(FirstEmissionMs);
		growQuads(getParticleCount());
		writeQuads();
	});
}

bool GParticleEffectNode::onTick(uint32_t milliseconds)
{
	if (!Atlas)
		return false;
	// Keeps the node alive until the tick is over, even if a call below drops the last other
	// reference.
	const CSmartPointer<BaseNode> self(this);
	// Ageing comes before emission, so particles born in this tick are not moved by time that
	// passed before their birth.
	updateParticles(static_cast<float>(milliseconds) / 1000.f);
	if (Enabled)
		emitFor(milliseconds);
	else if (getParticleCount() == 0) {
		// A disabled effect lets its particles live out their time. Once none is left the count is
		// zeroed, or render would go on drawing the last quads written.
		Buffer.PrimitiveCount = 0;
		return false;
	}
	growQuads(getParticleCount());
	writeQuads();
	return true;
}

void GParticleEffectNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	const TextureContent* texture = Atlas ? Atlas->getTextureContent() : nullptr;
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch || !texture || !texture->getTexture() || Buffer.PrimitiveCount == 0)
		return;
	// draws what was queued before, under the transform it was made for
	batch->setWorldTransform(getWorldTransform());
	// read now and not kept: a new device replaces the texture
	Buffer.Material.TextureLayer[0].Texture = texture->getTexture();
	batch->addBuffer(&Buffer);
	// Changing the transform draws what is queued, so these quads go out under the node's own
	// transform and later ones start from identity.
	batch->setWorldTransform(identityMatrix());
	Buffer.Material.TextureLayer[0].Texture = nullptr;
}

void GParticleEffectNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = dynamic_cast<const GParticleEffectNode*>(source);
	// The type ids must match as well, so copyConfiguration is handed a source of the node's own
	// type.
	if (!other || other == this || other->getTypeId() != getTypeId())
		return;
	// the name only: the values come with the copy, not from the file again
	ConfigurationFilename = other->ConfigurationFilename;
	Enabled = other->Enabled;
	copyConfiguration(*other);
	Buffer.Material = other->Buffer.Material;
	// Goes through the setter so that the quads of this node's buffer take the copied picture's
	// coordinates.
	setAtlasTexture(other->Atlas.get());
}

} // namespace quellbay
