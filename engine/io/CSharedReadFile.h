#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"

#include <IReadFile.h>
#include <cstdint>
#include <mutex>

namespace korvix::io {

// An archive's file, shared by the archive and the entries it hands out. Every
// read names its offset and holds the lock over its seek and read, so entries
// keep their own positions and may be read from the audio thread too.
class CSharedReadFile : public CRefCounted
{
public:
	explicit CSharedReadFile(irr::io::IReadFile* file);

	// Bytes read at offset: count exactly, or false.
	bool readAt(uint64_t offset, void* buffer, uint32_t count);
	// What could be read at offset, up to count; 0 at the end or on an error.
	uint32_t readSomeAt(uint64_t offset, void* buffer, uint32_t count);
	uint64_t getSize() const { return Size; }
	const irr::io::path& getFileName() const { return File->getFileName(); }

	// Entries are opened and let go on two threads, and the count itself is not
	// atomic: every holder takes and gives back its reference under a lock.
	void grabShared();
	void dropShared();

private:
	CSmartPointer<irr::io::IReadFile> File;
	uint64_t Size;
	std::mutex Lock;
	std::mutex CountLock;
};

// A reference to a shared file, taken and given back through the file's count lock.
class CSharedReadFileHold
{
public:
	// adopt: take over the creation reference instead of grabbing one
	CSharedReadFileHold(CSharedReadFile* file, bool adopt) : File(file)
	{
		if (File && !adopt)
			File->grabShared();
	}
	~CSharedReadFileHold()
	{
		if (File)
			File->dropShared();
	}
	CSharedReadFileHold(const CSharedReadFileHold&) = delete;
	CSharedReadFileHold& operator=(const CSharedReadFileHold&) = delete;

	CSharedReadFile* get() const { return File; }
	CSharedReadFile* operator->() const { return File; }

private:
	CSharedReadFile* File;
};

} // namespace korvix::io
