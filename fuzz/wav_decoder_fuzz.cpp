// WAV files: the RIFF chunk walk, the format table and reads within the data chunk.
#include "SoundDecoderFuzzing.h"
#include "engine/sound/CWavDecoder.h"
#include "engine/io/CMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	korvix::fuzz::quietLogger();
	auto file = korvix::CSmartPointer<irr::io::IReadFile>::adopt(
		new korvix::io::CMemoryFile(const_cast<uint8_t*>(data), long(size), "f.wav", false));
	auto decoder = korvix::CSmartPointer<korvix::CWavDecoder>::adopt(new korvix::CWavDecoder(file.get()));
	korvix::fuzz::drain(*decoder, true);
	return 0;
}
