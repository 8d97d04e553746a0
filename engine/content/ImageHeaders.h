#pragma once

#include <IReadFile.h>
#include <cstdint>
#include <string>

namespace korvix {

// The formats the image registry reads.
enum EImageKind
{
	EIK_BMP,
	EIK_JPG,
	EIK_TGA,
	EIK_PCX,
	EIK_PNG,
	EIK_WAL,
	EIK_PPM
};

constexpr uint32_t MaxImageSide = 16384;
constexpr uint64_t MaxImagePixels = 64ull * 1024 * 1024;

// Both sides above 0 and within the bounds above.
bool isImageSizeAllowed(uint64_t width, uint64_t height);

// Image files are outside data and Irrlicht's decoders trust what they read,
// so before one runs the file must show the format's structure, sizes within
// bounds, and (for the run-length formats) runs that stay inside the picture.
// False with the reason otherwise. The file's position is left anywhere.
bool checkImageFile(EImageKind kind, irr::io::IReadFile* file, std::string& reason);

// What turns a decoded picture into the file's own: Irrlicht's netpbm decoder
// puts red where blue belongs. (Its targa decoder already reads the origin bit.)
struct SImageCorrection
{
	bool SwapRedAndBlue = false;
};

// Reads the header again; no correction for a file it cannot read.
SImageCorrection findImageCorrection(EImageKind kind, irr::io::IReadFile* file);

} // namespace korvix
