#pragma once

#include "art/ArtItem.h"
#include "art/ArtStyle.h"
#include "art/ShapePainter.h"
#include "common/Picture.h"

namespace contenttools {

// Draws one picture of an art item (a visual state of a button, a frame of
// a series, ...) in the shared style.
class ArtPainter
{
public:
	explicit ArtPainter(const ArtStyle& style) : Style(style), Shapes(style) {}

	Picture paint(const SArtItem& item, int variant) const;

private:
	void panel(cairo_t* cr, const SArtItem& item) const;
	void button(cairo_t* cr, const SArtItem& item, int state) const;
	void checkbox(cairo_t* cr, const SArtItem& item, bool on) const;
	void bar(cairo_t* cr, const SArtItem& item, bool inset) const;
	void knob(cairo_t* cr, const SArtItem& item) const;
	void icon(cairo_t* cr, const SArtItem& item) const;
	void particle(cairo_t* cr, const SArtItem& item) const;
	void background(cairo_t* cr, const SArtItem& item) const;
	void building(cairo_t* cr, const SArtItem& item) const;
	void map(cairo_t* cr, const SArtItem& item) const;
	void resortGround(cairo_t* cr, const SArtItem& item) const;
	void logo(cairo_t* cr, const SArtItem& item) const;
	void waves(cairo_t* cr, double top, double width, double height) const;

	SColour colour(const std::string& name, const SArtItem& item) const;

	const ArtStyle& Style;
	ShapePainter Shapes;
};

} // namespace contenttools
