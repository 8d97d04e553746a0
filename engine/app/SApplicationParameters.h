#pragma once

#include "engine/platform/WindowMessages.h"

#include <IrrCompileConfig.h>
#include <cstdint>
#include <string>

namespace korvix {

namespace platform {
class IWindowSystem;
class ISystemClock;
} // namespace platform

// Video driver codes of settings and profiles. Direct3D does not exist on this
// platform: 1 and 2 are drawn with OpenGL.
enum EDriverType
{
	EDT_NULL_DRIVER = 0,
	EDT_DIRECT3D8_DRIVER = 1,
	EDT_DIRECT3D9_DRIVER = 2,
	EDT_OPENGL_DRIVER = 3
};

// Creation parameters of the application object.
struct SApplicationParameters
{
	int DriverType = EDT_NULL_DRIVER;
	int Width = 800;
	int Height = 600;
	int Bits = 16;
	uint8_t ZBufferBits = 16;
	bool FullScreen = false;
	bool Stencilbuffer = false;
	bool Vsync = false;
	uint8_t AntiAlias = 0;
	// In full screen, width and height become the desktop's.
	bool DesktopResolution = false;
	// Passed to the video driver unchanged: high-precision FPU, double
	// buffer, stereo buffer, alpha channel, multithreaded driver.
	bool DriverOptions[5] = {false, true, false, false, false};
	// Draw into this existing window instead of making one.
	platform::WindowHandle WindowHandle = 0;
	// The library interface version asked for; not copied.
	std::string VersionText = IRRLICHT_SDK_VERSION;

	// Platform services, borrowed; null means this platform's own.
	platform::IWindowSystem* WindowSystem = nullptr;
	platform::ISystemClock* Clock = nullptr;
};

} // namespace korvix
