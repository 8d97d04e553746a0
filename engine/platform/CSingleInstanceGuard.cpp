/*
 * Decides through a non-blocking lock on a file whether this process is the first instance, and
 * passes the first one's window id to later ones through shared memory. The constructor picks a
 * folder, derives the lock path and the object name from it, then either calls becomeFirst with
 * the lock held or reads the shared id and calls the raiser. setWindow writes through the mapping
 * that becomeFirst left in View; close drops the mapping, the object and the lock in that order. A
 * failure to get as far as the lock leaves AnotherInstance false.
 */
#include "engine/platform/CSingleInstanceGuard.h"

#include "engine/core/CLogger.h"
#include "engine/platform/DataFolders.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvix::platform {

namespace {

void logSystemError(const std::string& text, int error, int level)
{
	getLogger()->logWithSource(text.c_str(), std::strerror(error), level);
}

// Empty, with the reason logged, when no folder can hold the lock.
std::string lockFolder(const std::string& fallbackFolder)
{
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	struct stat info{};
	// Two instances meet only when both arrive at the same folder, since it decides the lock path
	// and the object name.
	if (runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
		return runtime;
	if (fallbackFolder.empty() || fallbackFolder[0] != '/') {
		getLogger()->logWithSource("Running without the single-instance guard: no absolute folder for its lock",
			fallbackFolder.c_str(), ELL_WARNING);
		return {};
	}
	if (!makeFolders(fallbackFolder)) {
		logSystemError("Running without the single-instance guard: cannot make the folder of its lock " +
				fallbackFolder,
			errno, ELL_WARNING);
		return {};
	}
	return fallbackFolder;
}

// The user's own object for the lock's folder: instances of other users, or
// of another data folder, have other objects and never replace this one's.
std::string sharedObjectName(const std::string& cleanedName, const std::string& folder)
{
	uint64_t hash = 14695981039346656037ull; // FNV-1a
	for (const unsigned char c : folder) {
		hash ^= c;
		hash *= 1099511628211ull;
	}
	char suffix[48];
	// User id 1000 gives ".1000." and 16 hex digits. The longest suffix has 28 characters, so a
	// whole name has at most 1 + 200 + 28 = 229.
	std::snprintf(suffix, sizeof(suffix), ".%u.%016llx", static_cast<unsigned>(geteuid()),
		static_cast<unsigned long long>(hash));
	// within the system's limit of a name
	return "/" + cleanedName.substr(0, 200) + suffix;
}

} // namespace

CSingleInstanceGuard::CSingleInstanceGuard(const std::string& name, const std::string& fallbackFolder,
	WindowRaiser raiser)
{
	std::string cleaned = cleanFolderName(name);
	if (cleaned.empty())
		cleaned = "instance";
	const std::string folder = lockFolder(fallbackFolder);
	if (folder.empty())
		return;
	SharedName = sharedObjectName(cleaned, folder);
	LockPath = folder + "/" + cleaned + ".lock";

	// Only the flock counts, not the file's presence, so a leftover file is normal. O_CLOEXEC
	// matters because a flock belongs to the open file: a program started from here would inherit
	// it and keep the lock after this process ended.
	LockFile = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (LockFile < 0) {
		logSystemError("Running without the single-instance guard: cannot open its lock " + LockPath, errno,
			ELL_WARNING);
		return;
	}
	int locked = 0;
	do {
		locked = flock(LockFile, LOCK_EX | LOCK_NB);
	} while (locked != 0 && errno == EINTR);
	if (locked == 0) {
		becomeFirst();
		return;
	}
	// ::close may change errno, which still has to tell a taken lock from a real failure.
	const int error = errno;
	::close(LockFile);
	LockFile = -1;
	if (error != EWOULDBLOCK) {
		logSystemError("Running without the single-instance guard: cannot lock " + LockPath, error, ELL_WARNING);
		return;
	}

	AnotherInstance = true;
	readRunningWindow();
	getLogger()->log("Another instance of the program is running", ELL_INFORMATION);
	if (RunningWindow != 0 && raiser)
		raiser(RunningWindow);
}

CSingleInstanceGuard::~CSingleInstanceGuard() { close(); }

// Called with the lock held, so the object it replaces belongs to no running first instance. On
// failure View stays null and setWindow does nothing, but the lock is kept.
void CSingleInstanceGuard::becomeFirst()
{
	// a crashed first instance leaves its object behind with a stale window:
	// start from a new one, which reads 0 until the window is shared
	shm_unlink(SharedName.c_str());
	const int shared = shm_open(SharedName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (shared < 0) {
		logSystemError("Cannot make the shared object " + SharedName + ": a second instance will not find this window",
			errno, ELL_WARNING);
		return;
	}
	// Set before the mapping is tried, so that close also removes an object that could not be
	// mapped.
	SharedMade = true;
	void* view = MAP_FAILED;
	// A new object has size 0 and must grow before its memory is touched. The mapping stays valid
	// after the descriptor is closed.
	if (ftruncate(shared, sizeof(uint32_t)) == 0)
		view = mmap(nullptr, sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0);
	const int error = errno;
	::close(shared);
	if (view == MAP_FAILED) {
		logSystemError("Cannot map the shared object " + SharedName + ": a second instance will not find this window",
			error, ELL_WARNING);
		return;
	}
	View = static_cast<uint32_t*>(view);
	__atomic_store_n(View, 0u, __ATOMIC_RELEASE);
}

void CSingleInstanceGuard::readRunningWindow()
{
	const int shared = shm_open(SharedName.c_str(), O_RDONLY | O_CLOEXEC, 0);
	if (shared < 0)
		return;
	struct stat info{};
	// The first instance may have made the object but not sized it yet, and reading a mapping of
	// an empty object raises SIGBUS. RunningWindow then stays 0 and the raiser is not called.
	if (fstat(shared, &info) == 0 && info.st_size >= static_cast<off_t>(sizeof(uint32_t))) {
		void* view = mmap(nullptr, sizeof(uint32_t), PROT_READ, MAP_SHARED, shared, 0);
		if (view != MAP_FAILED) {
			RunningWindow = __atomic_load_n(static_cast<const uint32_t*>(view), __ATOMIC_ACQUIRE);
			munmap(view, sizeof(uint32_t));
		}
	}
	::close(shared);
}

void CSingleInstanceGuard::setWindow(uint32_t window)
{
	// Pairs with the acquire load that a later instance does in readRunningWindow.
	if (View)
		__atomic_store_n(View, window, __ATOMIC_RELEASE);
}

// Can be called again, as each step resets its member. The lock file stays on disk: deleting it
// could let two instances lock two different files at the same path.
void CSingleInstanceGuard::close()
{
	if (View) {
		munmap(View, sizeof(uint32_t));
		View = nullptr;
	}
	// the object goes before the lock, so it never removes a successor's
	if (SharedMade) {
		shm_unlink(SharedName.c_str());
		SharedMade = false;
	}
	if (LockFile >= 0) {
		::close(LockFile);
		LockFile = -1;
	}
}

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

void CSingleInstanceGuard::raiseX11Window(uint32_t window)
{
	Display* display = XOpenDisplay(nullptr);
	if (!display) {
		getLogger()->log("Cannot raise the running instance's window: no X display", ELL_WARNING);
		return;
	}
	// the id may be stale: errors about it must not end this process
	XErrorHandler previous = XSetErrorHandler(&ignoreXError);
	XWindowAttributes attributes{};
	if (XGetWindowAttributes(display, window, &attributes)) {
		XEvent event{};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = 1; // a request from an application
		event.xclient.data.l[1] = CurrentTime;
		// The window manager listens on the root window, so the message goes there with the
		// substructure masks and only names the window to activate.
		XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
		// mapping an iconic window restores it
		XMapRaised(display, window);
		XSync(display, False);
	} else {
		getLogger()->log("The running instance's window is gone", ELL_WARNING);
	}
	// X errors arrive later than the requests that cause them; waiting here lets them reach
	// ignoreXError before the previous handler is back.
	XSync(display, False);
	XSetErrorHandler(previous);
	XCloseDisplay(display);
}

} // namespace korvix::platform
