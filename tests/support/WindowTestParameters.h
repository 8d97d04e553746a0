#pragma once

#include "engine/app/SApplicationParameters.h"

namespace korvix::test {

// A 640 x 480, 32-bit OpenGL window on the given window system, as the window
// tests draw into.
inline SApplicationParameters windowTestParameters(platform::IWindowSystem* windows)
{
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	parameters.Width = 640;
	parameters.Height = 480;
	parameters.Bits = 32;
	parameters.WindowSystem = windows;
	return parameters;
}

} // namespace korvix::test
