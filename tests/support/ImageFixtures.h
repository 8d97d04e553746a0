#pragma once

#include "engine/content/ImageContent.h"

#include <string>

namespace korvix::test {

// A w x h A8R8G8B8 image whose pixel (x, y) is pixelColour(x, y); the caller owns it.
irr::video::IImage* createPatternImage(irr::u32 width, irr::u32 height);
irr::video::SColor pixelColour(irr::u32 x, irr::u32 y);

// Writes the image in the format the name's extension (or the writer name) asks for, through
// Irrlicht's writer for that extension; false when none wrote it.
bool writeImageFile(irr::video::IImage* image, const std::string& path, const std::string& format = "");
// The bytes of the image written by Irrlicht's writer for the format ("png", "jpg", ...).
std::string encodeImage(irr::video::IImage* image, const std::string& format);

} // namespace korvix::test
