/*
 * Owns the label fonts and gives the drawing code its shared steps: setting a colour, building a
 * rounded box, filling a path with shadow and outline, and writing a label. The constructor checks
 * the palette and opens the fonts, so a finished object is ready to draw with. The drawing methods
 * work on the caller's cairo context and read sizes and colours from the palette, which is held by
 * reference and must outlive this object.
 */
#include "art/ArtStyle.h"

#include <cairo-ft.h>
#include <cmath>
#include <stdexcept>

namespace contenttools {

ArtStyle::ArtStyle(const Palette& palette, const std::string& faceFolder) : Colours(palette)
{
	// the colours of texts and figures, needed before anything is drawn
	for (const char* name : {"text_dark", "text_light", "text_shadow", "skin", "wood", "sky", "foam", "sea", "sand",
			 "grass", "coral", "sun"}) {
		// "shadow" is not in this list because fillWithShadowAndOutline falls back to a faint
		// black without it.
		if (!palette.hasColour(name))
			throw std::runtime_error(std::string("the palette has no colour \"") + name + "\", which the art tool draws with");
	}
	const std::string regular = faceFolder + "/DejaVuSans.ttf", bold = faceFolder + "/DejaVuSans-Bold.ttf";
	if (FT_Init_FreeType(&Library) != 0)
		throw std::runtime_error("FreeType does not start");
	if (FT_New_Face(Library, regular.c_str(), 0, &Regular) != 0 || FT_New_Face(Library, bold.c_str(), 0, &Bold) != 0) {
		// the destructor does not run for a constructor that throws
		if (Regular)
			FT_Done_Face(Regular);
		FT_Done_FreeType(Library);
		throw std::runtime_error("cannot open the DejaVu faces in " + faceFolder);
	}
	RegularFace = cairo_ft_font_face_create_for_ft_face(Regular, 0);
	BoldFace = cairo_ft_font_face_create_for_ft_face(Bold, 0);
}

ArtStyle::~ArtStyle()
{
	// The cairo faces were made on the FreeType faces, so they go first, then the faces, and the
	// library last.
	if (RegularFace)
		cairo_font_face_destroy(RegularFace);
	if (BoldFace)
		cairo_font_face_destroy(BoldFace);
	if (Regular)
		FT_Done_Face(Regular);
	if (Bold)
		FT_Done_Face(Bold);
	if (Library)
		FT_Done_FreeType(Library);
}

void ArtStyle::use(cairo_t* cr, const SColour& colour)
{
	cairo_set_source_rgba(cr, colour.Red, colour.Green, colour.Blue, colour.Alpha);
}

void ArtStyle::roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius)
{
	// A radius above half the shorter side would make the corners overlap: a 10 by 4 box asked for
	// 5 gets 2.
	radius = std::min(radius, std::min(w, h) / 2);
	cairo_new_sub_path(cr);
	// cairo_arc joins the current point to the arc's start, which draws the straight sides between
	// the corners.
	cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
	cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
	cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
	cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
	cairo_close_path(cr);
}

void ArtStyle::fillWithShadowAndOutline(cairo_t* cr, const SColour& fill, const SColour& outline, bool shadow) const
{
	cairo_path_t* path = cairo_copy_path(cr);
	cairo_new_path(cr);
	if (shadow) {
		// a soft edge: the shadow drawn three times, each wider and fainter
		const double down = measure("shadow");
		const SColour dark = palette().hasColour("shadow") ? palette().colour("shadow", DescriptionLine())
		                                                   : SColour{0, 0, 0, 0.22};
		for (int pass = 0; pass < 3; ++pass) {
			cairo_save(cr);
			cairo_translate(cr, 0, down);
			cairo_append_path(cr, path);
			cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
			use(cr, {dark.Red, dark.Green, dark.Blue, dark.Alpha / 3});
			// The passes are 1, 2 and 3 units wide and reach 0.5, 1 and 1.5 units out, so the edge
			// fades where fewer of them overlap.
			cairo_set_line_width(cr, 1.0 + pass);
			cairo_fill_preserve(cr);
			cairo_stroke(cr);
			cairo_restore(cr);
		}
	}
	// The shadow's stroke used the path up, and without a shadow it was emptied above, so it is
	// put back here.
	cairo_append_path(cr, path);
	use(cr, fill);
	cairo_fill_preserve(cr);
	// the outline lies inside the edge: clip to the shape and stroke twice the width
	cairo_save(cr);
	cairo_clip_preserve(cr);
	use(cr, outline);
	cairo_set_line_width(cr, 2 * measure("outline"));
	cairo_stroke(cr);
	cairo_restore(cr);
	cairo_new_path(cr);
	cairo_path_destroy(path);
}

bool ArtStyle::isLight(const SColour& colour)
{
	// Weighted brightness: yellow (1, 1, 0) gives 0.886 and is light, pure green gives 0.587 and
	// counts as dark.
	return 0.299 * colour.Red + 0.587 * colour.Green + 0.114 * colour.Blue > 0.6;
}

cairo_font_face_t* ArtStyle::face(bool bold) const { return bold ? BoldFace : RegularFace; }

void ArtStyle::label(cairo_t* cr, const std::string& utf8, double anchor, double cy, double size, bool bold,
	const SColour& background, bool centred) const
{
	if (utf8.empty())
		return;
	cairo_save(cr);
	cairo_set_font_face(cr, face(bold));
	cairo_set_font_size(cr, size);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
	cairo_set_font_options(cr, options);
	cairo_font_options_destroy(options);
	cairo_text_extents_t extents;
	cairo_text_extents(cr, utf8.c_str(), &extents);
	cairo_font_extents_t font;
	cairo_font_extents(cr, &font);
	// centred on the advance and on the cap height, on whole pixels
	const double x = std::round(centred ? anchor - extents.x_advance / 2 : anchor);
	// y is the baseline: with cy 50, ascent 15, descent 4 and size 16 it is 50 + 5.5 - 0.8 = 54.7,
	// rounded to 55.
	const double y = std::round(cy + (font.ascent - font.descent) / 2 - size * 0.05);
	const DescriptionLine none;
	if (isLight(background)) {
		use(cr, palette().colour("text_dark", none));
	} else {
		cairo_move_to(cr, x, y + 1);
		use(cr, palette().colour("text_shadow", none));
		cairo_show_text(cr, utf8.c_str());
		use(cr, palette().colour("text_light", none));
	}
	cairo_move_to(cr, x, y);
	cairo_show_text(cr, utf8.c_str());
	cairo_restore(cr);
}

} // namespace contenttools
