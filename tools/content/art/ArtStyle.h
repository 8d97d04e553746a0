#pragma once

#include "common/Palette.h"

#include <cairo.h>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace contenttools {

// The palette, the proportions and the label faces (DejaVu through cairo's
// FreeType face), shared by every picture so that they belong together.
class ArtStyle
{
public:
	ArtStyle(const Palette& palette, const std::string& faceFolder);
	~ArtStyle();
	ArtStyle(const ArtStyle&) = delete;
	ArtStyle& operator=(const ArtStyle&) = delete;

	const Palette& palette() const { return Colours; }
	double measure(const std::string& name) const { return Colours.measure(name); }

	// Sets the source colour.
	static void use(cairo_t* cr, const SColour& colour);
	// A rounded rectangle path.
	static void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius);
	// Fills the current path with a soft shadow below it, then the fill, then the
	// outline inside the path's edge. The path is consumed.
	void fillWithShadowAndOutline(cairo_t* cr, const SColour& fill, const SColour& outline, bool shadow) const;
	// A label centred on (x, cy), or starting at x when not centred: dark text
	// on light fills; white with a 1-pixel shadow on dark ones.
	void label(cairo_t* cr, const std::string& utf8, double x, double cy, double size, bool bold,
		const SColour& background, bool centred = true) const;
	// Whether text on the colour is dark.
	static bool isLight(const SColour& colour);

private:
	cairo_font_face_t* face(bool bold) const;

	const Palette& Colours;
	FT_Library Library = nullptr;
	FT_Face Regular = nullptr, Bold = nullptr;
	cairo_font_face_t* RegularFace = nullptr;
	cairo_font_face_t* BoldFace = nullptr;
};

} // namespace contenttools
