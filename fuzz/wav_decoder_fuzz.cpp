// WAV files: the RIFF chunk walk, the format table and reads within the data chunk.
#include "SoundDecoderFuzzing.h"
#include "engine/sound/CWavDecoder.h"
#include "tests/support/CBufferReadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	korvix::fuzz::quietLogger();
	auto file = korvix::CSmartPointer<irr::io::IReadFile>::adopt(new korvix::test::CBufferReadFile(data, size, "f.wav"));
	auto decoder = korvix::CSmartPointer<korvix::CWavDecoder>::adopt(new korvix::CWavDecoder(file.get()));
	korvix::fuzz::drain(*decoder, true);
	return 0;
}
