#include "engine/video/SMaterialKey.h"

namespace korvix::video {

namespace {

// Appends a field of the given width; false when its value does not fit.
class CFieldPacker
{
public:
	bool add(uint32_t value, unsigned bits)
	{
		if (value >= (1u << bits))
			return false;
		Packed |= static_cast<uint64_t>(value) << Used;
		Used += bits;
		return true;
	}
	uint64_t get() const { return Packed; }

private:
	uint64_t Packed = 0;
	unsigned Used = 0;
};

// The fields in which the 2D materials differ, copied onto the default material.
void copyPackedFields(const irr::video::SMaterial& from, irr::video::SMaterial& to)
{
	to.MaterialType = from.MaterialType;
	to.ZBuffer = from.ZBuffer;
	to.GouraudShading = from.GouraudShading;
	to.Lighting = from.Lighting;
	to.ZWriteEnable = from.ZWriteEnable;
	to.BackfaceCulling = from.BackfaceCulling;
	to.FrontfaceCulling = from.FrontfaceCulling;
	to.UseMipMaps = from.UseMipMaps;
	const irr::video::SMaterialLayer& layer = from.TextureLayer[0];
	irr::video::SMaterialLayer& target = to.TextureLayer[0];
	target.Texture = layer.Texture;
	target.TextureWrapU = layer.TextureWrapU;
	target.TextureWrapV = layer.TextureWrapV;
	target.BilinearFilter = layer.BilinearFilter;
	target.TrilinearFilter = layer.TrilinearFilter;
	target.AnisotropicFilter = layer.AnisotropicFilter;
	target.LODBias = layer.LODBias;
}

} // namespace

SMaterialKey makeMaterialKey(const irr::video::SMaterial& material)
{
	// a texture matrix is compared whole only when both layers have one: any
	// other than the identity would make equal keys of different materials
	for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i)
		if (!material.getTextureMatrix(i).isIdentity())
			return SMaterialKey();
	irr::video::SMaterial defaults;
	copyPackedFields(material, defaults);
	if (defaults != material)
		return SMaterialKey();

	const irr::video::SMaterialLayer& layer = material.TextureLayer[0];
	CFieldPacker packer;
	// a set lowest bit marks a key
	const bool packed = packer.add(1, 1) && packer.add(static_cast<uint32_t>(material.MaterialType), 16) &&
		packer.add(material.ZBuffer, 8) && packer.add(material.GouraudShading, 1) &&
		packer.add(material.Lighting, 1) && packer.add(material.ZWriteEnable, 1) &&
		packer.add(material.BackfaceCulling, 1) && packer.add(material.FrontfaceCulling, 1) &&
		packer.add(material.UseMipMaps, 1) && packer.add(layer.TextureWrapU, 4) && packer.add(layer.TextureWrapV, 4) &&
		packer.add(layer.BilinearFilter, 1) && packer.add(layer.TrilinearFilter, 1) &&
		packer.add(layer.AnisotropicFilter, 8) && packer.add(static_cast<uint8_t>(layer.LODBias), 8);
	if (!packed)
		return SMaterialKey();
	SMaterialKey key;
	key.Texture = layer.Texture;
	key.Fields = packer.get();
	return key;
}

} // namespace korvix::video
