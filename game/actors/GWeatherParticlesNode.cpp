/*
 * Supplies the particle steps that GParticleEffectNode leaves to its subclass. readSettings()
 * fills Settings from XML, emitFor() bears particles from them, updateParticles() ages them and
 * steps sway and key tracks, and writeQuads() turns them into quads. Sway is kept apart from
 * Position: it is added only when a quad is written, so it never alters the straight flight.
 */
#include "game/actors/GWeatherParticlesNode.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"
#include "engine/nodes/NodePropertyValues.h"
#include "game/actors/ParticleConfigurationReading.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

// In the order of ETrack, since its enumerators index Settings.Tracks.
const wchar_t* const TrackNames[GWeatherParticlesNode::TrackCount] = {L"ScaleX", L"ScaleY", L"ColorA"};

} // namespace

GWeatherParticlesNode::GWeatherParticlesNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GParticleEffectNode(id, owner, MaxWeatherParticles)
{
	Particles.reserve(MaxWeatherParticles);
	if (parent)
		parent->addChild(this);
}

bool GWeatherParticlesNode::readSettings(io::IXMLReader& reader, SSettings& settings)
{
	static const SParticlePairRow<SSettings> pairs[] = {{L"EmitRectangleXSize", &SSettings::EmitRectangleXSize},
		{L"EmitRectangleYSize", &SSettings::EmitRectangleYSize}, {L"CenterPoint", &SSettings::CenterPoint},
		{L"ParticleVelRange", &SSettings::ParticleVelRange}, {L"ParticleAccRange", &SSettings::ParticleAccRange},
		{L"ParticleAngularVelocityRange", &SSettings::ParticleAngularVelocityRange},
		{L"ParticleNormalDeltaRange", &SSettings::ParticleNormalDeltaRange},
		{L"ParticleNormalDeltaPeriodRange", &SSettings::ParticleNormalDeltaPeriodRange},
		{L"ParticleLifetimeRange", &SSettings::ParticleLifetimeRange}};
	while (reader.read()) {
		if (reader.getNodeType() == io::EXML_ELEMENT_END && reader.getNodeName() == L"WeatherParticle")
			return true;
		if (reader.getNodeType() != io::EXML_ELEMENT)
			continue;
		const std::wstring& name = reader.getNodeName();
		if (name == L"PPS") {
			settings.PPS = reader.getAttributeValueAsInt(L"Value", 0);
			continue;
		}
		if (name == L"ParticleTimeline") {
			// the timeline closes as "ParticlesTimeline": content puts it last
			readKeyTimeline(reader, L"ParticlesTimeline", TrackNames, settings.Tracks, TrackCount);
			continue;
		}
		// The root's own start tag comes through here too and is no unknown element.
		if (!readParticlePairRow(reader, name, pairs, settings) && name != L"WeatherParticle")
			logUnknownParticleElement(name);
	}
	// The input ran out before the end tag; values read so far stay in the settings.
	return false;
}

void GWeatherParticlesNode::resolveConfiguration(const std::string& name, std::string& path, std::string& checked) const
{
	CContentManager* manager = getContentId().getOwner();
	path = manager ? manager->resolveFolderPath(name) : name;
	checked = name;
}

void GWeatherParticlesNode::copyConfiguration(const GParticleEffectNode& source)
{
	// The cast needs a source of this same class. Living particles are not copied.
	Settings = static_cast<const GWeatherParticlesNode&>(source).Settings;
}

void GWeatherParticlesNode::emitFor(uint32_t milliseconds)
{
	uint32_t count = takeEmissions(milliseconds, Settings.PPS);
	// Births beyond the free room are dropped: with 2040 of 2048 alive, at most 8 come.
	const uint32_t room = getMaxParticles() - getParticleCount();
	if (count > room)
		count = room;
	for (uint32_t i = 0; i < count; ++i) {
		Particles.emplace_back();
		bear(Particles.back());
	}
}

void GWeatherParticlesNode::bear(SParticle& particle) const
{
	CRandom* random = getRandom();
	auto draw = [random](const irr::core::vector2df& range) { return random->rangeFloat(range.X, range.Y); };
	particle.ScaleX = firstKeyValue(Settings.Tracks[ScaleXTrack], 1.f);
	particle.ScaleY = firstKeyValue(Settings.Tracks[ScaleYTrack], 1.f);
	particle.Alpha = firstKeyValue(Settings.Tracks[AlphaTrack], 1.f);
	const float life = draw(Settings.ParticleLifetimeRange);
	// Written as a negation so that a NaN life lands here as well; it also keeps zero out of the
	// division below.
	if (!(life > 0.f)) {
		// born dead: gone on the next update
		particle.Age = 1.f;
		return;
	}
	particle.Age = 0.f;
	// Age runs from 0 to 1 and the life is in ms: 4000 gives a rate of 0.25 per second.
	particle.AgeRate = 1000.f / life;
	const float x = draw(Settings.EmitRectangleXSize);
	const float y = random->rangeFloat(-20.f, Settings.EmitRectangleYSize.X);
	particle.Position.set(x, y);
	const irr::core::vector2df toCentre = Settings.CenterPoint - particle.Position;
	// getAngle() is 270 for a vector along +y, so a particle with the centre straight along +y
	// gets heading 0 and keeps the velocity (0, v); rotateBy() turns the others towards the
	// centre.
	const float heading = 270.f - static_cast<float>(toCentre.getAngle());
	irr::core::vector2df velocity(0.f, draw(Settings.ParticleVelRange));
	velocity.rotateBy(heading);
	particle.Velocity = velocity;
	particle.AngularVelocity = draw(Settings.ParticleAngularVelocityRange);
	// The velocity turned by a quarter: (0, 200) gives (-1, 0), the line of the sway.
	particle.Normal = irr::core::vector2df(-velocity.Y, velocity.X).normalize();
	particle.SwayAmplitude = draw(Settings.ParticleNormalDeltaRange);
	particle.SwayPeriod = truncateToInt32(draw(Settings.ParticleNormalDeltaPeriodRange));
	// A random phase keeps the particles from swinging in step.
	particle.SwayPhase = truncateToInt32(random->rangeFloat(0.f, static_cast<float>(particle.SwayPeriod)));
	particle.Angle = heading;
	particle.ScaleXKey = particle.ScaleYKey = particle.AlphaKey = 1;
}

void GWeatherParticlesNode::updateParticles(float seconds)
{
	ageParticles(Particles, seconds, [&](SParticle& particle) {
		particle.SwayPhase = truncateToInt32(static_cast<float>(particle.SwayPhase) + 1000.f * seconds);
		// Restarts at 0 rather than carrying the rest over: with period 2000, 1990 plus 30 ms
		// becomes 0, not 20.
		if (particle.SwayPhase > particle.SwayPeriod)
			particle.SwayPhase = 0;
		stepKeyTrack(Settings.Tracks[ScaleXTrack], particle.Age, particle.ScaleX, particle.ScaleXKey);
		stepKeyTrack(Settings.Tracks[ScaleYTrack], particle.Age, particle.ScaleY, particle.ScaleYKey);
		stepKeyTrack(Settings.Tracks[AlphaTrack], particle.Age, particle.Alpha, particle.AlphaKey);
	});
}

void GWeatherParticlesNode::writeQuads()
{
	const irr::core::vector2df frame = getFrameSize();
	const irr::video::SColor tint = getAbsoluteTint();
	for (uint32_t k = 0; k < getParticleCount(); ++k) {
		const SParticle& particle = Particles[k];
		irr::core::vector2df point = particle.Position;
		// A period of 0 would divide by zero; such a particle flies without sway.
		if (particle.SwayPeriod >= 1) {
			// the swing follows the cosine of the phase
			const int64_t turn = static_cast<int64_t>(particle.SwayPhase) * 360 / particle.SwayPeriod + 90;
			// Brought into 0 to 359 even for a negative turn. With period 2000, phase 0 gives 90,
			// the full swing, and phase 500 gives 180, the middle.
			const int32_t k360 = static_cast<int32_t>(((turn % 360) + 360) % 360);
			point += particle.Normal * (particle.ScaleX * particle.SwayAmplitude * sinDegrees(k360));
		}
		setQuad(k, point, particle.ScaleX * frame.X / 2.f, particle.ScaleY * frame.Y / 2.f, particle.Angle,
			particle.Alpha, tint);
	}
}

irr::core::matrix4 GWeatherParticlesNode::getWorldTransform() const
{
	irr::core::matrix4 world = getAbsoluteTransform();
	// Element 14 is the z translation of an Irrlicht matrix; x and y stay.
	world[14] = 0.f;
	return world;
}

} // namespace quellbay
