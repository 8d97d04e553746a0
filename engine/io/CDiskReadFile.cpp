/*
 * Turns a path into a stream over a regular file. open() vets the bare descriptor before wrapping
 * it in a C stream; read() and seek() then move that stream and Position together. Size is taken
 * once, at opening, and bounds every later seek.
 */
#include "engine/io/CDiskReadFile.h"

#include "engine/core/CLogger.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvix::io {

CDiskReadFile* CDiskReadFile::open(const std::string& path, const std::string& reportedName)
{
	// without O_NONBLOCK the open of a FIFO waits for a writer, for ever
	const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0)
		return nullptr;
	struct stat info;
	if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
		getLogger()->logWithSource("Not a regular file, not opened", path.c_str(), ELL_WARNING);
		::close(descriptor);
		return nullptr;
	}
	const int flags = fcntl(descriptor, F_GETFL);
	std::FILE* file = nullptr;
	// Blocking mode comes back before the stream takes over, and a size that does not fit the long
	// fields is refused.
	if (info.st_size <= LONG_MAX && flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
		file = fdopen(descriptor, "rb");
	// The descriptor belongs to the stream only once fdopen succeeds, so here it is closed by
	// hand.
	if (!file) {
		::close(descriptor);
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
	// The answer is a signed 32-bit count, so a larger request becomes a short read.
	if (sizeToRead > static_cast<irr::u32>(INT_MAX))
		sizeToRead = INT_MAX;
	const size_t count = std::fread(buffer, 1, sizeToRead, File);
	Position += static_cast<long>(count);
	return static_cast<irr::s32>(count);
}

bool CDiskReadFile::seek(long finalPos, bool relativeMovement)
{
	const long target = relativeMovement ? Position + finalPos : finalPos;
	// The end itself is a valid position: with Size 10, 10 is accepted and 11 refused, Position
	// staying as it was.
	if (target < 0 || target > Size)
		return false;
	if (std::fseek(File, target, SEEK_SET) != 0)
		return false;
	Position = target;
	return true;
}

} // namespace korvix::io
