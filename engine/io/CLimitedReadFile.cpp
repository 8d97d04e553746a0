/*
 * Reads a window of a shared archive file, turning its own position into an offset in that file
 * and holding a reference that keeps the file alive.
 */
#include "engine/io/CLimitedReadFile.h"
#include "engine/io/FilePosition.h"

#include <algorithm>

namespace korvix::io {

CLimitedReadFile::CLimitedReadFile(CSharedReadFile* file, uint64_t start, uint32_t size, const std::string& name)
	: File(file, false), Start(start), Size(size), Name(name.c_str())
{
}

irr::s32 CLimitedReadFile::read(void* buffer, irr::u32 sizeToRead)
{
	if (!buffer)
		return 0;
	// Position must stay within 0..Size or this would wrap; with Size 100 and Position 90, a
	// request for 50 becomes 10.
	const uint32_t left = Size - static_cast<uint32_t>(Position);
	const uint32_t count = std::min<uint32_t>(left, sizeToRead);
	const uint32_t read = File->readSomeAt(Start + static_cast<uint64_t>(Position), buffer, count);
	Position += static_cast<long>(read);
	return static_cast<irr::s32>(read);
}

bool CLimitedReadFile::seek(long finalPos, bool relativeMovement)
{
	return seekWithin(Position, getSize(), finalPos, relativeMovement);
}

} // namespace korvix::io
