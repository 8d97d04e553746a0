/*
 * Serves reads from an entry's bytes held in memory, advancing a position that seek also moves.
 */
#include "engine/io/CArchiveEntryReadFile.h"
#include "engine/io/FilePosition.h"

#include <algorithm>
#include <cstring>

namespace korvix::io {

CArchiveEntryReadFile::CArchiveEntryReadFile(std::vector<uint8_t> data, const std::string& name)
	: Data(std::move(data)), Name(name.c_str())
{
}

irr::s32 CArchiveEntryReadFile::read(void* buffer, irr::u32 sizeToRead)
{
	if (!buffer)
		return 0;
	// Position must stay within 0 and the size, or this subtraction wraps.
	const size_t left = Data.size() - static_cast<size_t>(Position);
	// The last bound keeps the count representable in the signed result; near the end a read is
	// simply shorter.
	const size_t count = std::min<size_t>({left, sizeToRead, 0x7fffffff});
	if (count > 0)
		std::memcpy(buffer, Data.data() + Position, count);
	Position += static_cast<long>(count);
	return static_cast<irr::s32>(count);
}

bool CArchiveEntryReadFile::seek(long finalPos, bool relativeMovement)
{
	return seekWithin(Position, getSize(), finalPos, relativeMovement);
}

} // namespace korvix::io
