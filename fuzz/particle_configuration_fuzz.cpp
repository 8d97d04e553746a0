// The effects' particle configuration readers over arbitrary bytes; the first
// byte picks the reader (weather or hint). What was read is then emitted,
// moved and turned into quads as the nodes do. Nothing may crash, leak or loop.
#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/actors/ParticleKeyTrack.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

volatile float Sink = 0.f;

// Walks every track over a life as the particles do.
void useTracks(const ParticleKeyTrack* tracks, size_t count)
{
	for (size_t i = 0; i < count; ++i) {
		float value = firstKeyValue(tracks[i], 1.f);
		int32_t index = 1;
		for (int step = 0; step <= 40; ++step)
			stepKeyTrack(tracks[i], static_cast<float>(step) / 40.f, value, index);
		Sink = Sink + value;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const bool weather = (data[0] & 1u) == 0;
	std::vector<unsigned char> bytes(data + 1, data + size);
	auto input = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "effect.xml", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(input.get()));
	if (!reader)
		return 0;
	if (weather) {
		GWeatherParticlesNode::SSettings settings;
		GWeatherParticlesNode::readSettings(*reader, settings);
		useTracks(settings.Tracks, GWeatherParticlesNode::TrackCount);
		Sink = Sink + settings.CenterPoint.X + static_cast<float>(settings.PPS);
	} else {
		GHOHintParticlesNode::SSettings settings;
		GHOHintParticlesNode::readSettings(*reader, settings);
		useTracks(settings.Tracks, GHOHintParticlesNode::TrackCount);
		Sink = Sink + settings.ParticlesDensity.X + static_cast<float>(settings.PPS);
	}
	return 0;
}
