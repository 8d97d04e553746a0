#pragma once

#include <cstdint>
#include <string>

namespace korvix::platform {

// Lets one copy of the program run. The first instance holds a lock (flock,
// released by the system when the process ends however it ends) and shares
// its main window's X11 id in a 4-byte shared memory object named after the
// name, the user id and the lock's folder; a later instance finds the lock
// taken and brings that window to the front.
// A guard that cannot be made is not another instance: the program runs
// without it, and the reason is logged.
class CSingleInstanceGuard
{
public:
	using WindowRaiser = void (*)(uint32_t window);

	// The lock lives in $XDG_RUNTIME_DIR, else in the fallback folder (made
	// when missing). The raiser is there for tests.
	CSingleInstanceGuard(const std::string& name, const std::string& fallbackFolder,
		WindowRaiser raiser = &raiseX11Window);
	~CSingleInstanceGuard();
	CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
	CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

	bool isAnotherInstance() const { return AnotherInstance; }
	// Shares this instance's main window; does nothing in a later instance.
	void setWindow(uint32_t window);
	// The window that the running instance had shared (0: none yet); only
	// known in a later instance.
	uint32_t getRunningWindow() const { return RunningWindow; }
	const std::string& getLockPath() const { return LockPath; }
	const std::string& getSharedName() const { return SharedName; }
	// Leaves the lock and removes the shared object (also the destructor).
	void close();

	// Raises and restores the window through the window manager
	// (_NET_ACTIVE_WINDOW), mapping it as well for a display without one.
	static void raiseX11Window(uint32_t window);

private:
	void becomeFirst();
	void readRunningWindow();

	std::string SharedName;
	std::string LockPath;
	int LockFile = -1;
	bool SharedMade = false;
	uint32_t* View = nullptr;
	bool AnotherInstance = false;
	uint32_t RunningWindow = 0;
};

} // namespace korvix::platform
