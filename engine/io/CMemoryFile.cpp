/*
 * Gives file access to one fixed memory block. Reading and writing share one position, so a read
 * after a write continues behind the written bytes unless seek() comes between. Both ask
 * available() how much still fits and return the shortened count, 0 at the end.
 */
#include "engine/io/CMemoryFile.h"
#include "engine/io/FilePosition.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace korvix::io {

CMemoryFile::CMemoryFile(void* memory, long size, const irr::io::path& fileName, bool deleteWhenDropped)
    : Memory(static_cast<unsigned char*>(memory)),
      Size(memory && size > 0 ? size : 0),
      FileName(fileName),
      DeleteWhenDropped(deleteWhenDropped)
{
}

CMemoryFile::~CMemoryFile()
{
	if (DeleteWhenDropped)
		delete[] Memory;
}

long CMemoryFile::available(irr::u32 count) const
{
	// In 64 bits: a huge count cannot wrap past the end.
	const int64_t rest = static_cast<int64_t>(Size) - static_cast<int64_t>(Pos);
	// With Size 10 and Pos 8, a request for 5 gives 2; INT32_MAX keeps the result within the
	// signed return type.
	const int64_t n = std::min<int64_t>({static_cast<int64_t>(count), rest, INT32_MAX});
	return n > 0 ? static_cast<long>(n) : 0;
}

irr::s32 CMemoryFile::read(void* buffer, irr::u32 sizeToRead)
{
	const long n = buffer ? available(sizeToRead) : 0;
	if (n == 0)
		return 0;
	std::memcpy(buffer, Memory + Pos, static_cast<size_t>(n));
	Pos += n;
	return static_cast<irr::s32>(n);
}

irr::s32 CMemoryFile::write(const void* buffer, irr::u32 sizeToWrite)
{
	const long n = buffer ? available(sizeToWrite) : 0;
	if (n == 0)
		return 0;
	std::memcpy(Memory + Pos, buffer, static_cast<size_t>(n));
	Pos += n;
	return static_cast<irr::s32>(n);
}

bool CMemoryFile::seek(long finalPos, bool relativeMovement)
{
	return seekWithin(Pos, Size, finalPos, relativeMovement);
}

} // namespace korvix::io
