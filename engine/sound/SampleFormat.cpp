/*
 * Translates the engine's sample codes for OpenAL: mono and stereo are core constants, while the
 * multichannel formats depend on the running implementation. A result of 0 means no usable format,
 * and CStreamedSound::play() refuses to start on it.
 */
#include "engine/sound/SampleFormat.h"

#include <AL/al.h>

namespace korvix {

int toALFormat(uint32_t format)
{
	switch (format) {
	case ESF_MONO8:
		return AL_FORMAT_MONO8;
	case ESF_STEREO8:
		return AL_FORMAT_STEREO8;
	case ESF_MONO16:
		return AL_FORMAT_MONO16;
	case ESF_STEREO16:
		return AL_FORMAT_STEREO16;
	// extension formats: looked up by name, absent on some implementations
	case ESF_REAR16:
		return alGetEnumValue("AL_FORMAT_REAR16");
	case ESF_QUAD16:
		return alGetEnumValue("AL_FORMAT_QUAD16");
	case ESF_51CHN16:
		return alGetEnumValue("AL_FORMAT_51CHN16");
	case ESF_61CHN16:
		return alGetEnumValue("AL_FORMAT_61CHN16");
	case ESF_71CHN16:
		return alGetEnumValue("AL_FORMAT_71CHN16");
	default:
		return 0;
	}
}

} // namespace korvix
