/*
 * Copies materials field by field into a target that is used again and again, so that its texture
 * matrices stay allocated. holdTextureMatrices prepares the target once; assignMaterial then only
 * overwrites values.
 */
#include "engine/video/MaterialAssignment.h"

namespace korvix::video {

void assignMaterial(irr::video::SMaterial& to, const irr::video::SMaterial& from)
{
	if (&to == &from)
		return;
	// Each field is named by hand: one left out would keep its value from the material assigned
	// before.
	to.MaterialType = from.MaterialType;
	to.AmbientColor = from.AmbientColor;
	to.DiffuseColor = from.DiffuseColor;
	to.EmissiveColor = from.EmissiveColor;
	to.SpecularColor = from.SpecularColor;
	to.Shininess = from.Shininess;
	to.MaterialTypeParam = from.MaterialTypeParam;
	to.MaterialTypeParam2 = from.MaterialTypeParam2;
	to.Thickness = from.Thickness;
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i) {
		const irr::video::SMaterialLayer& layer = from.TextureLayer[i];
		irr::video::SMaterialLayer& target = to.TextureLayer[i];
		// Only the pointer is copied, without a reference, so the texture must outlive its use
		// through the target.
		target.Texture = layer.Texture;
		target.TextureWrapU = layer.TextureWrapU;
		target.TextureWrapV = layer.TextureWrapV;
		target.BilinearFilter = layer.BilinearFilter;
		target.TrilinearFilter = layer.TrilinearFilter;
		target.AnisotropicFilter = layer.AnisotropicFilter;
		target.LODBias = layer.LODBias;
		// The non-const call on the left creates a missing matrix; the const one on the right
		// returns the identity instead.
		target.getTextureMatrix() = layer.getTextureMatrix();
	}
	to.Wireframe = from.Wireframe;
	to.PointCloud = from.PointCloud;
	to.GouraudShading = from.GouraudShading;
	to.Lighting = from.Lighting;
	to.ZWriteEnable = from.ZWriteEnable;
	to.BackfaceCulling = from.BackfaceCulling;
	to.FrontfaceCulling = from.FrontfaceCulling;
	to.FogEnable = from.FogEnable;
	to.NormalizeNormals = from.NormalizeNormals;
	to.ZBuffer = from.ZBuffer;
	to.AntiAliasing = from.AntiAliasing;
	to.ColorMask = from.ColorMask;
	to.ColorMaterial = from.ColorMaterial;
	to.BlendOperation = from.BlendOperation;
	to.PolygonOffsetFactor = from.PolygonOffsetFactor;
	to.PolygonOffsetDirection = from.PolygonOffsetDirection;
	to.UseMipMaps = from.UseMipMaps;
}

void holdTextureMatrices(irr::video::SMaterial& material)
{
	// Called for its side effect: the non-const getter allocates the matrix.
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i)
		material.getTextureMatrix(i);
}

} // namespace korvix::video
