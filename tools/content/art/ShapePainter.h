#pragma once

#include "art/ArtStyle.h"

#include <string>
#include <vector>

namespace contenttools {

// Simple flat figures (a star, a tree, a walker, ...) drawn into a box with a
// fill from the palette, an outline and a soft shadow.
class ShapePainter
{
public:
	explicit ShapePainter(const ArtStyle& style) : Style(style) {}

	static const std::vector<std::string>& shapeNames();
	static bool isShape(const std::string& name);

	// phase in [0, 1) animates the figures that move (walker, spinner, pulse).
	void draw(cairo_t* cr, const std::string& shape, double x, double y, double w, double h, const SColour& fill,
		const SColour& outline, double phase) const;

private:
	void outlined(cairo_t* cr, const SColour& fill, const SColour& outline) const;
	void star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn) const;
	void walker(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, double phase) const;
	void car(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, bool front) const;
	// phase: the heading, a full turn counter-clockwise on the screen from the right
	void bicycle(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, double phase) const;

	const ArtStyle& Style;
};

} // namespace contenttools
