#pragma once

#include "engine/platform/CSdlWindowSystem.h"

namespace korvix::test {

// The real SDL window system on which OpenGL cannot be made, so the
// application falls back to its software driver.
class CSdlWindowSystemWithoutOpenGL : public platform::CSdlWindowSystem
{
public:
	irr::IrrlichtDevice* createVideoDevice(platform::WindowHandle window,
		irr::SIrrlichtCreationParameters parameters) override
	{
		if (parameters.DriverType == irr::video::EDT_OPENGL)
			return nullptr;
		return CSdlWindowSystem::createVideoDevice(window, parameters);
	}
};

} // namespace korvix::test
