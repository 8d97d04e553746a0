// The image registry over arbitrary bytes, under each name its extension rules
// know (the first byte picks the name), so that both the extension pass and the
// content pass meet every decoder. Nothing may crash, read outside its buffer
// or allocate past the size bounds.
#include "engine/content/CImageRegistry.h"
#include "engine/io/CMemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const char* const names[] = {"f.bmp", "f.jpg", "f.jpeg", "f.tga", "f.pcx", "f.png", "f.wal", "f.ppm",
		"f.pgm", "f.pbm", "f"};
	if (size < 1)
		return 0;
	const char* name = names[data[0] % (sizeof(names) / sizeof(names[0]))];
	std::vector<unsigned char> bytes(data + 1, data + size);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), name, false));
	auto image = CSmartPointer<ImageContent>::adopt(getImageRegistry()->loadImage(file.get(), ContentId()));
	if (!image)
		return 0;
	irr::video::IImage* decoded = image->getImage();
	const irr::core::dimension2d<irr::u32> dimension = decoded->getDimension();
	if (!isImageSizeAllowed(dimension.Width, dimension.Height))
		__builtin_trap();
	// the pixels are there to be read, corner to corner
	volatile uint32_t sink = decoded->getPixel(0, 0).color;
	sink = sink + decoded->getPixel(dimension.Width - 1, dimension.Height - 1).color;
	(void)sink;
	return 0;
}
