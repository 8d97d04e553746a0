#include "engine/io/CDiskReadFile.h"

#include <climits>
#include <sys/stat.h>

namespace korvix::io {

CDiskReadFile* CDiskReadFile::open(const std::string& path, const std::string& reportedName)
{
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (!file)
		return nullptr;
	struct stat info;
	// a folder opens for reading here, but it is not a file
	if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > LONG_MAX) {
		std::fclose(file);
		return nullptr;
	}
	return new CDiskReadFile(file, static_cast<long>(info.st_size), reportedName);
}

CDiskReadFile::CDiskReadFile(std::FILE* file, long size, const std::string& reportedName)
	: File(file), Size(size), Name(reportedName.c_str())
{
}

CDiskReadFile::~CDiskReadFile() { std::fclose(File); }

irr::s32 CDiskReadFile::read(void* buffer, irr::u32 sizeToRead)
{
	if (!buffer || sizeToRead == 0)
		return 0;
	if (sizeToRead > static_cast<irr::u32>(INT_MAX))
		sizeToRead = INT_MAX;
	const size_t count = std::fread(buffer, 1, sizeToRead, File);
	Position += static_cast<long>(count);
	return static_cast<irr::s32>(count);
}

bool CDiskReadFile::seek(long finalPos, bool relativeMovement)
{
	const long target = relativeMovement ? Position + finalPos : finalPos;
	if (target < 0 || target > Size)
		return false;
	if (std::fseek(File, target, SEEK_SET) != 0)
		return false;
	Position = target;
	return true;
}

} // namespace korvix::io
