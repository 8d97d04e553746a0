/*
 * Lets several holders read one underlying file by offset. Seek and read happen under one lock,
 * while the reference count has its own, so taking or giving back a reference does not wait for a
 * running read. The size is asked once, at construction, and the range checks use that value.
 */
#include "engine/io/CSharedReadFile.h"

#include <climits>

namespace korvix::io {

CSharedReadFile::CSharedReadFile(irr::io::IReadFile* file) : File(file)
{
	const long size = File->getSize();
	Size = size > 0 ? static_cast<uint64_t>(size) : 0;
}

void CSharedReadFile::grabShared()
{
	std::lock_guard<std::mutex> hold(CountLock);
	grab();
}

void CSharedReadFile::dropShared()
{
	bool last = false;
	{
		std::lock_guard<std::mutex> hold(CountLock);
		last = getReferenceCount() == 1;
		if (!last)
			drop();
	}
	// the only holder left: nobody can take a reference meanwhile, and the lock
	// must not be held while the file deletes itself
	if (last)
		drop();
}

bool CSharedReadFile::readAt(uint64_t offset, void* buffer, uint32_t count)
{
	// Subtracting instead of adding offset and count cannot overflow: with Size 100 and offset 90,
	// a count of 20 fails against 10.
	if (offset > Size || count > Size - offset)
		return false;
	return readSomeAt(offset, buffer, count) == count;
}

uint32_t CSharedReadFile::readSomeAt(uint64_t offset, void* buffer, uint32_t count)
{
	if (count == 0 || offset >= Size || offset > static_cast<uint64_t>(LONG_MAX))
		return 0;
	if (count > Size - offset)
		count = static_cast<uint32_t>(Size - offset);
	// read() returns a signed count, so a larger request is cut; readAt() then reports it as
	// failed.
	if (count > static_cast<uint32_t>(INT_MAX))
		count = INT_MAX;
	std::lock_guard<std::mutex> guard(Lock);
	if (!File->seek(static_cast<long>(offset)))
		return 0;
	const irr::s32 read = File->read(buffer, count);
	return read > 0 ? static_cast<uint32_t>(read) : 0;
}

} // namespace korvix::io
