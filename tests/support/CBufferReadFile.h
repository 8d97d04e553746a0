/*
 * Serves reads from bytes the object owns, through one position shared by read and seek. Both keep
 * it between 0 and the size, so the count of bytes left cannot wrap below zero.
 */
#pragma once

#include <IReadFile.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace korvix::test {

// A read file over bytes in memory, with a name. Header-only, so that the fuzz
// targets can use it too.
class CBufferReadFile : public irr::io::IReadFile
{
public:
	CBufferReadFile(std::vector<uint8_t> bytes, const std::string& name) : Bytes(std::move(bytes)), Name(name.c_str())
	{
	}
	CBufferReadFile(const uint8_t* bytes, size_t size, const std::string& name)
		: Bytes(bytes, bytes + size), Name(name.c_str())
	{
	}

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override
	{
		// A read past the end is cut short: with 10 bytes and the position at 8, asking for 4
		// gives 2. At the end the answer is 0 and the buffer stays untouched.
		const size_t count = std::min<size_t>(sizeToRead, Bytes.size() - Position);
		if (count)
			std::memcpy(buffer, Bytes.data() + Position, count);
		Position += count;
		return irr::s32(count);
	}

	bool seek(long finalPos, bool relativeMovement = false) override
	{
		// The exact size is a valid target, the end of the file. A refused seek leaves the
		// position where it was.
		const long target = relativeMovement ? long(Position) + finalPos : finalPos;
		if (target < 0 || size_t(target) > Bytes.size())
			return false;
		Position = size_t(target);
		return true;
	}

	long getSize() const override { return long(Bytes.size()); }
	long getPos() const override { return long(Position); }
	const irr::io::path& getFileName() const override { return Name; }

private:
	std::vector<uint8_t> Bytes;
	size_t Position = 0;
	irr::io::path Name;
};

} // namespace korvix::test
