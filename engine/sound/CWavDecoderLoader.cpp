/*
 * Recognises WAV files by name or by a header parse, and hands out a decoder only when it has
 * frames to play.
 */
#include "engine/sound/CWavDecoderLoader.h"

#include "engine/sound/CWavDecoder.h"

namespace korvix {

bool CWavDecoderLoader::acceptsName(const std::string& fileName) const
{
	return fileName.find(".wav") != std::string::npos;
}

bool CWavDecoderLoader::recognises(irr::io::IReadFile* file) const
{
	WavHeader scratch;
	return parseWavHeader(file, scratch);
}

CSoundDecoder* CWavDecoderLoader::createDecoder(irr::io::IReadFile* file) const
{
	auto* decoder = new CWavDecoder(file);
	if (decoder->getTotalFrames() != 0)
		return decoder;
	// Gives up the reference that new made.
	decoder->drop();
	return nullptr;
}

} // namespace korvix
