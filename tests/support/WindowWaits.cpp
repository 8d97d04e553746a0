/*
 * Drives a real application window from a test, one main loop pass at a time, until something
 * observable happens. The other waits build on runPassesUntil(), so the window keeps handling its
 * messages and drawing while the test waits. Deadlines are tested between passes and do not cut a
 * pass short.
 */
#include "tests/support/WindowWaits.h"

#include "engine/app/CApplication.h"
#include "engine/content/CImageRegistry.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/WindowMessages.h"

#include <cstdlib>
#include <irrlicht.h>

namespace korvix::test {

bool runPassesUntil(CApplication* application, const std::function<bool()>& condition,
	std::chrono::seconds deadline, const std::function<void()>& afterPass)
{
	const auto end = std::chrono::steady_clock::now() + deadline;
	// A condition that already holds runs no pass.
	while (!condition() && application->isRunning() && std::chrono::steady_clock::now() < end) {
		application->runPass();
		if (afterPass)
			afterPass();
	}
	// Asked once more, so a condition met by the last pass counts even if the loop ended or time
	// ran out. It must bear repeated calls.
	return condition();
}

bool closeWindow(CApplication* application, std::chrono::seconds deadline)
{
	// An application that has already ended gets no message, and the wait below succeeds at once.
	if (application->isRunning() && application->getWindowHandle() != 0)
		application->getWindowSystem()->sendMessage(
			application->getWindowHandle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE);
	return runPassesUntil(application, [application] { return !application->isRunning(); }, deadline);
}

CSmartPointer<ImageContent> loadPicture(CApplication* application, const std::string& path)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(application->getFileSystem()->openFile(path));
	return CSmartPointer<ImageContent>::adopt(file ? getImageRegistry()->loadImage(file.get(), ContentId()) : nullptr);
}

CSmartPointer<ImageContent> waitForScreen(CApplication* application, const std::function<int()>& framesDrawn,
	const std::string& path, const std::function<bool(irr::video::IImage&)>& shows, std::chrono::seconds deadline)
{
	const auto end = std::chrono::steady_clock::now() + deadline;
	const auto left = [&end] {
		// The cast drops fractions, so one second is added: 0.4 s left gives 1 rather than 0,
		// which would allow no pass. The wait may thus overrun slightly.
		return std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now()) +
			std::chrono::seconds(1);
	};
	while (std::chrono::steady_clock::now() < end) {
		// Taken anew each round, so every picture follows at least one newly drawn frame.
		const int drawn = framesDrawn();
		if (!runPassesUntil(application, [&] { return framesDrawn() > drawn; }, left()))
			return nullptr;
		// A failed capture is not final: the next round waits for another frame and tries again.
		if (std::system(("import -window root " + path).c_str()) != 0)
			continue;
		CSmartPointer<ImageContent> picture = loadPicture(application, path);
		if (picture && shows(*picture->getImage()))
			return picture;
	}
	return nullptr;
}

} // namespace korvix::test
