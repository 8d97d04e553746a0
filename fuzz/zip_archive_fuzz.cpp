// Zip archives from untrusted bytes: the scan, the lookup and every entry read.
#include "engine/core/CLogger.h"
#include "engine/io/CArchiveEntryReadFile.h"
#include "engine/io/CZipArchive.h"

#include <cstddef>
#include <cstdint>

using namespace korvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The comma expression runs setSink once, at the first input, and gives true to the static.
	static const bool quiet = (getLogger()->setSink(nullptr), true);
	(void)quiet;
	auto* file = new io::CArchiveEntryReadFile(std::vector<uint8_t>(data, data + size), "fuzz.zip");
	// The two low bits become the archive's two switches, so each input is opened in four ways;
	// flags 2 gives false, true.
	for (int flags = 0; flags < 4; ++flags) {
		auto* archive = new io::CZipArchive(file, flags & 1, flags & 2);
		char buffer[4096];
		for (unsigned i = 0; i < archive->getFileCount(); ++i) {
			const io::ArchiveEntry* entry = archive->getFileInfo(i);
			archive->findFile(entry->Name);
			if (irr::io::IReadFile* entryFile = archive->openFile(i)) {
				while (entryFile->read(buffer, sizeof(buffer)) > 0) {
				}
				// The loop has read to the end; this goes back to the middle and reads from there.
				entryFile->seek(entryFile->getSize() / 2);
				entryFile->read(buffer, sizeof(buffer));
				entryFile->drop();
			}
		}
		archive->drop();
	}
	// All four archives read this one file, so it is dropped after the last of them.
	file->drop();
	return 0;
}
