#pragma once

#include "engine/core/CSmartPointer.h"

#include <IShaderConstantSetCallBack.h>
#include <IVideoDriver.h>

namespace korvix::video {

// A driver material that draws the texture blended over what is beneath
// (texture alpha times vertex alpha) with the vertex colour added to the
// texture colour: black leaves the picture as it is, grey brightens it.
// Made once per driver, as a GLSL program on OpenGL; other drivers have none.
class CAddedColourMaterial : public irr::video::IShaderConstantSetCallBack
{
public:
	// Registers the program with the driver (borrowed, outliving this object);
	// isAvailable() tells whether the driver took it.
	explicit CAddedColourMaterial(irr::video::IVideoDriver* driver);

	bool isAvailable() const { return Type >= 0; }
	// The driver's material type, drawn with onetexture_blend's parameter;
	// only meaningful when available.
	irr::video::E_MATERIAL_TYPE getType() const { return static_cast<irr::video::E_MATERIAL_TYPE>(Type); }

	void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

private:
	irr::s32 Type = -1;
};

} // namespace korvix::video
