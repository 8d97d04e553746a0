/*
 * Wraps a cairo image surface as a movable picture that can be loaded from PNG, changed pixel by
 * pixel and saved. A null Surface is the empty state: it stands for a failed creation or load and
 * for a picture that was moved from. Whoever holds the surface last destroys it.
 */
#include "common/Picture.h"

#include <filesystem>
#include <utility>

namespace contenttools {

Picture::Picture(int width, int height) : Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
{
	// Cairo reports failure through an error surface, not a null pointer, so it is released here
	// and replaced by null, which empty() tests.
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(Surface);
		Surface = nullptr;
	}
}

Picture::~Picture()
{
	if (Surface)
		cairo_surface_destroy(Surface);
}

// The source is left empty, so its destructor does not release the surface a second time.
Picture::Picture(Picture&& other) noexcept : Surface(std::exchange(other.Surface, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept
{
	// Without this test a self-assignment would destroy the surface and then keep the pointer to
	// it.
	if (this != &other) {
		if (Surface)
			cairo_surface_destroy(Surface);
		Surface = std::exchange(other.Surface, nullptr);
	}
	return *this;
}

Picture Picture::load(const std::string& path)
{
	Picture picture;
	cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
	if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(loaded);
		return picture;
	}
	// PNGs without alpha come as RGB24: copy into ARGB so every picture has one layout
	picture = Picture(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
	if (!picture.empty()) {
		cairo_t* cr = cairo_create(picture.Surface);
		cairo_set_source_surface(cr, loaded, 0, 0);
		// SOURCE replaces the target pixels, alpha included, instead of blending over them.
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_paint(cr);
		cairo_destroy(cr);
	}
	cairo_surface_destroy(loaded);
	return picture;
}

bool Picture::save(const std::string& path) const
{
	if (!Surface || !makeParentFolders(path))
		return false;
	// Completes pending drawing so that the PNG holds the final pixels.
	cairo_surface_flush(Surface);
	return cairo_surface_write_to_png(Surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

int Picture::width() const { return Surface ? cairo_image_surface_get_width(Surface) : 0; }
int Picture::height() const { return Surface ? cairo_image_surface_get_height(Surface) : 0; }

// The picture must not be empty and x and y must lie inside it; nothing is checked here. Rows are
// found through the stride, which counts bytes and may exceed width * 4.
uint32_t Picture::pixel(int x, int y) const
{
	const unsigned char* row = cairo_image_surface_get_data(Surface) + y * cairo_image_surface_get_stride(Surface);
	return reinterpret_cast<const uint32_t*>(row)[x];
}

void Picture::setPixel(int x, int y, uint32_t value)
{
	unsigned char* row = cairo_image_surface_get_data(Surface) + y * cairo_image_surface_get_stride(Surface);
	reinterpret_cast<uint32_t*>(row)[x] = value;
}

void Picture::flush() const
{
	if (Surface)
		cairo_surface_flush(Surface);
}

// Tells cairo that pixels were changed behind its back, so it drops what it may have cached.
void Picture::markDirty() const
{
	if (Surface)
		cairo_surface_mark_dirty(Surface);
}

// A bare file name has no parent to make and counts as success. Folders that already exist are no
// error either.
bool makeParentFolders(const std::string& file)
{
	const std::filesystem::path parent = std::filesystem::path(file).parent_path();
	if (parent.empty())
		return true;
	std::error_code error;
	std::filesystem::create_directories(parent, error);
	return !error;
}

} // namespace contenttools
