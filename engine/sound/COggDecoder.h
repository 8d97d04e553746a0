#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundDecoder.h"

#include <IReadFile.h>
#include <memory>

struct OggVorbis_File;

namespace korvix {

// Ogg Vorbis files, decoded by vorbisfile reading our file through callbacks.
// Six channels come out in OpenAL's 5.1 order.
class COggDecoder : public CSoundDecoder
{
public:
	explicit COggDecoder(irr::io::IReadFile* file);
	~COggDecoder() override;

	bool rewind() override;
	uint32_t read(void* destination, uint32_t frames) override;

	// Whether vorbisfile can open the file and reports stream information;
	// leaves no decoding state behind.
	static bool recognises(irr::io::IReadFile* file);

private:
	// From the start of the file.
	bool open();
	void close();

	CSmartPointer<irr::io::IReadFile> File;
	std::unique_ptr<OggVorbis_File> Vorbis;
	bool Opened = false;
	// no read since the last open
	bool AtStart = false;
};

} // namespace korvix
