/*
 * Vets the structure of an image file before a decoder runs on it. checkImageFile picks one check
 * by format: five formats are loaded whole by readAll and walked as a byte vector, while netpbm
 * and wal files are judged from a short block read at their start. A check answers true, or false
 * with a reason set through fail, and passes its picture's sides to checkSize. The byte readers
 * test no bounds, so a check must compare lengths before it indexes. findImageCorrection stands
 * apart and reads only the magic.
 */
#include "engine/content/ImageHeaders.h"

#include <cctype>
#include <vector>

namespace korvix {

namespace {

// 256 MiB is below the limit of a signed 32-bit number, so the casts of a file size to size_t and
// u32 in readAll lose nothing.
constexpr long MaxImageFileSize = 256L * 1024 * 1024;

using Bytes = std::vector<uint8_t>;

// The four readers need every byte they touch to exist: at + 1 here, at + 3 for the 32-bit ones.
// Bytes 34 12 (hex) read as 0x1234.
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t le32(const Bytes& b, size_t at)
{
	// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as a
	// plain int would reach the sign bit.
	return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
		(static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t be16(const Bytes& b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }
uint32_t be32(const Bytes& b, size_t at)
{
	return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
		(static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}

// An empty file fails here, so the checks that follow get at least one byte.
bool readAll(irr::io::IReadFile* file, Bytes& bytes, std::string& reason)
{
	const long size = file->getSize();
	if (size <= 0 || size > MaxImageFileSize) {
		reason = "file size out of range";
		return false;
	}
	bytes.resize(static_cast<size_t>(size));
	// The position may be anywhere on entry, hence the seek. A short read counts as a failure;
	// otherwise the rest of the vector would be zeros taken for file data.
	if (!file->seek(0) || file->read(bytes.data(), static_cast<irr::u32>(size)) != size) {
		reason = "file cannot be read";
		return false;
	}
	return true;
}

// Returns false in every case, so a check can set its reason and leave in one statement.
bool fail(std::string& reason, const char* text)
{
	reason = text;
	return false;
}

bool checkSize(uint64_t width, uint64_t height, std::string& reason)
{
	return isImageSizeAllowed(width, height) || fail(reason, "image size out of range");
}

// Walks RLE8 (4 bits false) or RLE4 data: every run must stay in its row (with
// the row's padding to 32 bits, which encoders fill too) and every row inside
// the picture.
bool checkBmpRle(const Bytes& b, size_t at, size_t end, uint32_t width, uint32_t height, bool fourBits,
	std::string& reason)
{
	// Rows round up to whole 32-bit units: 5 pixels of 4 bits are 20 bits, (20 + 31) / 32 = 1
	// unit, so 4 bytes.
	const uint64_t lineBytes = ((static_cast<uint64_t>(width) * (fourBits ? 4 : 8) + 31) / 32) * 4;
	// From here width is the padded row in pixels, 8 in the 5-pixel example, and runs are measured
	// against that.
	width = static_cast<uint32_t>(fourBits ? lineBytes * 2 : lineBytes);
	uint64_t x = 0;
	uint64_t y = 0;
	while (true) {
		if (at + 2 > end)
			return fail(reason, "run-length data ends early");
		const uint8_t count = b[at];
		const uint8_t value = b[at + 1];
		at += 2;
		if (count > 0) {
			// The row is tested when pixels arrive, not at the end of a line: an end-of-line code
			// after the last row leaves y equal to height, which is valid as long as no more
			// pixels follow.
			if (x + count > width || y >= height)
				return fail(reason, "run passes the picture");
			x += count;
			continue;
		}
		if (value == 0) { // end of line
			x = 0;
			++y;
		} else if (value == 1) { // end of picture
			// The one way to succeed: data that stops without this code fails at the length test
			// above.
			return true;
		} else if (value == 2) { // move
			if (at + 2 > end)
				return fail(reason, "run-length data ends early");
			// The two bytes are offsets to the right and down from the current position. Landing
			// exactly on width or height is accepted, since a run from there still fails its own
			// test.
			x += b[at];
			y += b[at + 1];
			at += 2;
			if (x > width || y > height)
				return fail(reason, "run passes the picture");
		} else { // literal pixels, padded to 16 bits
			if (x + value > width || y >= height)
				return fail(reason, "run passes the picture");
			// Values 0 to 2 were taken above, so at least 3 pixels follow. Five 4-bit pixels fill
			// 3 bytes, and the next line rounds that up to 4.
			const size_t bytes = fourBits ? (value + 1u) / 2u : value;
			at += (bytes + 1u) & ~size_t(1);
			if (at > end)
				return fail(reason, "run-length data ends early");
			x += value;
		}
	}
}

bool checkBmp(const Bytes& b, std::string& reason)
{
	// 14 bytes of file header and 40 of info header, which covers every fixed offset read below.
	if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
		return fail(reason, "no bitmap header");
	const uint32_t dataOffset = le32(b, 10);
	const uint32_t infoSize = le32(b, 14);
	const int32_t width = static_cast<int32_t>(le32(b, 18));
	const int32_t height = static_cast<int32_t>(le32(b, 22));
	const uint16_t bits = le16(b, 28);
	const uint32_t compression = le32(b, 30);
	uint32_t dataSize = le32(b, 34);
	// Negative heights, which mark rows stored from the top down, are refused here, so the casts
	// to unsigned below keep the value.
	if (infoSize < 40 || width <= 0 || height <= 0)
		return fail(reason, "unsupported bitmap header");
	if (!checkSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), reason))
		return false;
	if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
		return fail(reason, "unsupported bits per pixel");
	// Irrlicht's 4-bit run-length decoder writes past its buffer even on
	// well-formed runs, so that compression is not read at all
	if (!(compression == 0 || (compression == 1 && bits == 8) || (compression == 3 && (bits == 16 || bits == 32))))
		return fail(reason, "unsupported compression");
	if (dataOffset < 14 + infoSize || dataOffset > b.size())
		return fail(reason, "pixel data outside the file");
	const size_t available = b.size() - dataOffset;
	// the decoder allocates and reads what the header says
	if (dataSize > available)
		return fail(reason, "pixel data outside the file");
	// Zero means the size was not stated; all bytes from the pixel offset to the end of the file
	// then count as pixel data.
	if (dataSize == 0)
		dataSize = static_cast<uint32_t>(available);
	if (bits <= 8) {
		// the decoder looks every pixel value up in the palette
		const uint64_t paletteBytes = dataOffset - 14ull - infoSize;
		// One 4-byte entry for each possible value: 8 bits ask for 1024 bytes, 4 bits for 64 and 1
		// bit for 8.
		if (paletteBytes < (4ull << bits))
			return fail(reason, "palette too short");
	}
	// Compression 1 got past the test above only with 8 bits, hence the fixed false. Run-length
	// data may be shorter than the raw rows, so it must leave before the size test below.
	if (compression == 1)
		return checkBmpRle(b, dataOffset, dataOffset + dataSize, static_cast<uint32_t>(width),
			static_cast<uint32_t>(height), false, reason);
	// Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which gives 12 bytes a row and
	// not 9.
	const uint64_t line = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
	if (line * static_cast<uint64_t>(height) > dataSize)
		return fail(reason, "pixel data too short");
	return true;
}

bool checkTga(const Bytes& b, std::string& reason)
{
	if (b.size() < 18)
		return fail(reason, "no targa header");
	const uint8_t idLength = b[0];
	const uint8_t colourMapType = b[1];
	const uint8_t imageType = b[2];
	const uint16_t mapLength = le16(b, 5);
	const uint8_t mapEntryBits = b[7];
	const uint16_t width = le16(b, 12);
	const uint16_t height = le16(b, 14);
	const uint8_t depth = b[16];
	if (!checkSize(width, height, reason))
		return false;
	if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 10)
		return fail(reason, "unsupported targa type");
	if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
		return fail(reason, "unsupported bits per pixel");
	if (colourMapType > 1)
		return fail(reason, "unsupported colour map");
	// Finds where the pixels start: behind the 18-byte header, the id text and the colour map. An
	// id of 4 bytes and 256 entries of 24 bits give 18 + 4 + 768 = 790.
	size_t at = 18u + idLength;
	if (colourMapType == 1) {
		if (mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
			return fail(reason, "unsupported colour map");
		at += static_cast<size_t>(mapLength) * (mapEntryBits / 8);
	}
	// An 8-bit index can name 256 entries, so a shorter map would be read past its end.
	if (depth == 8 && imageType == 1 && (colourMapType != 1 || mapLength < 256))
		return fail(reason, "colour map too short");
	if (at > b.size())
		return fail(reason, "pixel data outside the file");
	if (imageType != 10)
		return true;
	// every packet must end inside the picture: the decoder writes whole packets
	const uint64_t total = static_cast<uint64_t>(width) * height;
	const size_t pixelBytes = depth / 8;
	uint64_t done = 0;
	while (done < total) {
		if (at >= b.size())
			return fail(reason, "run-length data ends early");
		const uint8_t packet = b[at++];
		// The low seven bits hold the count less one. 0x83 stands for 4 pixels from one stored
		// value, as its top bit is set; 0x03 stands for 4 pixels stored one by one.
		const uint64_t count = (packet & 0x7f) + 1u;
		if (done + count > total)
			return fail(reason, "run passes the picture");
		at += (packet & 0x80) ? pixelBytes : pixelBytes * count;
		done += count;
	}
	return true;
}

bool checkPcx(const Bytes& b, std::string& reason)
{
	if (b.size() < 128 || b[0] != 0x0a || b[2] != 1)
		return fail(reason, "no pcx header");
	const uint8_t bits = b[3];
	const uint16_t xMin = le16(b, 4), yMin = le16(b, 6), xMax = le16(b, 8), yMax = le16(b, 10);
	const uint8_t planes = b[65];
	const uint16_t bytesPerLine = le16(b, 66);
	if (xMax < xMin || yMax < yMin)
		return fail(reason, "image size out of range");
	// Both corners belong to the picture, so 0 to 319 is 320 pixels. The test above keeps the
	// difference from going negative.
	const uint32_t width = xMax - xMin + 1u;
	const uint32_t height = yMax - yMin + 1u;
	if (!checkSize(width, height, reason))
		return false;
	if (bits != 8 || (planes != 1 && planes != 3))
		return fail(reason, "unsupported pcx layout");
	// At 8 bits a pixel takes one byte in each plane, so the line length of a plane compares
	// directly with the width.
	if (bytesPerLine < width)
		return fail(reason, "lines shorter than the picture");
	size_t end = b.size();
	if (planes == 1) {
		// the 256-colour palette closes the file
		if (b.size() < 128 + 769 || b[b.size() - 769] != 0x0c)
			return fail(reason, "palette missing");
		// The palette is a marker byte and 256 entries of 3 bytes, 769 in all. Moving the end
		// keeps the walk below from taking palette bytes for runs.
		end = b.size() - 769;
	}
	const uint64_t total = static_cast<uint64_t>(bytesPerLine) * height * planes;
	uint64_t done = 0;
	size_t at = 128;
	while (done < total) {
		if (at >= end)
			return fail(reason, "run-length data ends early");
		uint8_t count = 1;
		// With both top bits set, the low six are a count for the next byte: 0xC5 repeats it 5
		// times. Other bytes stand for themselves. A count of 0 adds nothing to done, but at still
		// moves on, so the loop ends.
		if ((b[at] & 0xc0) == 0xc0) {
			count = b[at] & 0x3f;
			++at;
			if (at >= end)
				return fail(reason, "run-length data ends early");
		}
		++at;
		// Runs are counted against the whole picture, so one may cross from a line or plane into
		// the next but not pass the last byte.
		if (done + count > total)
			return fail(reason, "run passes the picture");
		done += count;
	}
	return true;
}

// libpng allocates a chunk's stated length before it reads the chunk: every
// chunk up to the end chunk must lie inside the file.
bool checkPng(const Bytes& b, std::string& reason)
{
	static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
	// 24 bytes hold the signature, the first chunk's length and type, and the two sides. That
	// chunk must be the header chunk, with its fixed length of 13.
	if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin()) || be32(b, 8) != 13 || b[12] != 'I' ||
		b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
		return fail(reason, "no png header");
	if (!checkSize(be32(b, 16), be32(b, 20), reason))
		return false;
	// Starts again right after the signature, so the header chunk's own length is tested against
	// the file as well.
	size_t at = 8;
	while (at < b.size()) {
		if (b.size() - at < 12)
			return fail(reason, "png chunk outside the file");
		const uint32_t length = be32(b, at);
		// 12 bytes are the length, type and checksum around a chunk's data. Subtracting from what
		// is left, which was just found to be 12 or more, avoids a sum that a huge length could
		// wrap.
		if (length > b.size() - at - 12)
			return fail(reason, "png chunk outside the file");
		if (b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D')
			break;
		at += 12 + static_cast<size_t>(length);
	}
	return true;
}

// Irrlicht's JPEG source skips segments without looking at what is left and
// never supplies an end marker of its own: every segment must lie inside the
// file and the file must reach its end marker.
bool checkJpg(const Bytes& b, std::string& reason)
{
	if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8)
		return fail(reason, "no jpeg header");
	bool frame = false;
	size_t at = 2;
	while (true) {
		if (at + 2 > b.size())
			return fail(reason, "jpeg data ends early");
		if (b[at] != 0xff)
			return fail(reason, "broken jpeg segment");
		const uint8_t marker = b[at + 1];
		// Extra 0xff bytes may pad the space before a marker; moving one byte makes the second
		// 0xff the possible start.
		if (marker == 0xff) {
			++at;
			continue;
		}
		if (marker == 0xd9)
			break;
		// These markers stand alone, with no length after them.
		if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
			at += 2;
			continue;
		}
		if (at + 4 > b.size())
			return fail(reason, "jpeg data ends early");
		const uint16_t length = be16(b, at + 2);
		// The length includes its own two bytes, so less than 2 is impossible and at + 2 + length
		// is where the segment ends.
		if (length < 2 || at + 2 + length > b.size())
			return fail(reason, "jpeg segment passes the end of the file");
		// 0xc4, 0xc8 and 0xcc lie within the range of frame markers but do not start a frame.
		const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
		if (isFrame) {
			// The component count at at + 9 is the last byte read, and a length of 8 ends the
			// segment right behind it.
			if (length < 8)
				return fail(reason, "broken jpeg frame");
			const uint16_t height = be16(b, at + 5);
			const uint16_t width = be16(b, at + 7);
			const uint8_t components = b[at + 9];
			if (components != 1 && components != 3 && components != 4)
				return fail(reason, "unsupported jpeg components");
			if (!checkSize(width, height, reason))
				return false;
			frame = true;
		}
		at += 2u + length;
		if (marker == 0xda) {
			// entropy-coded data up to the next marker
			while (at + 1 < b.size() &&
				!(b[at] == 0xff && b[at + 1] != 0 && b[at + 1] != 0xff && (b[at + 1] < 0xd0 || b[at + 1] > 0xd7)))
				++at;
			if (at + 1 >= b.size())
				return fail(reason, "jpeg data ends early");
		}
	}
	// Reached only through the end marker; a file with no frame before it has shown no size and is
	// refused.
	return frame || fail(reason, "no jpeg frame");
}

// Netpbm header: magic, width, height and the largest value.
bool checkPpm(irr::io::IReadFile* file, std::string& reason)
{
	// Only the first 512 bytes are looked at, so a header whose comments push a number beyond them
	// is refused.
	Bytes b(512);
	if (!file->seek(0))
		return fail(reason, "file cannot be read");
	const irr::s32 got = file->read(b.data(), static_cast<irr::u32>(b.size()));
	if (got < 3 || b[0] != 'P' || b[1] < '1' || b[1] > '6')
		return fail(reason, "no netpbm header");
	b.resize(static_cast<size_t>(got));
	// Irrlicht's bitmap conversion reads past the rows it allocated
	if (b[1] == '1' || b[1] == '4')
		return fail(reason, "unsupported netpbm bitmap");
	size_t at = 2;
	uint64_t values[3] = {0, 0, 0};
	for (int i = 0; i < 3; ++i) {
		// A comment is skipped up to its newline, which the next round takes as white space.
		// Several comments in a row are therefore accepted.
		while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
			if (b[at] == '#')
				while (at < b.size() && b[at] != '\n')
					++at;
			else
				++at;
		}
		if (at >= b.size() || !std::isdigit(b[at]))
			return fail(reason, "broken netpbm header");
		// Stopping at 2^32 keeps the 64-bit value from overflowing on a long row of digits; a
		// value that large then fails the depth or size test.
		while (at < b.size() && std::isdigit(b[at]) && values[i] < (1ull << 32))
			values[i] = values[i] * 10 + (b[at++] - '0');
	}
	if (values[2] == 0 || values[2] > 255)
		return fail(reason, "unsupported netpbm depth");
	return checkSize(values[0], values[1], reason);
}

bool checkWal(irr::io::IReadFile* file, std::string& reason)
{
	// Covers the sides at 32 and 36 and the four level offsets from 40 to 55.
	Bytes b(56);
	if (!file->seek(0) || file->read(b.data(), 56) != 56)
		return fail(reason, "no wal header");
	const uint32_t width = le32(b, 32);
	const uint32_t height = le32(b, 36);
	if (!checkSize(width, height, reason))
		return false;
	const uint64_t size = static_cast<uint64_t>(file->getSize());
	for (int level = 0; level < 4; ++level) {
		// Each level halves both sides: 64 x 32 takes 2048, 512, 128 and 32 bytes. A side that
		// shrinks to 0 leaves only the offset to test. The sum below is 64 bits wide, so an offset
		// near 2^32 does not wrap.
		const uint64_t bytes = static_cast<uint64_t>(width >> level) * (height >> level);
		if (le32(b, 40 + 4 * level) + bytes > size)
			return fail(reason, "pixel data outside the file");
	}
	return true;
}

} // namespace

SImageCorrection findImageCorrection(EImageKind kind, irr::io::IReadFile* file)
{
	SImageCorrection correction;
	if (!file || !file->seek(0))
		return correction;
	Bytes b(2);
	// 3 and 6 are the colour variants; grey files and other formats keep the default of no swap.
	if (kind == EIK_PPM && file->read(b.data(), 2) == 2)
		correction.SwapRedAndBlue = b[0] == 'P' && (b[1] == '3' || b[1] == '6');
	return correction;
}

bool isImageSizeAllowed(uint64_t width, uint64_t height)
{
	// The sides are tested before the product, so it cannot overflow. 16384 x 4096 is exactly the
	// pixel limit and passes; 16384 x 16384 has allowed sides but too many pixels.
	return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
		width * height <= MaxImagePixels;
}

bool checkImageFile(EImageKind kind, irr::io::IReadFile* file, std::string& reason)
{
	if (!file)
		return fail(reason, "no file");
	Bytes bytes;
	switch (kind) {
	case EIK_PNG:
		// When readAll fails the format check is not run, so the reason from reading stays.
		return readAll(file, bytes, reason) && checkPng(bytes, reason);
	case EIK_PPM:
		return checkPpm(file, reason);
	case EIK_WAL:
		return checkWal(file, reason);
	case EIK_BMP:
		return readAll(file, bytes, reason) && checkBmp(bytes, reason);
	case EIK_JPG:
		return readAll(file, bytes, reason) && checkJpg(bytes, reason);
	case EIK_TGA:
		return readAll(file, bytes, reason) && checkTga(bytes, reason);
	case EIK_PCX:
		return readAll(file, bytes, reason) && checkPcx(bytes, reason);
	}
	return fail(reason, "unknown format");
}

} // namespace korvix
