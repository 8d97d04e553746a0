#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace irr::io {
class IReadFile;
}

namespace korvix {

class CSoundDecoder;

// Makes decoders of one kind of sound file.
class ISoundDecoderLoader : public virtual CRefCounted
{
public:
	// By the file name alone.
	virtual bool acceptsName(const std::string& fileName) const = 0;
	// By the file's content, read from its current position.
	virtual bool recognises(irr::io::IReadFile* file) const = 0;
	// A decoder with frames (reference count 1), or null.
	virtual CSoundDecoder* createDecoder(irr::io::IReadFile* file) const = 0;
};

} // namespace korvix
