/*
 * Builds the render states of sprites, texts and particles from one base of alpha blending without
 * lighting, shading or depth writes. Each maker gets a fresh material by value from
 * makeFlatMaterial and then changes only its first texture layer, so a change to the base reaches
 * all three.
 */
#include "engine/nodes/NodeMaterials.h"

#include "engine/video/MaterialTypes.h"

namespace korvix {

namespace {

irr::video::SMaterial makeFlatMaterial()
{
	irr::video::SMaterial material;
	material.MaterialType = video::EMT_TRANS_ALPHACH_VERTEXALPHA;
	material.GouraudShading = false;
	material.Lighting = false;
	// Blended quads leave no depth behind, so a nearly transparent pixel cannot hide what is drawn
	// later.
	material.ZWriteEnable = false;
	material.ZBuffer = irr::video::ECFN_NEVER;
	irr::video::SMaterialLayer& layer = material.TextureLayer[0];
	layer.BilinearFilter = true;
	layer.TrilinearFilter = false;
	layer.AnisotropicFilter = 0;
	return material;
}

} // namespace

irr::video::SMaterial makeSpriteMaterial()
{
	irr::video::SMaterial material = makeFlatMaterial();
	material.TextureLayer[0].TextureWrapU = irr::video::ETC_CLAMP;
	material.TextureLayer[0].TextureWrapV = irr::video::ETC_CLAMP;
	return material;
}

irr::video::SMaterial makeTextMaterial()
{
	irr::video::SMaterial material = makeFlatMaterial();
	irr::video::SMaterialLayer& layer = material.TextureLayer[0];
	layer.TextureWrapU = irr::video::ETC_CLAMP_TO_BORDER;
	layer.TextureWrapV = irr::video::ETC_CLAMP_TO_BORDER;
	// Replaces the base's false; the bilinear flag set there stays on.
	layer.TrilinearFilter = true;
	layer.AnisotropicFilter = 255;
	return material;
}

irr::video::SMaterial makeParticleMaterial()
{
	irr::video::SMaterial material = makeFlatMaterial();
	irr::video::SMaterialLayer& layer = material.TextureLayer[0];
	layer.TextureWrapU = irr::video::ETC_REPEAT;
	layer.TextureWrapV = irr::video::ETC_REPEAT;
	layer.TrilinearFilter = true;
	return material;
}

} // namespace korvix
