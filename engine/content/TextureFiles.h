#pragma once

#include <ITexture.h>
#include <string>

namespace korvix {

namespace video {
class CVideoDevice;
}

// A driver texture of an image file, read through the device's file system and
// the image registry, with a reference for the caller (release it with the
// device's releaseTexture). Null without a device or file system, or when the
// file does not load.
irr::video::ITexture* createTextureFromFile(video::CVideoDevice* device, const std::string& path);

} // namespace korvix
