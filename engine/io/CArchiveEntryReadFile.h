#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>
#include <cstdint>
#include <string>
#include <vector>

namespace korvix::io {

// An archive entry unpacked into memory. The file owns its bytes and its own
// position, so it stays valid after its archive is gone and can be read on any
// thread.
class CArchiveEntryReadFile : public irr::io::IReadFile, public CRefCounted
{
public:
	CArchiveEntryReadFile(std::vector<uint8_t> data, const std::string& name);

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override { return static_cast<long>(Data.size()); }
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	std::vector<uint8_t> Data;
	long Position = 0;
	irr::io::path Name;
};

} // namespace korvix::io
