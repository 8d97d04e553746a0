// Content archives from untrusted bytes, with an empty and a short key: the
// directory, the lookup and every entry read.
#include "engine/core/CLogger.h"
#include "engine/io/CArchiveEntryReadFile.h"
#include "engine/io/CEncryptedArchive.h"

#include <cstddef>
#include <cstdint>

using namespace korvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool quiet = (getLogger()->setSink(nullptr), true);
	(void)quiet;
	auto* file = new io::CArchiveEntryReadFile(std::vector<uint8_t>(data, data + size), "fuzz.kca");
	for (const char* key : {"", "seed"}) {
		io::CEncryptedArchive* archive = io::CEncryptedArchive::create(file, key, key[0] != 0, key[0] != 0);
		if (!archive)
			continue;
		char buffer[4096];
		for (unsigned i = 0; i < archive->getFileCount(); ++i) {
			archive->findFile(archive->getFileInfo(i)->Name);
			if (irr::io::IReadFile* entryFile = archive->openFile(i)) {
				while (entryFile->read(buffer, sizeof(buffer)) > 0) {
				}
				entryFile->drop();
			}
		}
		archive->drop();
	}
	file->drop();
	return 0;
}
