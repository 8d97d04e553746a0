/*
 * Assigns an unusual material and then a default one to the same target through assignMaterial(),
 * and checks after each that Irrlicht's own comparison finds them equal. holdTextureMatrices()
 * runs first, and the addresses of the target's matrices are noted right after it. At the end
 * those addresses must be unchanged, so an assignment has to write into the matrices the target
 * holds.
 */
#include "engine/video/MaterialAssignment.h"

#include <gtest/gtest.h>

namespace korvix::video {
namespace {

// A material with every field away from its default, a texture matrix on
// the second layer only.
irr::video::SMaterial unusualMaterial()
{
	irr::video::SMaterial material;
	material.MaterialType = irr::video::EMT_TRANSPARENT_VERTEX_ALPHA;
	material.AmbientColor = irr::video::SColor(1, 2, 3, 4);
	material.DiffuseColor = irr::video::SColor(5, 6, 7, 8);
	material.EmissiveColor = irr::video::SColor(9, 10, 11, 12);
	material.SpecularColor = irr::video::SColor(13, 14, 15, 16);
	material.Shininess = 3.5f;
	material.MaterialTypeParam = 0.25f;
	material.MaterialTypeParam2 = 0.75f;
	material.Thickness = 4.f;
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i) {
		irr::video::SMaterialLayer& layer = material.TextureLayer[i];
		// Made-up addresses that are only compared here. They differ by layer, so layer 1's 0x1001
		// copied into layer 0 would break the equality.
		layer.Texture = reinterpret_cast<irr::video::ITexture*>(0x1000 + i);
		layer.TextureWrapU = irr::video::ETC_MIRROR;
		layer.TextureWrapV = irr::video::ETC_CLAMP_TO_EDGE;
		layer.BilinearFilter = false;
		layer.TrilinearFilter = true;
		layer.AnisotropicFilter = 8;
		layer.LODBias = -3;
	}
	irr::core::matrix4 shifted;
	shifted.setTextureTranslate(0.5f, 0.25f);
	material.TextureLayer[1].setTextureMatrix(shifted);
	material.Wireframe = true;
	material.PointCloud = true;
	material.GouraudShading = false;
	material.Lighting = false;
	material.ZWriteEnable = false;
	material.BackfaceCulling = false;
	material.FrontfaceCulling = true;
	material.FogEnable = true;
	material.NormalizeNormals = true;
	material.ZBuffer = irr::video::ECFN_GREATER;
	material.AntiAliasing = irr::video::EAAM_OFF;
	material.ColorMask = irr::video::ECP_RED;
	material.ColorMaterial = irr::video::ECM_SPECULAR;
	material.BlendOperation = irr::video::EBO_MAX;
	material.PolygonOffsetFactor = 5;
	material.PolygonOffsetDirection = irr::video::EPO_BACK;
	material.UseMipMaps = false;
	return material;
}

TEST(MaterialAssignment, CopiesEveryFieldIntoTheMatricesTheTargetHolds)
{
	irr::video::SMaterial target;
	// Has to come before the addresses are taken, since those are what the last loop compares
	// with.
	holdTextureMatrices(target);
	const irr::core::matrix4* held[irr::video::MATERIAL_MAX_TEXTURES];
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i)
		held[i] = &target.getTextureMatrix(i);

	// Being const, it is read through Irrlicht's const getTextureMatrix(), which allocates nothing
	// in the source.
	const irr::video::SMaterial unusual = unusualMaterial();
	assignMaterial(target, unusual);
	EXPECT_TRUE(target == unusual);
	EXPECT_EQ(target.getTextureMatrix(1), unusual.getTextureMatrix(1));
	// and back to the defaults: the shifted matrix becomes the identity again
	const irr::video::SMaterial plain;
	// The default material holds no matrices of its own, so this covers resetting the target's
	// matrices in place.
	assignMaterial(target, plain);
	EXPECT_TRUE(target == plain);
	EXPECT_TRUE(target.getTextureMatrix(1).isIdentity());
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i)
		EXPECT_EQ(&target.getTextureMatrix(i), held[i]) << "layer " << i << " got another matrix";
}

} // namespace
} // namespace korvix::video
