#include "engine/io/CAtomicWriteFile.h"

#include "engine/core/CLogger.h"
#include "engine/io/IFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvix::io {

namespace {

// another writer may take a name between the check and the creation
constexpr int MaximumCreationAttempts = 16;
// a temporary is the target's name, this and six digits
const char* const TemporaryMarker = ".partial";
constexpr size_t TemporaryDigits = 6;

std::string withReason(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string baseNameOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isTemporaryOf(const std::string& name, const std::string& prefix)
{
	if (name.size() != prefix.size() + TemporaryDigits || name.compare(0, prefix.size(), prefix) != 0)
		return false;
	return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
	                   [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Removes the file when it is a regular file of this user that no writer
// holds: a writer keeps its temporary locked until the rename.
bool removeIfStale(const std::string& path)
{
	const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0)
		return false;
	struct stat opened;
	struct stat named;
	bool removed = false;
	if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
	    ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
	    named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
		removed = ::unlink(path.c_str()) == 0;
	::close(descriptor);
	return removed;
}

} // namespace

CAtomicWriteFile* CAtomicWriteFile::create(IFileSystem* fileSystem, const std::string& target, mode_t permissions)
{
	if (!fileSystem || target.empty() || target.back() == '/') {
		getLogger()->logWithSource("No file to replace", target.c_str(), ELL_ERROR);
		return nullptr;
	}
	const std::string folder = folderOf(target);
	const std::string prefix = baseNameOf(target) + TemporaryMarker;
	for (int attempt = 0; attempt < MaximumCreationAttempts; ++attempt) {
		const std::string name = fileSystem->getTempFileName(folder, prefix);
		if (name.empty())
			break;
		const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
		// exclusive and not through a link: a name planted in a shared folder is never written through
		const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
		if (descriptor >= 0) {
			// held until the rename: a lock that is free marks a temporary that no save will finish
			::flock(descriptor, LOCK_EX | LOCK_NB);
			return new CAtomicWriteFile(fileSystem, descriptor, target, path);
		}
		if (errno != EEXIST) {
			getLogger()->logWithSource(withReason("Could not create a temporary file for", errno).c_str(),
			                           target.c_str(), ELL_ERROR);
			return nullptr;
		}
	}
	getLogger()->logWithSource("Could not find a free temporary name for", target.c_str(), ELL_ERROR);
	return nullptr;
}

CAtomicWriteFile::CAtomicWriteFile(
    IFileSystem* fileSystem, int descriptor, const std::string& target, const std::string& temporary)
	: FileSystem(fileSystem), Descriptor(descriptor), Target(target), TemporaryPath(temporary), Name(target.c_str())
{
}

CAtomicWriteFile::~CAtomicWriteFile()
{
	if (!Committed)
		discard();
}

irr::s32 CAtomicWriteFile::write(const void* buffer, irr::u32 sizeToWrite)
{
	if (!buffer || sizeToWrite == 0 || Descriptor < 0 || Failed)
		return 0;
	if (sizeToWrite > static_cast<irr::u32>(INT_MAX))
		sizeToWrite = INT_MAX;
	const char* bytes = static_cast<const char*>(buffer);
	size_t written = 0;
	while (written < sizeToWrite) {
		const ssize_t count = ::write(Descriptor, bytes + written, sizeToWrite - written);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0) {
			fail("Could not write");
			break;
		}
		written += static_cast<size_t>(count);
	}
	Position += static_cast<long>(written);
	return static_cast<irr::s32>(written);
}

bool CAtomicWriteFile::seek(long finalPos, bool relativeMovement)
{
	if (Descriptor < 0)
		return false;
	const off_t at = ::lseek(Descriptor, finalPos, relativeMovement ? SEEK_CUR : SEEK_SET);
	if (at < 0)
		return false;
	Position = static_cast<long>(at);
	return true;
}

bool CAtomicWriteFile::fail(const char* what)
{
	if (!Failed)
		getLogger()->logWithSource(withReason(what, errno).c_str(), Target.c_str(), ELL_ERROR);
	Failed = true;
	return false;
}

bool CAtomicWriteFile::commit()
{
	if (Committed || Descriptor < 0)
		return false;
	if (Failed) {
		discard();
		return false;
	}
	// the data must be on the disk before the name points at it
	if (::fsync(Descriptor) != 0)
		fail("Could not flush");
	if (Failed) {
		discard();
		return false;
	}
	// renamed while still open, so that its lock holds to the end
	if (!FileSystem->renameFile(TemporaryPath, Target)) {
		fail("Could not replace");
		discard();
		return false;
	}
	const int descriptor = Descriptor;
	Descriptor = -1;
	// the data is flushed already; a late error of the close loses nothing
	if (::close(descriptor) != 0)
		getLogger()->logWithSource(withReason("Could not close", errno).c_str(), Target.c_str(), ELL_WARNING);
	Committed = true;
	// the rename itself lasts once the folder is flushed; not every file system can
	const int folderDescriptor = ::open(folderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folderDescriptor >= 0) {
		::fsync(folderDescriptor);
		::close(folderDescriptor);
	}
	return true;
}

int CAtomicWriteFile::removeStaleTemporaries(const std::string& target)
{
	const std::string folder = folderOf(target);
	const std::string prefix = baseNameOf(target) + TemporaryMarker;
	DIR* listing = ::opendir(folder.c_str());
	if (!listing)
		return 0;
	std::vector<std::string> stale;
	while (const dirent* entry = ::readdir(listing)) {
		if (isTemporaryOf(entry->d_name, prefix))
			stale.push_back(entry->d_name);
	}
	::closedir(listing);
	int removed = 0;
	for (const std::string& name : stale) {
		const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
		if (removeIfStale(path)) {
			getLogger()->logWithSource("Removed the temporary file of an unfinished save", path.c_str(),
			                           ELL_INFORMATION);
			++removed;
		}
	}
	return removed;
}

void CAtomicWriteFile::discard()
{
	if (Descriptor >= 0) {
		::close(Descriptor);
		Descriptor = -1;
	}
	if (!TemporaryPath.empty() && FileSystem)
		FileSystem->removeFile(TemporaryPath);
	TemporaryPath.clear();
}

} // namespace korvix::io
