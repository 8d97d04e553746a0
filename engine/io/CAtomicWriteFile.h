#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"

#include <IWriteFile.h>
#include <string>
#include <sys/types.h>

namespace korvix::io {

class IFileSystem;

// A file that replaces another one whole, or not at all. It is written into a
// new temporary file in the target's folder (made exclusively, never through
// a symbolic link); commit() flushes it to the disk and renames it over the
// target. Until then, and whenever a step fails, the old target stays as it
// was; a temporary left uncommitted is removed when the file is dropped. A
// temporary is named after its target: "profile.dat.partial" and six digits.
class CAtomicWriteFile : public irr::io::IWriteFile, public CRefCounted
{
public:
	// Null (logged) when no temporary can be made beside target. The file
	// system names the temporary and renames it; permissions are those of the
	// new file before the umask.
	static CAtomicWriteFile* create(IFileSystem* fileSystem, const std::string& target, mode_t permissions);
	~CAtomicWriteFile() override;

	// A short write marks the file failed; commit() then refuses.
	irr::s32 write(const void* buffer, irr::u32 sizeToWrite) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

	// Flushes, closes and renames over the target; false (logged) when any
	// step failed. Once only.
	bool commit();
	bool hasFailed() const { return Failed; }
	// Removes the temporaries that saves to target left when they were cut
	// off (the process killed): files named as this class names them, of
	// this user, that no writer holds. Answers how many went.
	static int removeStaleTemporaries(const std::string& target);
	const std::string& getTemporaryPath() const { return TemporaryPath; }

private:
	CAtomicWriteFile(IFileSystem* fileSystem, int descriptor, const std::string& target, const std::string& temporary);
	void discard();
	bool fail(const char* what);

	CSmartPointer<IFileSystem> FileSystem;
	int Descriptor;
	std::string Target;
	std::string TemporaryPath;
	irr::io::path Name;
	long Position = 0;
	bool Failed = false;
	bool Committed = false;
};

} // namespace korvix::io
