/*
 * The WAV entry among the decoder loaders: name test, content test and decoder creation, all
 * without state of its own.
 */
#pragma once

#include "engine/sound/ISoundDecoderLoader.h"

namespace korvix {

class CWavDecoderLoader : public ISoundDecoderLoader
{
public:
	bool acceptsName(const std::string& fileName) const override;
	bool recognises(irr::io::IReadFile* file) const override;
	CSoundDecoder* createDecoder(irr::io::IReadFile* file) const override;
};

} // namespace korvix
