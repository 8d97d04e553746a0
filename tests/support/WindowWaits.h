#pragma once

#include "engine/content/ImageContent.h"
#include "engine/core/CSmartPointer.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <irrlicht.h>
#include <string>

namespace korvix {
class CApplication;
}

namespace korvix::test {

// How long a window test waits for the state it needs. A loaded machine and
// its X server answer late, but they answer: only a stuck loop reaches this.
constexpr std::chrono::seconds WindowDeadline{90};

// Each channel within the tolerance.
inline bool isNearColour(irr::video::SColor got, irr::video::SColor expected, int tolerance)
{
	return std::abs(int(got.getRed()) - int(expected.getRed())) <= tolerance &&
		std::abs(int(got.getGreen()) - int(expected.getGreen())) <= tolerance &&
		std::abs(int(got.getBlue()) - int(expected.getBlue())) <= tolerance;
}

// Runs the main loop's passes until the condition holds, the loop ends or the
// deadline passes; afterPass, when given, runs after each pass. Answers
// whether the condition holds.
bool runPassesUntil(CApplication* application, const std::function<bool()>& condition,
	std::chrono::seconds deadline = WindowDeadline, const std::function<void()>& afterPass = {});

// Asks the window to close as a user would and runs the loop until it ends.
bool closeWindow(CApplication* application, std::chrono::seconds deadline = WindowDeadline);

// A picture file read through the application's file system; null if it
// cannot be read.
CSmartPointer<ImageContent> loadPicture(CApplication* application, const std::string& path);

// Runs the loop and, after each frame drawn (framesDrawn counts them), takes a
// picture of the X server's screen into path, until one shows what the test
// waits for. Answers that picture; null when the deadline passes first.
CSmartPointer<ImageContent> waitForScreen(CApplication* application, const std::function<int()>& framesDrawn,
	const std::string& path, const std::function<bool(irr::video::IImage&)>& shows,
	std::chrono::seconds deadline = WindowDeadline);

} // namespace korvix::test
