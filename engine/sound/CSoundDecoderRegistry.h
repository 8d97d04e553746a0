#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/sound/ISoundDecoderLoader.h"

#include <vector>

namespace korvix {

class CSoundDecoder;

// The process's decoder loaders: WAV first, then Ogg Vorbis. Used on the main
// thread.
class CSoundDecoderRegistry : public IEventListener
{
public:
	CSoundDecoderRegistry();
	~CSoundDecoderRegistry() override;

	// A decoder (reference count 1) for the file, chosen by its name first and
	// then by its content; null when no loader makes one.
	CSoundDecoder* openDecoder(irr::io::IReadFile* file) const;

private:
	std::vector<CSmartPointer<ISoundDecoderLoader>> Loaders;
};

CSoundDecoderRegistry* getSoundDecoderRegistry();
void destroySoundDecoderRegistry();

} // namespace korvix
