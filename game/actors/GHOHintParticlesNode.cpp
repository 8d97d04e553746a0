/*
 * Emits particles in rings that spread out from the node's centre. readSettings fills Settings
 * from XML; emitFor turns elapsed time into rings, and emitRing appends their particles to
 * Particles; updateParticles ages these along the key tracks, and writeQuads turns each into a
 * quad. The particle limit is kept during emission, so the later steps need no check of their own.
 */
#include "game/actors/GHOHintParticlesNode.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CRandom.h"
#include "engine/io/FilePaths.h"
#include "engine/nodes/NodePropertyValues.h"
#include "game/actors/ParticleConfigurationReading.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

// The order must match the track indices used on Settings.Tracks, because names and tracks are
// handed to the reader side by side.
const wchar_t* const TrackNames[GHOHintParticlesNode::TrackCount] = {L"AngularVelocity", L"Scale", L"ColorA"};

} // namespace

GHOHintParticlesNode::GHOHintParticlesNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GParticleEffectNode(id, owner, MaxHintParticles)
{
	Particles.reserve(MaxHintParticles);
	if (parent)
		parent->addChild(this);
}

// Succeeds only on reaching the closing HintParticle tag. On false, settings may already be partly
// filled. An empty HintParticle element is passed over and the search goes on.
bool GHOHintParticlesNode::readSettings(io::IXMLReader& reader, SSettings& settings)
{
	static const SParticlePairRow<SSettings> pairs[] = {{L"EmitRadiusXRange", &SSettings::EmitRadiusXRange},
		{L"EmitRadiusYRange", &SSettings::EmitRadiusYRange}, {L"ParticlesDensity", &SSettings::ParticlesDensity},
		{L"ParticlesVelRange", &SSettings::ParticlesVelRange},
		{L"ParticlesLifetimeRange", &SSettings::ParticlesLifetimeRange}};
	bool inside = false;
	while (reader.read()) {
		const bool element = reader.getNodeType() == io::EXML_ELEMENT;
		const std::wstring& name = reader.getNodeName();
		if (!inside) {
			// what comes before the element is no part of it
			if (element && name == L"HintParticle")
				inside = !reader.isEmptyElement();
			continue;
		}
		if (reader.getNodeType() == io::EXML_ELEMENT_END && name == L"HintParticle")
			return true;
		if (!element)
			continue;
		if (name == L"PPS") {
			settings.PPS = reader.getAttributeValueAsInt(L"Value", 0);
			continue;
		}
		if (name == L"ParticlesTimeline") {
			readKeyTimeline(reader, L"ParticlesTimeline", TrackNames, settings.Tracks, TrackCount);
			continue;
		}
		// A nested HintParticle start tag is ignored without a log entry.
		if (!readParticlePairRow(reader, name, pairs, settings) && name != L"HintParticle")
			logUnknownParticleElement(name);
	}
	return false;
}

void GHOHintParticlesNode::resolveConfiguration(const std::string& name, std::string& path, std::string& checked) const
{
	CContentManager* manager = getContentId().getOwner();
	const std::string& source = getContentId().getName();
	if (source.empty() && manager) {
		// a node read from a scene file has no name of its own; the file's
		// folder is the manager's current one while it is read
		path = manager->resolveFolderPath(name);
		checked = path;
		return;
	}
	path = io::resolvePath(source, name);
	// Without a manager there is no folder to relate the path to, so both results are the same.
	checked = manager ? manager->relativeFolderPath(path) : path;
}

void GHOHintParticlesNode::copyConfiguration(const GParticleEffectNode& source)
{
	// The cast is unchecked: the caller must pass a node of this same type.
	Settings = static_cast<const GHOHintParticlesNode&>(source).Settings;
}

void GHOHintParticlesNode::emitFor(uint32_t milliseconds)
{
	// PPS counts rings here, not particles, as each emission releases a whole ring.
	const uint32_t rings = takeEmissions(milliseconds, Settings.PPS);
	// a full list takes no more rings
	for (uint32_t ring = 0; ring < rings && getParticleCount() < getMaxParticles(); ++ring)
		emitRing();
}

void GHOHintParticlesNode::emitRing()
{
	CRandom* random = getRandom();
	auto draw = [random](const irr::core::vector2df& range) { return random->rangeFloat(range.X, range.Y); };
	// The fraction is cut off, so a draw of 5.9 asks for 5 particles. The subtraction below cannot
	// wrap, since emitFor calls in only while there is room.
	const int32_t drawn = truncateToInt32(draw(Settings.ParticlesDensity));
	const uint32_t room = getMaxParticles() - getParticleCount();
	// a negative density is no ring
	const uint32_t count = drawn <= 0 ? 0u : (static_cast<uint32_t>(drawn) > room ? room : static_cast<uint32_t>(drawn));
	if (count == 0)
		return;
	float angle = 360.f * random->nextFloat();
	// In radians, as sine and cosine need: 8 particles stand about 0.785 apart. The count is
	// already cut to the room left, so a shortened ring is still spread over the full turn.
	const float step = 2.f * 3.14159265f / static_cast<float>(count);
	// Particles start at the first key of each track, with 0, 1 and 1 as fallbacks;
	// updateParticles carries on from there.
	const float spin = firstKeyValue(Settings.Tracks[AngularVelocityTrack], 0.f);
	const float scale = firstKeyValue(Settings.Tracks[ScaleTrack], 1.f);
	const float alpha = firstKeyValue(Settings.Tracks[AlphaTrack], 1.f);
	for (uint32_t i = 0; i < count; ++i) {
		Particles.emplace_back();
		SParticle& particle = Particles.back();
		particle.AngularVelocity = spin;
		particle.Scale = scale;
		particle.Alpha = alpha;
		const float life = draw(Settings.ParticlesLifetimeRange);
		// Written this way round to catch NaN as well, and to keep the division below from zero.
		// Such a particle starts at full age and does not advance the angle.
		if (!(life > 0.f)) {
			particle.Age = 1.f;
			continue;
		}
		// Lifetimes are in milliseconds and ages run from 0 to 1: a life of 2000 gives 0.5 per
		// second.
		particle.AgeRate = 1000.f / life;
		angle += step;
		const float x = draw(Settings.EmitRadiusXRange) * std::cos(angle);
		const float y = draw(Settings.EmitRadiusYRange) * std::sin(angle);
		particle.Position.set(x, y);
		irr::core::vector2df direction(x, y);
		// A particle born exactly at the centre has no outward direction and stays at rest.
		if (direction.X != 0.f || direction.Y != 0.f)
			direction.normalize();
		particle.Velocity = direction * draw(Settings.ParticlesVelRange);
	}
}

void GHOHintParticlesNode::updateParticles(float seconds)
{
	// Each particle keeps its own key position per track, so particles of different ages can share
	// the same Settings.
	ageParticles(Particles, seconds, [&](SParticle& particle) {
		stepKeyTrack(Settings.Tracks[AngularVelocityTrack], particle.Age, particle.AngularVelocity, particle.AngularVelocityKey);
		stepKeyTrack(Settings.Tracks[ScaleTrack], particle.Age, particle.Scale, particle.ScaleKey);
		stepKeyTrack(Settings.Tracks[AlphaTrack], particle.Age, particle.Alpha, particle.AlphaKey);
	});
}

void GHOHintParticlesNode::writeQuads()
{
	const irr::core::vector2df frame = getFrameSize();
	const irr::video::SColor tint = getAbsoluteTint();
	for (uint32_t k = 0; k < getParticleCount(); ++k) {
		const SParticle& particle = Particles[k];
		// Half extents, measured from the particle's centre: a frame 64 wide at scale 0.5 gives
		// 16.
		setQuad(k, particle.Position, particle.Scale * frame.X / 2.f, particle.Scale * frame.Y / 2.f, particle.Angle,
			particle.Alpha, tint);
	}
}

} // namespace quellbay
