/*
 * Writes to a disk file through a C stream that keeps the only position, so seeks and position
 * queries go straight to it. Destroying the object closes the stream and flushes what it still
 * buffers.
 */
#include "engine/io/CDiskWriteFile.h"

#include <climits>
#include <sys/stat.h>

namespace korvix::io {

CDiskWriteFile* CDiskWriteFile::open(const std::string& path, bool append)
{
	struct stat info;
	if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
		return nullptr;
	std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
	if (!file)
		return nullptr;
	return new CDiskWriteFile(file, path);
}

CDiskWriteFile::CDiskWriteFile(std::FILE* file, const std::string& path) : File(file), Name(path.c_str()) {}

CDiskWriteFile::~CDiskWriteFile() { std::fclose(File); }

irr::s32 CDiskWriteFile::write(const void* buffer, irr::u32 sizeToWrite)
{
	if (!buffer || sizeToWrite == 0)
		return 0;
	// The answer is a signed 32-bit count, so a larger request becomes a short write.
	if (sizeToWrite > static_cast<irr::u32>(INT_MAX))
		sizeToWrite = INT_MAX;
	return static_cast<irr::s32>(std::fwrite(buffer, 1, sizeToWrite, File));
}

bool CDiskWriteFile::seek(long finalPos, bool relativeMovement)
{
	// After opening with append, writes land at the end of the file whatever position is set here.
	return std::fseek(File, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CDiskWriteFile::getPos() const { return std::ftell(File); }

} // namespace korvix::io
