// Ogg Vorbis files through vorbisfile's callbacks over our read file.
#include "SoundDecoderFuzzing.h"
#include "engine/sound/COggDecoder.h"
#include "tests/support/CBufferReadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	korvix::fuzz::quietLogger();
	auto file = korvix::CSmartPointer<irr::io::IReadFile>::adopt(new korvix::test::CBufferReadFile(data, size, "f.ogg"));
	korvix::COggDecoder::recognises(file.get());
	file->seek(0);
	auto decoder = korvix::CSmartPointer<korvix::COggDecoder>::adopt(new korvix::COggDecoder(file.get()));
	korvix::fuzz::drain(*decoder, false);
	return 0;
}
