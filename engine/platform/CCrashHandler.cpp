/*
 * Prepares at install what a fatal signal will need, then turns such a signal into a report file
 * and an exit code. The static path buffers, the unwinder and the alternate stack are made ready
 * before crashHandler is registered, since from then on it may read them at any moment. The
 * handler tries the prefix beside the program, then the fallback, writes header and backtrace, and
 * leaves through _exit. Installed lets a single install through, and CrashingThread lets a single
 * thread report.
 */
#include "engine/platform/CCrashHandler.h"

#include "engine/core/CLogger.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvix::platform {

namespace {

// Everything the handler needs is ready before a crash: it must not allocate.
constexpr size_t PathSize = PATH_MAX;
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

std::atomic<bool> Installed{false};
// 0 while no thread reports; kernel thread ids are positive, so 0 cannot be taken for one.
std::atomic<long> CrashingThread{0};
char ProgramName[256];
// "<folder>/<program>." for beside the program and for the fallback folder
char BesidePrefix[PathSize];
// Empty means no fallback: install fills it only once FallbackPrefix fits, and the handler tests
// this one.
char FallbackFolder[PathSize];
char FallbackPrefix[PathSize];

const char* signalName(int signal)
{
	switch (signal) {
	case SIGSEGV:
		return "SIGSEGV";
	case SIGBUS:
		return "SIGBUS";
	case SIGFPE:
		return "SIGFPE";
	case SIGILL:
		return "SIGILL";
	case SIGABRT:
		return "SIGABRT";
	case SIGSYS:
		return "SIGSYS";
	default:
		return "signal";
	}
}

// A small text builder over a fixed buffer; it cuts instead of overflowing.
class CFixedText
{
public:
	CFixedText(char* buffer, size_t size) : Buffer(buffer), Size(size) { Buffer[0] = '\0'; }

	CFixedText& add(const char* text)
	{
		// Stops at Length = Size - 1 to keep a byte for the terminator: a buffer of 8 takes 7
		// characters. Once cut, the buffer is full and later adds write nothing.
		while (*text && Length + 1 < Size)
			Buffer[Length++] = *text++;
		if (*text)
			Cut = true;
		Buffer[Length] = '\0';
		return *this;
	}

	// Digits come out lowest first and are turned round: 26 in base 16 gives "a", "1", then "1a".
	// The do loop makes 0 print as "0". The base must lie between 4, where 64 bits fill the 32
	// digits, and 16, the length of the digit table.
	CFixedText& addNumber(unsigned long long value, unsigned base = 10)
	{
		char digits[32];
		size_t count = 0;
		do {
			digits[count++] = "0123456789abcdef"[value % base];
			value /= base;
		} while (value != 0);
		char text[33];
		for (size_t i = 0; i < count; ++i)
			text[i] = digits[count - 1 - i];
		text[count] = '\0';
		return add(text);
	}

	const char* get() const { return Buffer; }
	size_t length() const { return Length; }
	bool wasCut() const { return Cut; }

private:
	char* Buffer;
	size_t Size;
	size_t Length = 0;
	bool Cut = false;
};

void writeAll(int file, const char* text, size_t length)
{
	// write may take only part of the text, so the rest is offered again; an interrupted call is
	// repeated, and another error drops what is left.
	while (length > 0) {
		const ssize_t written = write(file, text, length);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return;
		text += written;
		length -= static_cast<size_t>(written);
	}
}

void writeText(int file, const char* text) { writeAll(file, text, std::strlen(text)); }

// mkdir of each missing level; async-signal-safe.
void makeFallbackFolder()
{
	char level[PathSize];
	std::memcpy(level, FallbackFolder, sizeof(level));
	// Starts at 1 so that the leading slash is not cut to an empty path. "/var/app/crash" makes
	// "/var" and "/var/app" here and the full path after the loop. Results are ignored: an
	// existing level fails harmlessly, and openReport finds out whether the folder takes a file.
	for (size_t i = 1; level[i] != '\0'; ++i) {
		if (level[i] != '/')
			continue;
		level[i] = '\0';
		mkdir(level, 0755);
		level[i] = '/';
	}
	mkdir(level, 0755);
}

// Leaves the full name in path for the closing message: prefix "/opt/app/app." at second 1234
// gives "/opt/app/app.1234.dmp". -1 also when that name already exists, which sends the handler on
// to the fallback.
int openReport(const char* prefix, long seconds, char* path)
{
	if (prefix[0] == '\0')
		return -1;
	CFixedText name(path, PathSize);
	name.add(prefix).addNumber(static_cast<unsigned long long>(seconds)).add(".dmp");
	if (name.wasCut())
		return -1;
	// O_EXCL: never follows a link planted under the name
	return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void writeReport(int file, int signal, const siginfo_t* info, long seconds)
{
	char line[512];
	CFixedText text(line, sizeof(line));
	text.add("Crash report of ").add(ProgramName).add("\nTime: ").addNumber(static_cast<unsigned long long>(seconds));
	text.add("\nSignal: ").addNumber(static_cast<unsigned long long>(signal)).add(" (").add(signalName(signal)).add(")");
	if (info) {
		// si_code is negative for a signal sent by a process; the cast through unsigned prints
		// abort's -6 as 4294967290.
		text.add("\nCode: ").addNumber(static_cast<unsigned long long>(static_cast<unsigned>(info->si_code)));
		text.add("\nAddress: 0x").addNumber(reinterpret_cast<uintptr_t>(info->si_addr), 16);
	}
	text.add("\n\nBacktrace:\n");
	writeAll(file, text.get(), text.length());
	void* frames[64];
	const int count = backtrace(frames, 64);
	// Writes straight to the descriptor, where backtrace_symbols would allocate its result.
	backtrace_symbols_fd(frames, count, file);
}

void crashHandler(int signal, siginfo_t* info, void*)
{
	const long thread = static_cast<long>(syscall(SYS_gettid));
	long expected = 0;
	// On failure the exchange puts the id of the reporting thread in expected, which the test
	// below compares.
	if (!CrashingThread.compare_exchange_strong(expected, thread)) {
		// a fault inside this handler ends at once; another thread waits for
		// the first report to end the process
		if (expected == thread)
			_exit(128 + signal);
		for (;;)
			pause();
	}

	timespec now{};
	clock_gettime(CLOCK_REALTIME, &now);
	const long seconds = static_cast<long>(now.tv_sec);

	char path[PathSize];
	int file = openReport(BesidePrefix, seconds, path);
	if (file < 0 && FallbackFolder[0] != '\0') {
		makeFallbackFolder();
		file = openReport(FallbackPrefix, seconds, path);
	}

	writeText(STDERR_FILENO, "Fatal signal ");
	writeText(STDERR_FILENO, signalName(signal));
	if (file >= 0) {
		writeReport(file, signal, info, seconds);
		fsync(file);
		close(file);
		writeText(STDERR_FILENO, "; crash report written to ");
		writeText(STDERR_FILENO, path);
		writeText(STDERR_FILENO, "\n");
	} else {
		writeText(STDERR_FILENO, "; no crash report could be written\n");
	}
	// SIGSEGV, 11 on Linux, ends as 139. exit would run atexit functions and static destructors on
	// state that may be damaged.
	_exit(128 + signal);
}

bool fitsPrefix(char* target, const std::string& folder, const char* program)
{
	CFixedText text(target, PathSize);
	text.add(folder.c_str()).add("/").add(program).add(".");
	// room for the time and the extension
	if (text.wasCut() || text.length() + 32 >= PathSize) {
		target[0] = '\0';
		return false;
	}
	return true;
}

std::string runningProgram()
{
	char path[PathSize];
	// readlink adds no terminator, so the string is built from the returned length.
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	return std::string(path, static_cast<size_t>(length));
}

} // namespace

bool CCrashHandler::install(const std::string& fallbackFolder, const std::string& programPath)
{
	bool expected = false;
	// Claimed before the work starts, so a second caller gets false, and isInstalled answers true,
	// even while the first is still preparing.
	if (!Installed.compare_exchange_strong(expected, true))
		return false;

	const std::string program = programPath.empty() ? runningProgram() : programPath;
	const size_t slash = program.rfind('/');
	// "/opt/app/run" splits into "/opt/app" and "run"; a bare "run" gets the folder ".".
	const std::string folder = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
	const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
	CFixedText(ProgramName, sizeof(ProgramName)).add(name.empty() ? "program" : name.c_str());

	CLogger* logger = getLogger();
	if (!fitsPrefix(BesidePrefix, folder, ProgramName))
		logger->logWithSource("Crash reports cannot go beside the program: its path is too long", folder.c_str(),
			ELL_WARNING);
	FallbackFolder[0] = '\0';
	FallbackPrefix[0] = '\0';
	// Must be absolute: a relative folder would depend on the working directory at the time of the
	// crash.
	if (!fallbackFolder.empty() && fallbackFolder[0] == '/' && fallbackFolder.size() < PathSize &&
		fitsPrefix(FallbackPrefix, fallbackFolder, ProgramName))
		CFixedText(FallbackFolder, sizeof(FallbackFolder)).add(fallbackFolder.c_str());
	else if (!fallbackFolder.empty())
		logger->logWithSource("Crash reports cannot go to the folder", fallbackFolder.c_str(), ELL_WARNING);

	// backtrace() loads its unwinder on first use, which allocates: do it now
	void* frame[1];
	backtrace(frame, 1);

	// the handler's own stack, so a stack overflow can still be reported
	const size_t stackSize = 64 * 1024 + static_cast<size_t>(SIGSTKSZ);
	// Never freed, as the kernel goes on using it. It has to hold the PathSize buffers of
	// crashHandler and makeFallbackFolder at the same time.
	static void* alternateStack = std::malloc(stackSize);
	if (alternateStack) {
		stack_t stack{};
		stack.ss_sp = alternateStack;
		stack.ss_size = stackSize;
		if (sigaltstack(&stack, nullptr) != 0)
			logger->logWithSource("Crash handler without its own stack", std::strerror(errno), ELL_WARNING);
	}

	struct sigaction action{};
	action.sa_sigaction = &crashHandler;
	action.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&action.sa_mask);
	// With these blocked during the handler, a second fatal signal cannot start it again on the
	// same alternate stack.
	for (const int signal : FatalSignals)
		sigaddset(&action.sa_mask, signal);
	for (const int signal : FatalSignals) {
		if (sigaction(signal, &action, nullptr) != 0)
			logger->logWithSource("Cannot install the crash handler for a signal", signalName(signal), ELL_WARNING);
	}
	logger->log("Crash handler installed", ELL_INFORMATION);
	return true;
}

bool CCrashHandler::isInstalled() { return Installed.load(); }

} // namespace korvix::platform
