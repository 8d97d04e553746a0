// The checks that stand between a picture file and Irrlicht's decoders: for
// each check, the smallest file it must refuse (with its reason) and the
// nearest one it must let through.
#include "engine/content/ImageHeaders.h"

#include "engine/core/CSmartPointer.h"
#include "tests/support/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvix {
namespace {

using Bytes = std::string;

// Stores the low 16 bits in place, least significant byte first; the bytes must exist already, as
// nothing here grows the string. With v = 0x1234, b[at] becomes 0x34 and b[at + 1] becomes 0x12.
void put16(Bytes& b, size_t at, uint32_t v)
{
	b[at] = char(v & 0xff);
	b[at + 1] = char((v >> 8) & 0xff);
}
void put32(Bytes& b, size_t at, uint32_t v)
{
	put16(b, at, v & 0xffff);
	put16(b, at + 2, v >> 16);
}

struct SCase
{
	const char* What;
	Bytes File;
	// empty: the file passes
	const char* Reason;
};

// Builds each file in memory and compares the verdict. A refused file must give exactly the listed
// reason, so being stopped by another check than the intended one fails the case as well.
void expectChecks(EImageKind kind, const std::vector<SCase>& cases)
{
	for (const SCase& c : cases) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(c.File, "picture"));
		std::string reason;
		const bool passed = checkImageFile(kind, file.get(), reason);
		if (*c.Reason == '\0') {
			EXPECT_TRUE(passed) << c.What << ": " << reason;
		} else {
			EXPECT_FALSE(passed) << c.What;
			EXPECT_EQ(reason, c.Reason) << c.What;
		}
	}
}

// A bitmap with a 40-byte information header: palette entries of 4 bytes
// before the pixel data; dataSize 0 writes the data's own size.
struct SBmp
{
	int32_t Width = 4;
	int32_t Height = 2;
	uint16_t Bits = 24;
	uint32_t Compression = 0;
	uint32_t InfoSize = 40;
	uint32_t PaletteBytes = 0;
	// A negative value lets build() work out the field; zero and above is written as it stands, so
	// a case can misstate the layout or store a size of 0. The 64-bit type keeps -1 apart from the
	// 32-bit values.
	int64_t DataOffset = -1;
	int64_t DataSize = -1;
	Bytes Data;

	Bytes build() const
	{
		// Bytes not set below stay 0. By default the pixel data starts right after the palette: at
		// 54 without one, at 54 + 1024 = 1078 with 256 colours.
		Bytes b(14 + 40 + PaletteBytes, '\0');
		b[0] = 'B';
		b[1] = 'M';
		put32(b, 10, DataOffset >= 0 ? uint32_t(DataOffset) : uint32_t(b.size()));
		put32(b, 14, InfoSize);
		put32(b, 18, uint32_t(Width));
		put32(b, 22, uint32_t(Height));
		put16(b, 26, 1);
		put16(b, 28, Bits);
		put32(b, 30, Compression);
		put32(b, 34, DataSize >= 0 ? uint32_t(DataSize) : uint32_t(Data.size()));
		return b + Data;
	}
};

// Rows are padded to a multiple of 4 bytes, so the bits are rounded up to whole 32-bit words: 4
// pixels of 24 bits are 96 bits, (96 + 31) / 32 = 3 words, 12 bytes a row. 4 pixels of 1 bit still
// take 4 bytes.
Bytes rows(int32_t width, int32_t height, uint16_t bits)
{
	const size_t line = ((size_t(width) * bits + 31) / 32) * 4;
	return Bytes(line * size_t(height), '\x11');
}

// The data is sized for the default 4 x 2 picture; a case that changes Width, Height or Bits later
// keeps this data unless it sets Data itself.
SBmp plainBmp(uint16_t bits, uint32_t paletteBytes = 0)
{
	SBmp bmp;
	bmp.Bits = bits;
	bmp.PaletteBytes = paletteBytes;
	bmp.Data = rows(bmp.Width, bmp.Height, bits);
	return bmp;
}

// Run-length data of an 8-bit 4 x 2 picture.
Bytes rleBmp(const Bytes& runs)
{
	SBmp bmp = plainBmp(8, 1024);
	bmp.Compression = 1;
	bmp.Data = runs;
	return bmp.build();
}

// Works on a copy, so a change stays within its case. The plain function pointer accepts only
// lambdas that capture nothing.
Bytes with(SBmp bmp, void (*change)(SBmp&))
{
	change(bmp);
	return bmp.build();
}

TEST(ImageHeadersTest, BitmapHeaders)
{
	const Bytes good = plainBmp(24).build();
	Bytes notB = good, notM = good;
	notB[0] = 'X';
	notM[1] = 'X';
	// The plain 24-bit file is 54 + 24 = 78 bytes, so an offset of 79 or a size of 25 leaves it by
	// one byte. Dropping a data byte also lowers the written size to 23, which leaves the
	// objection to the check on the rows. Palettes count in 4-byte entries: 1020 bytes are 255 of
	// the 256 colours, and 4 bytes are one of the two that 1 bit needs.
	expectChecks(EIK_BMP, {
		{"24 bits", good, ""},
		{"1 bit", plainBmp(1, 8).build(), ""},
		{"4 bits", plainBmp(4, 64).build(), ""},
		{"8 bits", plainBmp(8, 1024).build(), ""},
		{"16 bits", plainBmp(16).build(), ""},
		{"32 bits", plainBmp(32).build(), ""},
		{"16 bits with masks", with(plainBmp(16), [](SBmp& b) { b.Compression = 3; }), ""},
		{"32 bits with masks", with(plainBmp(32), [](SBmp& b) { b.Compression = 3; }), ""},
		{"data size 0 means the rest of the file", with(plainBmp(24), [](SBmp& b) { b.DataSize = 0; }), ""},
		{"largest side", with(plainBmp(24), [](SBmp& b) { b.Width = 16384; b.Height = 1; b.Data = rows(16384, 1, 24); }), ""},
		{"cut below the headers", good.substr(0, 53), "no bitmap header"},
		{"headers only", good.substr(0, 54), "pixel data outside the file"},
		{"no B", notB, "no bitmap header"},
		{"no M", notM, "no bitmap header"},
		{"short information header", with(plainBmp(24), [](SBmp& b) { b.InfoSize = 39; }), "unsupported bitmap header"},
		{"no width", with(plainBmp(24), [](SBmp& b) { b.Width = 0; }), "unsupported bitmap header"},
		{"no height", with(plainBmp(24), [](SBmp& b) { b.Height = 0; }), "unsupported bitmap header"},
		{"top-down rows", with(plainBmp(24), [](SBmp& b) { b.Height = -2; }), "unsupported bitmap header"},
		{"too wide", with(plainBmp(24), [](SBmp& b) { b.Width = 16385; b.Height = 1; }), "image size out of range"},
		{"2 bits", with(plainBmp(24), [](SBmp& b) { b.Bits = 2; }), "unsupported bits per pixel"},
		{"run-length 24 bits", with(plainBmp(24), [](SBmp& b) { b.Compression = 1; }), "unsupported compression"},
		{"run-length 4 bits", with(plainBmp(4, 64), [](SBmp& b) { b.Compression = 2; }), "unsupported compression"},
		{"masks on 24 bits", with(plainBmp(24), [](SBmp& b) { b.Compression = 3; }), "unsupported compression"},
		{"masks on 8 bits", with(plainBmp(8, 1024), [](SBmp& b) { b.Compression = 3; }), "unsupported compression"},
		{"data inside the headers", with(plainBmp(24), [](SBmp& b) { b.DataOffset = 53; }), "pixel data outside the file"},
		{"data after the end", with(plainBmp(24), [](SBmp& b) { b.DataOffset = 54 + 25; }), "pixel data outside the file"},
		{"data size beyond the file", with(plainBmp(24), [](SBmp& b) { b.DataSize = 25; }), "pixel data outside the file"},
		{"one row byte missing", with(plainBmp(24), [](SBmp& b) { b.Data.pop_back(); }), "pixel data too short"},
		{"palette of 255 colours", plainBmp(8, 1020).build(), "palette too short"},
		{"palette of 1 colour for 1 bit", plainBmp(1, 4).build(), "palette too short"},
	});
}

TEST(ImageHeadersTest, BitmapRuns)
{
	// Codes with zero bytes need an explicit length, as a string made from a plain literal stops
	// at the first zero.
	const Bytes end = Bytes("\x00\x01", 2);
	const Bytes eol = Bytes("\x00\x00", 2);
	// A pair (n, v) repeats v n times. After a 0 comes 0 for end of row, 1 for end of picture, 2
	// for a move right and down, or a count of literal bytes padded to an even number. In the 4 x
	// 2 picture, the move 2, 1 and a run of 2 end exactly at x = 4 in row 1. A move to 4, 2 may
	// rest on both edges, but one step beyond either is refused.
	std::vector<SCase> cases = {
		{"two full rows", Bytes("\x04\x05", 2) + eol + "\x04\x06" + end, ""},
		{"a move to the last row", Bytes("\x00\x02\x02\x01\x02\x07", 6) + end, ""},
		{"a move onto the edge", Bytes("\x00\x02\x04\x02", 4) + end, ""},
		{"a literal padded to 16 bits", Bytes("\x00\x03\x0a\x0b\x0c\x00", 6) + end, ""},
		{"a literal filling its row", Bytes("\x00\x04\x0a\x0b\x0c\x0d", 6) + end, ""},
		{"a run past its row", Bytes("\x05\x05", 2) + end, "run passes the picture"},
		{"a run below the picture", Bytes("\x04\x05", 2) + eol + "\x04\x06" + eol + "\x01\x07" + end, "run passes the picture"},
		{"a move past the right edge", Bytes("\x00\x02\x05\x00", 4) + end, "run passes the picture"},
		{"a move below the picture", Bytes("\x00\x02\x00\x03", 4) + end, "run passes the picture"},
		{"a literal past its row", Bytes("\x00\x05\x0a\x0b\x0c\x0d\x0e\x00", 8) + end, "run passes the picture"},
		{"a literal below the picture", eol + eol + Bytes("\x00\x03\x0a\x0b\x0c\x00", 6) + end, "run passes the picture"},
		{"no end of picture", Bytes("\x04\x05", 2) + eol, "run-length data ends early"},
		{"a run cut in half", Bytes("\x04", 1), "run-length data ends early"},
		{"a move cut short", Bytes("\x00\x02\x01", 3), "run-length data ends early"},
		{"a literal cut short", Bytes("\x00\x03\x0a", 3), "run-length data ends early"},
	};
	for (SCase& c : cases)
		c.File = rleBmp(c.File);
	expectChecks(EIK_BMP, cases);
}

// A targa picture: the 18-byte header, an identification field, a colour
// map and then the pixels.
struct STga
{
	uint8_t Type = 2;
	uint8_t Depth = 24;
	uint16_t Width = 2;
	uint16_t Height = 2;
	uint8_t MapType = 0;
	uint16_t MapLength = 0;
	uint8_t MapBits = 0;
	uint8_t IdLength = 0;
	Bytes Body = Bytes(12, '\x22');

	// The map takes whole bytes per entry: 256 entries of 24 bits give 768 bytes, while 15 bits
	// round down to 1 byte each. A length of 0 leaves the map out.
	Bytes build() const
	{
		Bytes b(18, '\0');
		b[0] = char(IdLength);
		b[1] = char(MapType);
		b[2] = char(Type);
		put16(b, 5, MapLength);
		b[7] = char(MapBits);
		put16(b, 12, Width);
		put16(b, 14, Height);
		b[16] = char(Depth);
		return b + Bytes(IdLength, 'i') + Bytes(size_t(MapLength) * (MapBits / 8), 'm') + Body;
	}
};

Bytes with(STga tga, void (*change)(STga&))
{
	change(tga);
	return tga.build();
}

// An 8-bit pixel can name any of 256 map entries, so 256 is the shortest map accepted and 255 the
// nearest refusal. The body holds one index byte for each of the 4 pixels.
STga mapped(uint16_t length)
{
	STga tga;
	tga.Type = 1;
	tga.Depth = 8;
	tga.MapType = 1;
	tga.MapLength = length;
	tga.MapBits = 24;
	tga.Body = Bytes(4, '\x01');
	return tga;
}

TEST(ImageHeadersTest, TargaHeaders)
{
	const Bytes good = STga().build();
	// With 256 colours the pixels start at 18 + 768 = 786, so a cut to 718 bytes ends within the
	// map. An identification field of 200 bytes moves the pixels to 218, beyond a cut at 100.
	expectChecks(EIK_TGA, {
		{"true colour", good, ""},
		{"grey", with(STga(), [](STga& t) { t.Type = 3; t.Depth = 8; }), ""},
		{"true colour of 8 bits without a map", with(STga(), [](STga& t) { t.Depth = 8; }), ""},
		{"16 bits", with(STga(), [](STga& t) { t.Depth = 16; }), ""},
		{"32 bits", with(STga(), [](STga& t) { t.Depth = 32; }), ""},
		{"a map of 256 colours", mapped(256).build(), ""},
		{"a map of 16-bit entries", with(mapped(256), [](STga& t) { t.MapBits = 16; }), ""},
		{"a map of 32-bit entries", with(mapped(256), [](STga& t) { t.MapBits = 32; }), ""},
		{"an identification field", with(STga(), [](STga& t) { t.IdLength = 200; }), ""},
		{"cut inside the header", good.substr(0, 17), "no targa header"},
		{"no width", with(STga(), [](STga& t) { t.Width = 0; }), "image size out of range"},
		{"no height", with(STga(), [](STga& t) { t.Height = 0; }), "image size out of range"},
		{"no image", with(STga(), [](STga& t) { t.Type = 0; }), "unsupported targa type"},
		{"run-length mapped", with(mapped(256), [](STga& t) { t.Type = 9; }), "unsupported targa type"},
		{"run-length grey", with(STga(), [](STga& t) { t.Type = 11; t.Depth = 8; }), "unsupported targa type"},
		{"15 bits", with(STga(), [](STga& t) { t.Depth = 15; }), "unsupported bits per pixel"},
		{"a map of another kind", with(STga(), [](STga& t) { t.MapType = 2; }), "unsupported colour map"},
		{"map entries of 15 bits", with(mapped(256), [](STga& t) { t.MapBits = 15; }), "unsupported colour map"},
		{"mapped without a map", with(mapped(256), [](STga& t) { t.MapType = 0; t.MapLength = 0; }), "colour map too short"},
		{"a map of 255 colours", mapped(255).build(), "colour map too short"},
		{"a map past the end", mapped(256).build().substr(0, 18 + 700), "pixel data outside the file"},
		{"an identification field past the end",
			with(STga(), [](STga& t) { t.IdLength = 200; t.Body.clear(); }).substr(0, 100), "pixel data outside the file"},
	});
}


// A run-length coded pcx picture of 8 bits in one plane (palette at the end)
// or three.
struct SPcx
{
	uint8_t Bits = 8;
	uint8_t Planes = 1;
	// The edges are inclusive: XMax - XMin + 1 = 2 pixels, and moving XMin to 2 makes the width 0.
	uint16_t XMin = 0, YMin = 0, XMax = 1, YMax = 1;
	uint16_t BytesPerLine = 2;
	// A byte with its top two bits set holds a count in its low six bits and is followed by the
	// value: c4 07 is four times 07, just what 2 bytes per line x 1 plane x 2 lines need.
	Bytes Runs = Bytes("\xc4\x07", 2);
	bool Palette = true;

	Bytes build() const
	{
		Bytes b(128, '\0');
		b[0] = 0x0a;
		b[1] = 5;
		b[2] = 1;
		b[3] = char(Bits);
		put16(b, 4, XMin);
		put16(b, 6, YMin);
		put16(b, 8, XMax);
		put16(b, 10, YMax);
		b[65] = char(Planes);
		put16(b, 66, BytesPerLine);
		return b + Runs + (Palette ? '\x0c' + Bytes(768, '\x40') : Bytes());
	}
};

Bytes with(SPcx pcx, void (*change)(SPcx&))
{
	change(pcx);
	return pcx.build();
}

TEST(ImageHeadersTest, PcxHeadersAndRuns)
{
	const Bytes good = SPcx().build();
	Bytes notPcx = good, notRunLength = good;
	notPcx[0] = 0x0b;
	notRunLength[2] = 0;
	// The decoded length follows the layout: three planes need 2 x 3 x 2 = 12 bytes (cc), lines of
	// 3 bytes need 6 (c6). The c1 without its value is followed in the file by the palette mark,
	// so its refusal means that runs must stop where the palette begins. Where the mark is
	// missing, 769 other bytes are appended so that the file is still long enough for a palette.
	expectChecks(EIK_PCX, {
		{"one plane", good, ""},
		{"three planes", with(SPcx(), [](SPcx& p) { p.Planes = 3; p.Runs = Bytes("\xcc\x07", 2); p.Palette = false; }), ""},
		{"single bytes", with(SPcx(), [](SPcx& p) { p.Runs = Bytes("\x07\x07\x07\x07", 4); }), ""},
		{"lines longer than the picture", with(SPcx(), [](SPcx& p) { p.BytesPerLine = 3; p.Runs = Bytes("\xc6\x07", 2); }), ""},
		{"one pixel", with(SPcx(), [](SPcx& p) { p.XMax = 0; p.YMax = 0; p.BytesPerLine = 1; p.Runs = Bytes("\x07", 1); }), ""},
		{"cut inside the header", good.substr(0, 127), "no pcx header"},
		{"no pcx mark", notPcx, "no pcx header"},
		{"not run-length coded", notRunLength, "no pcx header"},
		{"right edge before the left", with(SPcx(), [](SPcx& p) { p.XMin = 2; }), "image size out of range"},
		{"bottom edge above the top", with(SPcx(), [](SPcx& p) { p.YMin = 2; }), "image size out of range"},
		{"too wide", with(SPcx(), [](SPcx& p) { p.XMax = 16384; p.BytesPerLine = 16385; }), "image size out of range"},
		{"4 bits", with(SPcx(), [](SPcx& p) { p.Bits = 4; }), "unsupported pcx layout"},
		{"two planes", with(SPcx(), [](SPcx& p) { p.Planes = 2; }), "unsupported pcx layout"},
		{"lines shorter than the picture", with(SPcx(), [](SPcx& p) { p.BytesPerLine = 1; }), "lines shorter than the picture"},
		{"no palette mark", with(SPcx(), [](SPcx& p) { p.Palette = false; p.Runs += Bytes(769, '\x01'); }), "palette missing"},
		{"too short for a palette", with(SPcx(), [](SPcx& p) { p.Palette = false; }), "palette missing"},
		{"a run past the picture", with(SPcx(), [](SPcx& p) { p.Runs = Bytes("\xc5\x07", 2); }), "run passes the picture"},
		{"a run without its value", with(SPcx(), [](SPcx& p) { p.Runs = Bytes("\x07\x07\x07\xc1", 4); }), "run-length data ends early"},
		{"too few runs", with(SPcx(), [](SPcx& p) { p.Runs = Bytes("\xc3\x07", 2); }), "run-length data ends early"},
	});
}

// The stored length is big-endian and counts its own two bytes but not the marker, so a payload of
// 6 gives 00 08.
Bytes segment(uint8_t marker, const Bytes& payload)
{
	Bytes b = {'\xff', char(marker), '\0', '\0'};
	b[2] = char((payload.size() + 2) >> 8);
	b[3] = char((payload.size() + 2) & 0xff);
	return b + payload;
}

// The height comes before the width, both high byte first, and each component adds 3 bytes: three
// of them make a payload of 15, stored as length 17.
Bytes frame(uint8_t marker, uint16_t width, uint16_t height, uint8_t components)
{
	Bytes payload = {'\x08', char(height >> 8), char(height & 0xff), char(width >> 8), char(width & 0xff), char(components)};
	return segment(marker, payload + Bytes(size_t(components) * 3, '\x11'));
}

const Bytes Soi("\xff\xd8", 2);
const Bytes Eoi("\xff\xd9", 2);
// The coded data after the segment is covered by no length, so its end can only be found by
// searching for the next marker.
const Bytes Scan = segment(0xda, Bytes("\x01\x01\x00\x00\x3f\x00", 6)) + "\x12\x34";

TEST(ImageHeadersTest, JpegSegments)
{
	const Bytes good = Soi + frame(0xc0, 2, 2, 3) + Scan + Eoi;
	// The markers c4, c8 and cc lie among the frame kinds but are none. 01 and d0 to d7 stand
	// alone, with no length to skip, and within a scan neither ff 00 nor a restart mark ends the
	// data. A stored length of 1 is too small for its own two bytes, and 9 is more than the 4
	// bytes left after the marker.
	expectChecks(EIK_JPG, {
		{"baseline", good, ""},
		{"grey", Soi + frame(0xc0, 2, 2, 1) + Scan + Eoi, ""},
		{"four components", Soi + frame(0xc0, 2, 2, 4) + Scan + Eoi, ""},
		{"progressive", Soi + frame(0xc2, 2, 2, 3) + Scan + Eoi, ""},
		{"the last frame kind", Soi + frame(0xcf, 2, 2, 3) + Scan + Eoi, ""},
		{"tables of other kinds are no frame", Soi + segment(0xc4, "x") + segment(0xc8, "x") + segment(0xcc, "x") +
			frame(0xc0, 2, 2, 3) + Scan + Eoi, ""},
		{"fill bytes and standalone markers", Soi + "\xff\xff\xff\x01\xff\xd0\xff\xd7" + frame(0xc0, 2, 2, 3) + Scan + Eoi, ""},
		{"stuffed bytes and restarts in the scan", Soi + frame(0xc0, 2, 2, 3) + Scan + Bytes("\xff\x00\x56\xff\xd3\x78", 6) + Eoi, ""},
		{"too short", Bytes("\xff\xd8\xff", 3), "no jpeg header"},
		{"no first mark", "\xfe\xd8" + good.substr(2), "no jpeg header"},
		{"no start of image", "\xff\xd9" + good.substr(2), "no jpeg header"},
		{"a segment without its mark", Soi + "\x00\xc0" + good.substr(4), "broken jpeg segment"},
		{"no end", Soi + frame(0xc0, 2, 2, 3), "jpeg data ends early"},
		{"a marker cut after its code", Soi + frame(0xc0, 2, 2, 3) + "\xff\xe0\x00", "jpeg data ends early"},
		{"a length below its own size", Soi + Bytes("\xff\xe0\x00\x01", 4) + Eoi, "jpeg segment passes the end of the file"},
		{"a segment past the end", Soi + Bytes("\xff\xe0\x00\x09", 4) + Eoi, "jpeg segment passes the end of the file"},
		{"a frame too short", Soi + segment(0xc0, Bytes("\x08\x00\x02\x00\x02", 5)) + Scan + Eoi, "broken jpeg frame"},
		{"two components", Soi + frame(0xc0, 2, 2, 2) + Scan + Eoi, "unsupported jpeg components"},
		{"no height", Soi + frame(0xc0, 2, 0, 3) + Scan + Eoi, "image size out of range"},
		{"a scan that never ends", Soi + frame(0xc0, 2, 2, 3) + Scan, "jpeg data ends early"},
	});
}

TEST(ImageHeadersTest, NetpbmHeaders)
{
	const Bytes pixels(12, '\x33');
	// Colour needs 2 x 2 x 3 = 12 values, grey 4. The largest value must lie between 1 and 255, so
	// 0 and 256 are the nearest refusals. The 20-digit width tests the number reading: cut down to
	// 32 bits it could pass for another size, yet it has to be refused as out of range.
	expectChecks(EIK_PPM, {
		{"binary colour", "P6\n2 2\n255\n" + pixels, ""},
		{"text colour", "P3\n2 2\n1\n0 1 0 1 0 1 0 1 0 1 0 1\n", ""},
		{"binary grey", "P5\n2 2\n255\n" + pixels.substr(0, 4), ""},
		{"text grey", "P2 2 2 255 1 2 3 4", ""},
		{"comments between the numbers", "P6\n# a comment\n2 # width\n2\n255\n" + pixels, ""},
		{"too short", "P6", "no netpbm header"},
		{"no P", "Q6\n2 2\n255\n" + pixels, "no netpbm header"},
		{"kind 0", "P0\n2 2\n255\n" + pixels, "no netpbm header"},
		{"kind 7", "P7\n2 2\n255\n" + pixels, "no netpbm header"},
		{"text bitmap", "P1\n2 2\n0 1 1 0\n", "unsupported netpbm bitmap"},
		{"binary bitmap", "P4\n2 2\n\x40\x80", "unsupported netpbm bitmap"},
		{"no height", "P6\n2\n", "broken netpbm header"},
		{"a letter for a number", "P6\n2 x\n255\n", "broken netpbm header"},
		{"largest value 0", "P6\n2 2\n0\n" + pixels, "unsupported netpbm depth"},
		{"16-bit values", "P6\n2 2\n256\n" + pixels, "unsupported netpbm depth"},
		{"no width", "P6\n0 2\n255\n" + pixels, "image size out of range"},
		{"too tall", "P6\n1 16385\n255\n" + pixels, "image size out of range"},
		{"a width beyond 32 bits", "P6\n99999999999999999999 2\n255\n" + pixels, "image size out of range"},
	});
}

// A wal picture: its four mip levels one after the other.
Bytes walFile(uint32_t width, uint32_t height, uint32_t lastOffsetShift = 0)
{
	Bytes b(100, '\0');
	put32(b, 32, width);
	put32(b, 36, height);
	uint32_t offset = 100;
	// Each level halves both sides: 8 x 8 gives 64 + 16 + 4 + 1 = 85 bytes at offsets 100, 164,
	// 180 and 184, in a file of 185. The shift changes the last stored offset but not the data, so
	// a shift of 1 makes that level end at 186.
	for (int level = 0; level < 4; ++level) {
		put32(b, 40 + 4 * level, offset + (level == 3 ? lastOffsetShift : 0));
		offset += (width >> level) * (height >> level);
	}
	return b + Bytes(offset - 100, '\x44');
}

TEST(ImageHeadersTest, WalHeaders)
{
	expectChecks(EIK_WAL, {
		{"four levels", walFile(8, 8), ""},
		{"cut inside the header", walFile(8, 8).substr(0, 55), "no wal header"},
		{"no width", walFile(0, 8), "image size out of range"},
		{"the last level past the end", walFile(8, 8, 1), "pixel data outside the file"},
		{"the first level past the end", walFile(8, 8).substr(0, 150), "pixel data outside the file"},
	});
}

TEST(ImageHeadersTest, PngHeaders)
{
	const Bytes signature("\x89PNG\r\n\x1a\n", 8);
	// a chunk with its length, type, data and a checksum the check does not read
	auto chunk = [](uint32_t length, const char* type, const Bytes& data) {
		// The length is written high byte first and taken as given, whatever data holds, so a case
		// can claim more than the chunk has.
		Bytes b(4, '\0');
		for (int i = 0; i < 4; ++i)
			b[i] = char(length >> (24 - 8 * i));
		return b + type + data + Bytes(4, 'c');
	};
	// The middle width bytes stay 0, so widths must be below 256 here; heights work up to 65535,
	// and 16384 becomes 40 00.
	auto header = [&](uint32_t length, const char* type, uint32_t width, uint32_t height) {
		Bytes data(13, '\0');
		data[0] = char(width >> 24);
		data[3] = char(width & 0xff);
		data[6] = char(height >> 8);
		data[7] = char(height & 0xff);
		return signature + chunk(length, type, data);
	};
	const Bytes ihdr = header(13, "IHDR", 2, 2);
	const Bytes iend = chunk(0, "IEND", "");
	Bytes badSignature = ihdr + iend;
	badSignature[7] = 'x';
	// Signature 8, length and type 8, data 13 and checksum 4 make a header of 33 bytes: a cut at
	// 32 loses the last checksum byte, a cut at 23 the last byte of the height. A file may end
	// after a text chunk without an end chunk, and what follows an end chunk is ignored.
	expectChecks(EIK_PNG, {
		{"a header and an end", ihdr + iend, ""},
		{"the largest side", header(13, "IHDR", 1, 16384) + iend, ""},
		{"a text chunk that ends at the end of the file", ihdr + chunk(5, "tEXt", "k\tabc"), ""},
		{"anything after the end chunk", ihdr + iend + "\xff\xff\xff", ""},
		{"cut inside the header", ihdr.substr(0, 23), "no png header"},
		{"a damaged signature", badSignature, "no png header"},
		{"a header chunk of another length", header(14, "IHDR", 2, 2), "no png header"},
		{"another chunk first", header(13, "IHDX", 2, 2), "no png header"},
		{"another chunk first, in its first letter", header(13, "JHDR", 2, 2), "no png header"},
		{"no width", header(13, "IHDR", 0, 2) + iend, "image size out of range"},
		{"too tall", header(13, "IHDR", 1, 16385) + iend, "image size out of range"},
		{"the header chunk cut short", ihdr.substr(0, 32), "png chunk outside the file"},
		{"a text chunk one byte longer than the file", ihdr + chunk(6, "tEXt", "k\tabc"), "png chunk outside the file"},
		{"a chunk claiming 2 GB", ihdr + chunk(0x7b008025, "tEXt", "0aaaaaa"), "png chunk outside the file"},
		{"a chunk head cut after the header", ihdr + iend.substr(0, 11), "png chunk outside the file"},
	});
}

// Says it holds more than it gives.
class CShortReadFile : public irr::io::IReadFile
{
public:
	// Gives at most 10 bytes although getSize promises 100, which is how a failing read looks to
	// the caller.
	irr::s32 read(void* buffer, irr::u32 size) override
	{
		const irr::u32 count = size < 10 ? size : 10;
		std::fill_n(static_cast<char*>(buffer), count, 'B');
		return irr::s32(count);
	}
	bool seek(long, bool) override { return true; }
	long getSize() const override { return 100; }
	long getPos() const override { return 0; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	irr::io::path Name = "short";
};

TEST(ImageHeadersTest, SizeBounds)
{
	// Lives on the stack, so nothing may drop its initial reference: a count of zero would delete
	// it.
	CShortReadFile shortFile;
	std::string shortReason;
	EXPECT_FALSE(checkImageFile(EIK_TGA, &shortFile, shortReason));
	EXPECT_EQ(shortReason, "file cannot be read");

	// 16384 x 4096 is 67108864, exactly 64 x 1024 x 1024 pixels; one more row passes the area
	// limit though both sides are within theirs.
	EXPECT_TRUE(isImageSizeAllowed(16384, 4096));
	EXPECT_FALSE(isImageSizeAllowed(16384, 4097)); // above 64 M pixels
	EXPECT_FALSE(isImageSizeAllowed(16385, 1));
	EXPECT_FALSE(isImageSizeAllowed(1, 16385));
	EXPECT_FALSE(isImageSizeAllowed(0, 1));
	EXPECT_FALSE(isImageSizeAllowed(1, 0));
	std::string reason;
	EXPECT_FALSE(checkImageFile(EIK_BMP, nullptr, reason));
	EXPECT_EQ(reason, "no file");
	auto empty = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile("", "empty"));
	EXPECT_FALSE(checkImageFile(EIK_BMP, empty.get(), reason));
	EXPECT_EQ(reason, "file size out of range");
}

} // namespace
} // namespace korvix
