/*
 * Offers Ogg files to the decoder registry: by name, by content, then as a decoder.
 */
#include "engine/sound/COggDecoderLoader.h"

#include "engine/sound/COggDecoder.h"

namespace korvix {

bool COggDecoderLoader::acceptsName(const std::string& fileName) const
{
	return fileName.find(".ogg") != std::string::npos;
}

bool COggDecoderLoader::recognises(irr::io::IReadFile* file) const { return COggDecoder::recognises(file); }

CSoundDecoder* COggDecoderLoader::createDecoder(irr::io::IReadFile* file) const
{
	// The constructor cannot report failure, so zero total frames marks an unusable file.
	auto* decoder = new COggDecoder(file);
	if (decoder->getTotalFrames() != 0)
		return decoder;
	decoder->drop();
	return nullptr;
}

} // namespace korvix
