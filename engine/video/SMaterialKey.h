#pragma once

#include <SMaterial.h>
#include <cstdint>

namespace korvix::video {

// A material in two words, for the quad batch to tell equal materials apart
// from different ones without comparing them whole. Only a material whose
// other fields hold Irrlicht's defaults has a key (the 2D node materials do);
// between two keyed materials, equal keys mean equal materials and different
// keys different ones. Without a key a material is compared whole.
struct SMaterialKey
{
	const irr::video::ITexture* Texture = nullptr;
	// the packed fields; 0: no key
	uint64_t Fields = 0;

	bool isValid() const { return Fields != 0; }
	bool operator==(const SMaterialKey& other) const { return Fields == other.Fields && Texture == other.Texture; }
	bool operator!=(const SMaterialKey& other) const { return !(*this == other); }
};

// The key of the material, its first texture included; no key where a field
// that is not packed differs from Irrlicht's default material.
SMaterialKey makeMaterialKey(const irr::video::SMaterial& material);

} // namespace korvix::video
