// Ogg Vorbis files through vorbisfile's callbacks over our read file.
#include "SoundDecoderFuzzing.h"
#include "engine/sound/COggDecoder.h"
#include "engine/io/CMemoryFile.h"

// vorbisfile 1.3.7 leaks on some damaged files, whatever its caller does: the
// serial-number list when headers fail part-way through the open, and the
// headers of a chained link when a later link fails. Their stacks end inside
// the libraries, so only this target ignores the two modules; the unit tests
// still catch a missing ov_clear.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	korvix::fuzz::quietLogger();
	auto file = korvix::CSmartPointer<irr::io::IReadFile>::adopt(
		new korvix::io::CMemoryFile(const_cast<uint8_t*>(data), long(size), "f.ogg", false));
	korvix::COggDecoder::recognises(file.get());
	file->seek(0);
	auto decoder = korvix::CSmartPointer<korvix::COggDecoder>::adopt(new korvix::COggDecoder(file.get()));
	korvix::fuzz::drain(*decoder, false);
	return 0;
}
