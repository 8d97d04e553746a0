#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>

namespace contenttools {

// An ARGB picture (cairo's premultiplied 32-bit format) that owns its surface.
class Picture
{
public:
	Picture() = default;
	Picture(int width, int height);
	~Picture();
	Picture(Picture&& other) noexcept;
	Picture& operator=(Picture&& other) noexcept;
	Picture(const Picture&) = delete;
	Picture& operator=(const Picture&) = delete;

	// An empty picture when the file cannot be read as PNG.
	static Picture load(const std::string& path);
	// Writes the PNG, making its folder; false when that fails.
	bool save(const std::string& path) const;

	bool empty() const { return !Surface; }
	int width() const;
	int height() const;
	cairo_surface_t* surface() const { return Surface; }

	// Premultiplied pixel as cairo keeps it (0xAARRGGBB); flush before and
	// mark dirty after writing through these.
	uint32_t pixel(int x, int y) const;
	void setPixel(int x, int y, uint32_t value);
	uint8_t alpha(int x, int y) const { return static_cast<uint8_t>(pixel(x, y) >> 24); }
	void flush() const;
	void markDirty() const;

private:
	cairo_surface_t* Surface = nullptr;
};

// Makes the folders of a file's path; false when that fails.
bool makeParentFolders(const std::string& file);

} // namespace contenttools
