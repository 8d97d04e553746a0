/*
 * Registers a small GLSL vertex and fragment program with Irrlicht as a new material type. The
 * constructor passes itself as the callback, through which the driver asks for the shader's
 * constants when the material is used. On each early return Type keeps its -1, so isAvailable()
 * answers false.
 */
#include "engine/video/CAddedColourMaterial.h"

#include <IGPUProgrammingServices.h>
#include <IMaterialRendererServices.h>

namespace korvix::video {

namespace {

const char* const VertexProgram = R"(
void main()
{
	gl_Position = ftransform();
	gl_FrontColor = gl_Color;
	gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
)";

// The sum is clamped per channel: texel 0.6 plus vertex colour 0.5 gives 1.0. Alpha is multiplied
// instead, so vertex alpha can still fade the picture.
const char* const FragmentProgram = R"(
uniform sampler2D Texture;
void main()
{
	vec4 texel = texture2D(Texture, gl_TexCoord[0].xy);
	gl_FragColor = vec4(min(texel.rgb + gl_Color.rgb, 1.0), texel.a * gl_Color.a);
}
)";

} // namespace

CAddedColourMaterial::CAddedColourMaterial(irr::video::IVideoDriver* driver)
{
	if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL ||
		!driver->queryFeature(irr::video::EVDF_ARB_GLSL))
		return;
	irr::video::IGPUProgrammingServices* programs = driver->getGPUProgrammingServices();
	if (!programs)
		return;
	// the base type sets the render states and, through the material's
	// parameter, the blend over what is beneath
	Type = programs->addHighLevelShaderMaterial(VertexProgram, "main", irr::video::EVST_VS_1_1, FragmentProgram,
		"main", irr::video::EPST_PS_1_1, this, irr::video::EMT_ONETEXTURE_BLEND);
}

void CAddedColourMaterial::OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32)
{
	// A sampler uniform takes the number of a texture layer, not a texture.
	const irr::s32 firstLayer = 0;
	services->setPixelShaderConstant("Texture", &firstLayer, 1);
}

} // namespace korvix::video
