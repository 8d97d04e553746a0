/*
 * Makes images with predictable pixels and encodes them through the image registry. Encoding goes
 * to a virtual file in memory first, and writing to disk only stores those bytes, so both ways
 * give the same data.
 */
#include "tests/support/ImageFixtures.h"

#include "engine/content/CImageRegistry.h"
#include "engine/io/CVirtualFile.h"

#include <IVideoDriver.h>
#include <fstream>

namespace korvix::test {

irr::video::SColor pixelColour(irr::u32 x, irr::u32 y)
{
	// left half opaque, right half transparent; channels vary with the place
	const irr::u32 alpha = (x % 4) < 2 ? 255 : 0;
	// Pixel (5, 3) has alpha 255, as 5 % 4 is 1, then red 200, green 180 and blue 90. Red wraps
	// from x = 7 on: 280 % 256 is 24.
	return irr::video::SColor(alpha, (x * 40) % 256, (y * 60) % 256, 90);
}

irr::video::IImage* createPatternImage(irr::u32 width, irr::u32 height)
{
	irr::video::IImage* image = getImageRegistry()->getImageFactory()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(width, height));
	for (irr::u32 y = 0; y < height; ++y)
		for (irr::u32 x = 0; x < width; ++x)
			image->setPixel(x, y, pixelColour(x, y));
	return image;
}

std::string encodeImage(irr::video::IImage* image, const std::string& format)
{
	auto file = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile(("encoded." + format).c_str()));
	const int32_t quality = 100;
	if (!getImageRegistry()->writeImage(image, file.get(), &quality))
		return std::string();
	std::string bytes(static_cast<size_t>(file->getSize()), '\0');
	// Writing leaves the position behind the data, so it must go back to the start before reading.
	file->seek(0);
	file->read(bytes.data(), static_cast<irr::u32>(bytes.size()));
	return bytes;
}

bool writeImageFile(irr::video::IImage* image, const std::string& path, const std::string& format)
{
	std::string extension = format;
	// Without a dot, rfind gives npos, and adding 1 wraps to 0: the whole path is then taken as
	// the extension.
	if (extension.empty())
		extension = path.substr(path.rfind('.') + 1);
	const std::string bytes = encodeImage(image, extension);
	// Checked before the file is opened, so a failed encoding neither creates nor truncates it.
	if (bytes.empty())
		return false;
	std::ofstream out(path, std::ios::binary);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

} // namespace korvix::test
