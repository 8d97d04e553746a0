/*
 * Uploads decoded samples into one OpenAL buffer on construction and deletes it on destruction.
 * With no data or an unsupported format the name stays 0, and there is nothing to delete.
 */
#include "engine/sound/CSoundBuffer.h"

#include "engine/core/CLogger.h"
#include "engine/sound/SampleFormat.h"

#include <AL/al.h>

namespace korvix {

CSoundBuffer::CSoundBuffer(CSoundData* data) : Data(data)
{
	if (!Data)
		return;
	const ALenum format = toALFormat(Data->getFormat());
	if (format == 0) {
		getLogger()->log("Unsupported OpenAL buffer format", ELL_ERROR);
		return;
	}
	alGenBuffers(1, &Name);
	// OpenAL copies the samples during this call.
	if (Name)
		alBufferData(Name, format, Data->getSamples(), ALsizei(Data->getByteSize()), ALsizei(Data->getSampleRate()));
}

CSoundBuffer::~CSoundBuffer()
{
	if (Name)
		alDeleteBuffers(1, &Name);
}

} // namespace korvix
