/*
 * Checks makeMaterialKey() against Irrlicht's whole comparison of materials. A table of single
 * changes, each applied to a fresh sprite material, says which results may have a key. One test
 * goes through the table for validity, the other takes the materials that have a key and compares
 * them pair by pair, where two keys must be equal exactly when the materials are.
 */
#include "engine/video/SMaterialKey.h"
#include "engine/nodes/NodeMaterials.h"
#include "engine/video/MaterialTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvix::video {
namespace {

using irr::video::SMaterial;

// One row of the table: Apply changes a sprite material in place, and Name labels the row in a
// failure.
struct SChange
{
	const char* Name;
	std::function<void(SMaterial&)> Apply;
	// whether the changed material still has a key
	bool Keyed;
};

// Two textures that are only compared by address.
irr::video::ITexture* const TextureA = reinterpret_cast<irr::video::ITexture*>(0x1000);
// Differs from TextureA, the texture of the starting material, so that the row "other texture"
// really changes something.
irr::video::ITexture* const TextureB = reinterpret_cast<irr::video::ITexture*>(0x2000);

// Both tests read this table, so a new row is checked for validity and, if it has a key, also
// against every other keyed material. A row with Keyed false belongs to a field the key leaves out
// or to a value it can't hold, such as EMT_FORCE_32BIT, which is past 16 bits.
const std::vector<SChange>& changes()
{
	static const std::vector<SChange> table = {
		{"none", [](SMaterial&) {}, true},
		{"other texture", [](SMaterial& m) { m.setTexture(0, TextureB); }, true},
		{"no texture", [](SMaterial& m) { m.setTexture(0, nullptr); }, true},
		{"additive type", [](SMaterial& m) { m.MaterialType = EMT_TRANS_ALPHACH_VERTEXALPHA_ADD; }, true},
		{"solid type", [](SMaterial& m) { m.MaterialType = irr::video::EMT_SOLID; }, true},
		{"depth test", [](SMaterial& m) { m.ZBuffer = irr::video::ECFN_LESSEQUAL; }, true},
		{"gouraud", [](SMaterial& m) { m.GouraudShading = true; }, true},
		{"lighting", [](SMaterial& m) { m.Lighting = true; }, true},
		{"depth write", [](SMaterial& m) { m.ZWriteEnable = true; }, true},
		{"back faces", [](SMaterial& m) { m.BackfaceCulling = false; }, true},
		{"front faces", [](SMaterial& m) { m.FrontfaceCulling = true; }, true},
		{"no mip maps", [](SMaterial& m) { m.UseMipMaps = false; }, true},
		{"wrap u", [](SMaterial& m) { m.TextureLayer[0].TextureWrapU = irr::video::ETC_REPEAT; }, true},
		{"wrap v", [](SMaterial& m) { m.TextureLayer[0].TextureWrapV = irr::video::ETC_MIRROR_CLAMP_TO_BORDER; }, true},
		{"nearest", [](SMaterial& m) { m.TextureLayer[0].BilinearFilter = false; }, true},
		{"trilinear", [](SMaterial& m) { m.TextureLayer[0].TrilinearFilter = true; }, true},
		{"anisotropic", [](SMaterial& m) { m.TextureLayer[0].AnisotropicFilter = 255; }, true},
		{"level bias", [](SMaterial& m) { m.TextureLayer[0].LODBias = -3; }, true},
		{"type past 16 bits", [](SMaterial& m) { m.MaterialType = irr::video::EMT_FORCE_32BIT; }, false},
		// fields outside the key: compared whole
		{"diffuse colour", [](SMaterial& m) { m.DiffuseColor.set(1, 2, 3, 4); }, false},
		{"ambient colour", [](SMaterial& m) { m.AmbientColor.set(1, 2, 3, 4); }, false},
		{"shininess", [](SMaterial& m) { m.Shininess = 3.0f; }, false},
		{"type parameter", [](SMaterial& m) { m.MaterialTypeParam = 0.5f; }, false},
		{"second type parameter", [](SMaterial& m) { m.MaterialTypeParam2 = 0.5f; }, false},
		{"thickness", [](SMaterial& m) { m.Thickness = 2.0f; }, false},
		{"wireframe", [](SMaterial& m) { m.Wireframe = true; }, false},
		{"fog", [](SMaterial& m) { m.FogEnable = true; }, false},
		{"anti-aliasing", [](SMaterial& m) { m.AntiAliasing = 0; }, false},
		{"colour mask", [](SMaterial& m) { m.ColorMask = irr::video::ECP_RED; }, false},
		{"blend operation", [](SMaterial& m) { m.BlendOperation = irr::video::EBO_ADD; }, false},
		{"polygon offset", [](SMaterial& m) { m.PolygonOffsetFactor = 2; }, false},
		{"second layer texture", [](SMaterial& m) { m.setTexture(1, TextureA); }, false},
		{"second layer wrap", [](SMaterial& m) { m.TextureLayer[1].TextureWrapU = irr::video::ETC_CLAMP; }, false},
		{"texture matrix", [](SMaterial& m) { m.getTextureMatrix(0).setTextureScale(2.0f, 1.0f); }, false},
		{"second texture matrix", [](SMaterial& m) { m.getTextureMatrix(1).setTextureTranslate(0.5f, 0.0f); }, false},
		// an allocated identity compares as none does
		{"identity texture matrix", [](SMaterial& m) { m.getTextureMatrix(0).makeIdentity(); }, true},
	};
	return table;
}

// The starting point of each row. It has TextureA on layer 0, so the row "no texture" leads back
// to what makeSpriteMaterial() returns.
SMaterial spriteMaterial()
{
	SMaterial material = makeSpriteMaterial();
	material.setTexture(0, TextureA);
	return material;
}

TEST(SMaterialKey, OnlyMaterialsOfDefaultFieldsOutsideTheKeyHaveOne)
{
	for (const SChange& change : changes()) {
		SCOPED_TRACE(change.Name);
		// Made anew for each row, so the changes don't add up.
		SMaterial material = spriteMaterial();
		change.Apply(material);
		const SMaterialKey key = makeMaterialKey(material);
		EXPECT_EQ(key.isValid(), change.Keyed);
		if (key.isValid()) {
			// The key carries the pointer of layer 0 itself: 0x2000 for "other texture", null for
			// "no texture".
			EXPECT_EQ(key.Texture, material.getTexture(0));
		}
	}
}

// Over every pair of keyed materials of the table: equal keys exactly where
// Irrlicht's whole comparison finds them equal.
TEST(SMaterialKey, KeysAreEqualExactlyWhereTheWholeMaterialsAre)
{
	std::vector<SMaterial> materials;
	for (const SChange& change : changes()) {
		SMaterial material = spriteMaterial();
		change.Apply(material);
		// Rows without a key are left out here, because the loop below asserts that both keys of a
		// pair are valid.
		if (makeMaterialKey(material).isValid())
			materials.push_back(material);
	}
	// Added without a texture, as the factories make them; the sprite one equals the row "no
	// texture" on purpose.
	for (const SMaterial& base : {makeSpriteMaterial(), makeTextMaterial(), makeParticleMaterial()})
		materials.push_back(base);
	size_t equalPairs = 0;
	for (size_t i = 0; i < materials.size(); ++i) {
		// Runs over both orders and over i == j, so the key's operators are also checked for
		// symmetry and for a material against itself.
		for (size_t j = 0; j < materials.size(); ++j) {
			const SMaterialKey a = makeMaterialKey(materials[i]), b = makeMaterialKey(materials[j]);
			ASSERT_TRUE(a.isValid() && b.isValid()) << i << ", " << j;
			const bool whole = !(materials[i] != materials[j]);
			EXPECT_EQ(a == b, whole) << i << ", " << j;
			EXPECT_EQ(a != b, !whole) << i << ", " << j;
			// The bool adds 1 for an equal pair off the diagonal. Two equal couples, each met in
			// both orders, make 4, so a new row equal to an older one changes the total expected
			// below.
			equalPairs += whole && i != j;
		}
	}
	// both ways: "none" and the identity texture matrix, "no texture" and the
	// sprite material as made
	EXPECT_EQ(equalPairs, 4u);
}

} // namespace
} // namespace korvix::video
