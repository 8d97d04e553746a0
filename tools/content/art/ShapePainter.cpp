/*
 * Draws a named figure into a box by building cairo paths from fractions of the box, so the
 * figures scale with it. draw() takes room for the shadow off the height, works out a centre and
 * radius, and picks the branch for the name; the longer figures have their own methods. Most parts
 * end in outlined(), which hands the path to the shared style for shadow, fill and outline. Parts
 * are painted back to front, so the order of the calls decides what hides what. Nothing is kept
 * between calls: the phase alone sets the pose of a moving figure.
 */
#include "art/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace contenttools {

namespace {

// Stands in for a description line in the palette lookups here. The colour names they use are
// among those the ArtStyle constructor has already checked.
const DescriptionLine NoLine;

} // namespace

// These names must match the comparisons in draw(). A name added here without a branch there
// passes isShape() and then draws nothing.
const std::vector<std::string>& ShapePainter::shapeNames()
{
	static const std::vector<std::string> names = {"star", "circle", "coin", "heart", "check", "cross", "plus",
		"arrow", "tree", "ball", "sun", "cloud", "umbrella", "flag", "walker", "spinner", "pulse", "shell", "pointer",
		"dialface", "dialhand", "car", "bus", "bird", "rocket", "carfront", "carback", "bicycle", "helicopter"};
	return names;
}

bool ShapePainter::isShape(const std::string& name)
{
	const auto& names = shapeNames();
	return std::find(names.begin(), names.end(), name) != names.end();
}

void ShapePainter::outlined(cairo_t* cr, const SColour& fill, const SColour& outline) const
{
	Style.fillWithShadowAndOutline(cr, fill, outline, true);
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is an
// outer one pointing straight up, as y grows downwards; turn is in radians.
void ShapePainter::star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn) const
{
	cairo_new_sub_path(cr);
	for (int i = 0; i < 10; ++i) {
		const double angle = -M_PI / 2 + i * M_PI / 5 + turn;
		const double radius = i % 2 ? inner : outer;
		cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
	}
	cairo_close_path(cr);
}

void ShapePainter::walker(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, double phase) const
{
	const Palette& palette = Style.palette();
	const SColour skin = palette.colour("skin", NoLine), dark = palette.colour("text_dark", NoLine);
	// One walking cycle per phase from 0 to 1: the legs are together at 0, widest apart at 0.25,
	// together at 0.5 and apart again at 0.75.
	const double swing = std::sin(phase * 2 * M_PI);
	// Sizes are tenths of the height, so the width of the box moves the figure's middle but does
	// not stretch it.
	const double cx = x + w / 2, unit = h / 10;
	const double hip = y + unit * 6.2, foot = y + h - unit * 0.6;
	// The body rises by a quarter unit when the legs are together and sinks when they are apart,
	// twice in a cycle.
	const double bob = std::fabs(std::cos(phase * 2 * M_PI)) * unit * 0.25;
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	// legs and arms swing against each other
	cairo_set_line_width(cr, unit * 1.1);
	ArtStyle::use(cr, dark);
	for (int side = -1; side <= 1; side += 2) {
		cairo_move_to(cr, cx, hip - bob);
		// The foot has no bob, so the feet stay on one level while the hip above them moves.
		cairo_line_to(cr, cx + side * swing * unit * 1.8, foot);
		cairo_stroke(cr);
	}
	ArtStyle::use(cr, skin);
	cairo_set_line_width(cr, unit * 0.8);
	for (int side = -1; side <= 1; side += 2) {
		cairo_move_to(cr, cx, y + unit * 3.6 - bob);
		// The minus sign sends the arm of a side the opposite way to the leg of that side.
		cairo_line_to(cr, cx - side * swing * unit * 1.6, y + unit * 6.0 - bob);
		cairo_stroke(cr);
	}
	// The body spans 3 to 6.6 units from the top and so covers the shoulders at 3.6 and the hips
	// at 6.2, where the limbs start. It has to be drawn after them.
	ArtStyle::roundedRectangle(cr, cx - unit * 1.3, y + unit * 3 - bob, unit * 2.6, unit * 3.6, unit * 0.9);
	Style.fillWithShadowAndOutline(cr, fill, fill.shade(0.78), false);
	cairo_arc(cr, cx, y + unit * 1.7 - bob, unit * 1.25, 0, 2 * M_PI);
	Style.fillWithShadowAndOutline(cr, skin, skin.shade(0.78), false);
}

// Front and back view share one drawing: front changes the window from foam to sky and the lamps
// from coral to sun.
void ShapePainter::car(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, bool front) const
{
	const Palette& palette = Style.palette();
	const SColour dark = palette.colour("text_dark", NoLine);
	// the roof and its window, then the body with two lamps and the wheels below
	ArtStyle::roundedRectangle(cr, x + w * 0.2, y + h * 0.08, w * 0.6, h * 0.45, h * 0.12);
	Style.fillWithShadowAndOutline(cr, fill.shade(0.85), fill.shade(0.6), false);
	ArtStyle::roundedRectangle(cr, x + w * 0.27, y + h * 0.15, w * 0.46, h * 0.28, h * 0.06);
	ArtStyle::use(cr, palette.colour(front ? "sky" : "foam", NoLine));
	cairo_fill(cr);
	// The wheels reach from 0.78 to 0.98 of the height and the body, drawn later, ends at 0.83, so
	// their lower part shows below it.
	for (int side = 0; side < 2; ++side) {
		cairo_rectangle(cr, x + w * (side ? 0.74 : 0.08), y + h * 0.78, w * 0.18, h * 0.2);
		ArtStyle::use(cr, dark);
		cairo_fill(cr);
	}
	ArtStyle::roundedRectangle(cr, x + w * 0.04, y + h * 0.45, w * 0.92, h * 0.38, h * 0.1);
	Style.fillWithShadowAndOutline(cr, fill, fill.shade(0.7), false);
	for (int side = 0; side < 2; ++side) {
		cairo_arc(cr, x + w * (side ? 0.84 : 0.16), y + h * 0.62, h * 0.08, 0, 2 * M_PI);
		ArtStyle::use(cr, palette.colour(front ? "sun" : "coral", NoLine));
		cairo_fill(cr);
	}
}

void ShapePainter::bicycle(cairo_t* cr, double x, double y, double w, double h, const SColour& fill, double phase) const
{
	const Palette& palette = Style.palette();
	const SColour dark = palette.colour("text_dark", NoLine), skin = palette.colour("skin", NoLine);
	// phase 0 heads right, growing counter-clockwise on the screen; seen slightly
	// from above, so the way across the picture is squashed
	const double angle = phase * 2 * M_PI;
	const double cx = x + w / 2, cy = y + h * 0.62;
	// dy is negated because y grows downwards: at phase 0.25 the bicycle heads up, with dx 0 and
	// dy -0.14 of the height. dx and dy lead from the middle to the front wheel, and their
	// opposites to the rear one.
	const double dx = std::cos(angle) * w * 0.3, dy = -std::sin(angle) * h * 0.14;
	const double wheel = h * 0.16, across = wheel * (0.35 + 0.65 * std::fabs(std::sin(angle)));
	// The lower limit keeps the tyres visible in small pictures: at a height of 20 the line would
	// be 1 wide and becomes 1.5.
	cairo_set_line_width(cr, std::max(1.5, h * 0.05));
	ArtStyle::use(cr, dark);
	for (int end = -1; end <= 1; end += 2) {
		cairo_save(cr);
		cairo_translate(cr, cx + end * dx, cy + end * dy);
		cairo_scale(cr, std::max(0.2, across / wheel), 1.0);
		cairo_arc(cr, 0, 0, wheel, 0, 2 * M_PI);
		// The scale is undone before the stroke. The path keeps its squashed shape, but the pen
		// stays round and the tyre has the same thickness all the way round.
		cairo_restore(cr);
		cairo_stroke(cr);
	}
	cairo_move_to(cr, cx - dx, cy - dy);
	cairo_line_to(cr, cx + dx, cy + dy);
	ArtStyle::use(cr, fill);
	cairo_set_line_width(cr, std::max(2.0, h * 0.07));
	cairo_stroke(cr);
	// the rider: a body over the frame and a head
	ArtStyle::roundedRectangle(cr, cx - w * 0.09, cy - h * 0.42, w * 0.18, h * 0.3, w * 0.06);
	Style.fillWithShadowAndOutline(cr, fill, fill.shade(0.75), false);
	// The head leans towards the heading: with a width of 100, dx is 30 at phase 0 and the head
	// sits 4.5 to the right; at phase 0.5 it sits 4.5 to the left.
	cairo_arc(cr, cx + dx * 0.15, cy - h * 0.5, h * 0.1, 0, 2 * M_PI);
	Style.fillWithShadowAndOutline(cr, skin, skin.shade(0.78), false);
}

void ShapePainter::draw(cairo_t* cr, const std::string& shape, double x, double y, double w, double h,
	const SColour& fill, const SColour& outline, double phase) const
{
	const double shadow = Style.measure("shadow");
	// room for the shadow below every figure
	h -= shadow;
	// With a 64 by 64 box and a shadow of 3, the height is now 61, cy is 30.5 below y and r is
	// 29.5. The 1 taken off keeps round figures clear of the box's edge.
	const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2 - 1;
	const Palette& palette = Style.palette();
	// Branches may change line width, caps, joins and colour freely, as the restore at the end
	// undoes it. The current path is not part of the saved state, so a branch has to use up its
	// own path.
	cairo_save(cr);
	if (shape == "star") {
		// The upper point reaches a full r but the lower ones only 0.81 r, so the star is moved
		// down a little to look centred.
		star(cr, cx, cy + r * 0.06, r, r * 0.45, 0);
		outlined(cr, fill, outline);
	} else if (shape == "spinner") {
		// A whole series turns the star by a fifth of a circle. As it has five equal points, phase
		// 1 would look like phase 0 and the series loops without a jump.
		star(cr, cx, cy, r, r * 0.45, phase * 2 * M_PI / 5);
		outlined(cr, fill, outline);
	} else if (shape == "circle" || shape == "pulse") {
		// The pulse grows from 0.6 of the radius at phase 0 to the full radius at 0.5 and back
		// again; a plain circle keeps its size.
		const double grow = shape == "pulse" ? 0.6 + 0.4 * std::sin(phase * M_PI) : 1.0;
		cairo_arc(cr, cx, cy, r * grow, 0, 2 * M_PI);
		outlined(cr, fill, outline);
	} else if (shape == "coin") {
		cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
		outlined(cr, fill, outline);
		cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * M_PI);
		ArtStyle::use(cr, outline);
		cairo_set_line_width(cr, std::max(1.5, r * 0.1));
		cairo_stroke(cr);
	} else if (shape == "heart") {
		// From the bottom point the first curve climbs the left side to the notch at 0.3 of the
		// height, and the second mirrors it down the right side.
		cairo_move_to(cr, cx, y + h - 2);
		cairo_curve_to(cr, x + 1, cy + r * 0.1, x + w * 0.1, y + 1, cx, y + h * 0.3);
		cairo_curve_to(cr, x + w * 0.9, y + 1, x + w - 1, cy + r * 0.1, cx, y + h - 2);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
	} else if (shape == "check" || shape == "cross" || shape == "plus") {
		// These three signs are thick round-ended lines rather than filled shapes, so the outline
		// colour plays no part in them.
		cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
		cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
		cairo_set_line_width(cr, r * 0.42);
		if (shape == "check") {
			cairo_move_to(cr, cx - r * 0.62, cy + r * 0.02);
			cairo_line_to(cr, cx - r * 0.15, cy + r * 0.5);
			cairo_line_to(cr, cx + r * 0.65, cy - r * 0.52);
		} else if (shape == "cross") {
			cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
			cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
			cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55);
			cairo_line_to(cr, cx - r * 0.55, cy + r * 0.55);
		} else {
			cairo_move_to(cr, cx, cy - r * 0.65);
			cairo_line_to(cr, cx, cy + r * 0.65);
			cairo_move_to(cr, cx - r * 0.65, cy);
			cairo_line_to(cr, cx + r * 0.65, cy);
		}
		cairo_stroke_preserve(cr);
		cairo_path_t* path = cairo_copy_path(cr);
		cairo_new_path(cr);
		cairo_translate(cr, 0, shadow);
		cairo_append_path(cr, path);
		ArtStyle::use(cr, {0, 0, 0, 0.18});
		cairo_stroke(cr);
		cairo_translate(cr, 0, -shadow);
		cairo_append_path(cr, path);
		ArtStyle::use(cr, fill);
		cairo_stroke(cr);
		cairo_path_destroy(path);
	} else if (shape == "arrow") {
		// The shaft is 0.32 of the height thick and runs to the middle, where the head widens to
		// 0.76 of the height and narrows to its tip at 0.92 of the width.
		cairo_move_to(cr, x + w * 0.1, cy - h * 0.16);
		cairo_line_to(cr, cx, cy - h * 0.16);
		cairo_line_to(cr, cx, y + h * 0.12);
		cairo_line_to(cr, x + w * 0.92, cy);
		cairo_line_to(cr, cx, y + h * 0.88);
		cairo_line_to(cr, cx, cy + h * 0.16);
		cairo_line_to(cr, x + w * 0.1, cy + h * 0.16);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
	} else if (shape == "pointer") {
		// a mouse pointer whose tip is the picture's corner
		cairo_move_to(cr, x + 2, y + 2);
		cairo_line_to(cr, x + 2, y + h * 0.86);
		cairo_line_to(cr, x + w * 0.3, y + h * 0.66);
		cairo_line_to(cr, x + w * 0.48, y + h - 1);
		cairo_line_to(cr, x + w * 0.62, y + h * 0.92);
		cairo_line_to(cr, x + w * 0.45, y + h * 0.6);
		cairo_line_to(cr, x + w * 0.74, y + h * 0.6);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
	} else if (shape == "tree") {
		const SColour trunk = palette.colour("wood", NoLine);
		// The trunk goes first so that the crown covers its top. In a square box the crown reaches
		// down to about 0.74 of the height and the trunk starts at 0.55.
		ArtStyle::roundedRectangle(cr, cx - w * 0.08, y + h * 0.55, w * 0.16, h * 0.45, 2);
		outlined(cr, trunk, trunk.shade(0.78));
		cairo_arc(cr, cx, y + h * 0.38, std::min(w * 0.42, h * 0.36), 0, 2 * M_PI);
		outlined(cr, fill, outline);
	} else if (shape == "ball") {
		cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
		outlined(cr, palette.colour("text_light", NoLine), outline);
		// three coloured segments on a white ball
		const SColour segments[3] = {fill, palette.colour("sea", NoLine), palette.colour("sun", NoLine)};
		for (int i = 0; i < 3; ++i) {
			cairo_move_to(cr, cx, cy);
			// The wedges are 60 degrees wide and start 120 degrees apart, which leaves white gaps
			// of the same size. The radius of r - 2 keeps them off the outline.
			cairo_arc(cr, cx, cy, r - 2, -M_PI / 2 + i * 2 * M_PI / 3, -M_PI / 2 + i * 2 * M_PI / 3 + M_PI / 3);
			cairo_close_path(cr);
			ArtStyle::use(cr, segments[i]);
			cairo_fill(cr);
		}
		// A small white disc hides the point where the three wedges meet.
		cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
		ArtStyle::use(cr, palette.colour("text_light", NoLine));
		cairo_fill(cr);
	} else if (shape == "sun") {
		cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
		cairo_set_line_width(cr, r * 0.12);
		ArtStyle::use(cr, outline);
		// Twelve rays, 30 degrees apart, run from 0.7 to 0.95 of the radius. The disc ends at
		// 0.58, so a gap remains even with the rays' round ends.
		for (int i = 0; i < 12; ++i) {
			const double angle = i * M_PI / 6;
			cairo_move_to(cr, cx + r * 0.7 * std::cos(angle), cy + r * 0.7 * std::sin(angle));
			cairo_line_to(cr, cx + r * 0.95 * std::cos(angle), cy + r * 0.95 * std::sin(angle));
		}
		cairo_stroke(cr);
		cairo_arc(cr, cx, cy, r * 0.58, 0, 2 * M_PI);
		outlined(cr, fill, outline);
	} else if (shape == "cloud") {
		// overlapping puffs: the outline goes round the whole, so it is drawn
		// first, wider, and the fill covers its inner half and the seams
		cairo_new_sub_path(cr);
		// Without a new sub-path before it, an arc would be joined to the previous puff by a
		// straight line.
		cairo_arc(cr, x + w * 0.3, cy + h * 0.1, h * 0.26, 0, 2 * M_PI);
		cairo_new_sub_path(cr);
		cairo_arc(cr, x + w * 0.52, cy - h * 0.08, h * 0.34, 0, 2 * M_PI);
		cairo_new_sub_path(cr);
		cairo_arc(cr, x + w * 0.72, cy + h * 0.1, h * 0.24, 0, 2 * M_PI);
		ArtStyle::roundedRectangle(cr, x + w * 0.12, cy + h * 0.05, w * 0.76, h * 0.3, h * 0.15);
		cairo_path_t* puffs = cairo_copy_path(cr);
		cairo_new_path(cr);
		cairo_save(cr);
		cairo_translate(cr, 0, shadow);
		cairo_append_path(cr, puffs);
		ArtStyle::use(cr, {0, 0, 0, 0.12});
		// The puffs are filled as one path, so the faint shadow is laid down once even where they
		// overlap.
		cairo_fill(cr);
		cairo_restore(cr);
		cairo_append_path(cr, puffs);
		ArtStyle::use(cr, outline);
		// The fill hides the inner half of this stroke, so the visible outline lies outside the
		// shape, unlike the one outlined() draws.
		cairo_set_line_width(cr, 2 * Style.measure("outline"));
		cairo_stroke_preserve(cr);
		ArtStyle::use(cr, fill);
		cairo_fill(cr);
		cairo_path_destroy(puffs);
	} else if (shape == "umbrella") {
		const SColour pole = palette.colour("wood", NoLine);
		// The pole starts at 0.3 of the height, behind the canopy drawn next, whose lower edge is
		// at 0.45.
		cairo_rectangle(cr, cx - 1.5, y + h * 0.3, 3, h * 0.7);
		ArtStyle::use(cr, pole);
		cairo_fill(cr);
		cairo_move_to(cr, x + 2, y + h * 0.45);
		cairo_curve_to(cr, x + 2, y + 1, x + w - 2, y + 1, x + w - 2, y + h * 0.45);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
		ArtStyle::use(cr, palette.colour("text_light", NoLine));
		for (int i = 1; i <= 2; ++i) {
			const double edge = x + 2 + (w - 4) * (i * 2 - 1) / 5.0;
			cairo_move_to(cr, edge, y + h * 0.45);
			cairo_curve_to(cr, edge, y + h * 0.3, cx + (edge - cx) * 0.3, y + h * 0.12, cx, y + h * 0.08);
			cairo_line_to(cr, cx + (edge - cx) * 0.5 + (w - 4) / 10, y + h * 0.45);
			cairo_close_path(cr);
			cairo_fill(cr);
		}
	} else if (shape == "flag") {
		const SColour pole = palette.colour("wood", NoLine);
		cairo_rectangle(cr, x + w * 0.15, y + 2, 3, h - 2);
		ArtStyle::use(cr, pole);
		cairo_fill(cr);
		cairo_move_to(cr, x + w * 0.15 + 3, y + 3);
		// The control points lie above and then below the line between the ends, which gives the
		// cloth its wave. The lower edge repeats it on the way back to the pole.
		cairo_curve_to(cr, x + w * 0.5, y + h * 0.05, x + w * 0.6, y + h * 0.25, x + w - 2, y + h * 0.12);
		cairo_line_to(cr, x + w - 2, y + h * 0.5);
		cairo_curve_to(cr, x + w * 0.6, y + h * 0.62, x + w * 0.5, y + h * 0.42, x + w * 0.15 + 3, y + h * 0.45);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
	} else if (shape == "shell") {
		cairo_move_to(cr, cx, y + h - 2);
		cairo_curve_to(cr, x + 1, y + h * 0.7, x + 1, y + 2, cx, y + 2);
		cairo_curve_to(cr, x + w - 1, y + 2, x + w - 1, y + h * 0.7, cx, y + h - 2);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
		ArtStyle::use(cr, outline);
		cairo_set_line_width(cr, 1.5);
		// Five ribs fan out from the bottom. The middle one ends at 0.2 of the height and the
		// outer two at 0.36, 0.32 of the width to the side, following the rounded top.
		for (int i = -2; i <= 2; ++i) {
			cairo_move_to(cr, cx, y + h - 4);
			cairo_line_to(cr, cx + i * w * 0.16, y + h * 0.2 + std::abs(i) * h * 0.08);
		}
		cairo_stroke(cr);
	} else if (shape == "walker") {
		// The helpers for the walker, the front and back views of the car and the bicycle take no
		// outline: they shade one from the fill. They get the height already reduced by the
		// shadow, though they cast none.
		walker(cr, x, y, w, h, fill, phase);
	} else if (shape == "car") {
		// seen from above, heading right: the scenes turn it to each direction
		const SColour dark = palette.colour("text_dark", NoLine), glass = palette.colour("foam", NoLine);
		ArtStyle::use(cr, dark);
		for (int i = 0; i < 4; ++i) {
			// i below 2 is the rear pair and the rest the front pair; even i is the upper side and
			// odd i the lower. So i = 3 is the front wheel at the bottom.
			const double wx = x + (i < 2 ? w * 0.18 : w * 0.66), wy = i % 2 ? y + h - h * 0.2 : y + 1;
			ArtStyle::roundedRectangle(cr, wx, wy, w * 0.18, h * 0.18, 2);
			cairo_fill(cr);
		}
		// The body covers the height from 0.1 to 0.9, leaving just the outer edges of the wheels
		// in sight.
		ArtStyle::roundedRectangle(cr, x + 2, y + h * 0.1, w - 4, h * 0.8, h * 0.25);
		outlined(cr, fill, outline);
		ArtStyle::roundedRectangle(cr, x + w * 0.58, y + h * 0.22, w * 0.16, h * 0.56, 3);
		ArtStyle::use(cr, glass);
		cairo_fill(cr);
		ArtStyle::roundedRectangle(cr, x + w * 0.16, y + h * 0.26, w * 0.12, h * 0.48, 3);
		cairo_fill(cr);
	} else if (shape == "bus") {
		// seen from above, heading right, like the car: a long roof with a row of windows
		const SColour dark = palette.colour("text_dark", NoLine), glass = palette.colour("foam", NoLine);
		ArtStyle::use(cr, dark);
		for (int i = 0; i < 4; ++i) {
			const double wx = x + (i < 2 ? w * 0.12 : w * 0.74), wy = i % 2 ? y + h - h * 0.2 : y + 1;
			ArtStyle::roundedRectangle(cr, wx, wy, w * 0.14, h * 0.18, 2);
			cairo_fill(cr);
		}
		ArtStyle::roundedRectangle(cr, x + 2, y + h * 0.1, w - 4, h * 0.8, h * 0.15);
		outlined(cr, fill, outline);
		ArtStyle::use(cr, glass);
		ArtStyle::roundedRectangle(cr, x + w * 0.84, y + h * 0.2, w * 0.08, h * 0.6, 2);
		cairo_fill(cr);
		for (int i = 0; i < 5; ++i) {
			// The windows start at 0.10, 0.24, 0.38, 0.52 and 0.66 of the width. The last ends at
			// 0.76, short of the windscreen at 0.84.
			ArtStyle::roundedRectangle(cr, x + w * (0.1 + i * 0.14), y + h * 0.3, w * 0.1, h * 0.4, 2);
			cairo_fill(cr);
		}
	} else if (shape == "helicopter") {
		// seen from above, nose to the right: body, tail boom and a rotor turning over the series
		const SColour dark = palette.colour("text_dark", NoLine), glass = palette.colour("foam", NoLine);
		ArtStyle::use(cr, dark);
		// The boom runs in under the body, whose left end is at 0.32 of the width, so the two join
		// without a gap.
		cairo_rectangle(cr, x + 2, y + h * 0.46, w * 0.45, h * 0.08);
		cairo_fill(cr);
		cairo_rectangle(cr, x + 2, y + h * 0.3, w * 0.06, h * 0.4);
		cairo_fill(cr);
		cairo_save(cr);
		cairo_translate(cr, x + w * 0.62, y + h * 0.5);
		cairo_scale(cr, w * 0.3, h * 0.34);
		cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
		// The unit circle was stretched to an ellipse. The scale is undone before drawing so that
		// the outline and the shadow are not stretched with it.
		cairo_restore(cr);
		outlined(cr, fill, outline);
		ArtStyle::use(cr, glass);
		cairo_save(cr);
		cairo_translate(cr, x + w * 0.8, y + h * 0.5);
		cairo_scale(cr, w * 0.08, h * 0.2);
		cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
		cairo_restore(cr);
		cairo_fill(cr);
		ArtStyle::use(cr, dark);
		cairo_set_line_width(cr, std::max(2.0, h * 0.06));
		// The rotor makes half a turn over the series. Its two crossed blades look the same after
		// each quarter turn, so the series closes smoothly.
		const double turn = phase * M_PI, reach = std::min(w, h) * 0.48;
		for (int i = 0; i < 2; ++i) {
			const double a = turn + i * M_PI / 2;
			cairo_move_to(cr, x + w * 0.6 - std::cos(a) * reach, y + h * 0.5 - std::sin(a) * reach);
			cairo_line_to(cr, x + w * 0.6 + std::cos(a) * reach, y + h * 0.5 + std::sin(a) * reach);
		}
		cairo_stroke(cr);
	} else if (shape == "bird") {
		// a gull from below: the wings go from up to down over the series
		const double lift = std::cos(phase * 2 * M_PI) * h * 0.35;
		cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
		cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
		cairo_set_line_width(cr, std::max(2.0, h * 0.12));
		ArtStyle::use(cr, outline);
		cairo_move_to(cr, x + 2, cy - lift);
		cairo_curve_to(cr, x + w * 0.25, cy - lift * 0.6 - h * 0.1, x + w * 0.4, cy - h * 0.05, cx, cy);
		cairo_curve_to(cr, x + w * 0.6, cy - h * 0.05, x + w * 0.75, cy - lift * 0.6 - h * 0.1, x + w - 2, cy - lift);
		cairo_stroke(cr);
		cairo_arc(cr, cx, cy, std::max(2.0, h * 0.14), 0, 2 * M_PI);
		outlined(cr, fill, outline);
	} else if (shape == "rocket") {
		// pointing up, a flame below
		ArtStyle::use(cr, palette.colour("sun", NoLine));
		// The flame starts at 0.72 of the height and the hull, drawn over it, ends at 0.74, so no
		// gap shows between them.
		cairo_move_to(cr, cx - w * 0.18, y + h * 0.72);
		cairo_line_to(cr, cx, y + h - 1);
		cairo_line_to(cr, cx + w * 0.18, y + h * 0.72);
		cairo_close_path(cr);
		cairo_fill(cr);
		cairo_move_to(cr, cx, y + 1);
		cairo_curve_to(cr, cx + w * 0.3, y + h * 0.2, cx + w * 0.22, y + h * 0.5, cx + w * 0.2, y + h * 0.74);
		cairo_line_to(cr, cx - w * 0.2, y + h * 0.74);
		cairo_curve_to(cr, cx - w * 0.22, y + h * 0.5, cx - w * 0.3, y + h * 0.2, cx, y + 1);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
	} else if (shape == "carfront" || shape == "carback") {
		car(cr, x, y, w, h, fill, shape == "carfront");
	} else if (shape == "bicycle") {
		bicycle(cr, x, y, w, h, fill, phase);
	} else if (shape == "dialface") {
		// a rim in the fill around a light face with twelve ticks; the timer's
		// coloured sector draws over the face's inner part
		cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
		outlined(cr, fill, outline);
		// The face takes 0.8 of the radius and leaves a rim of 0.2 in the fill colour.
		cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
		ArtStyle::use(cr, palette.colour("foam", NoLine));
		cairo_fill(cr);
		const SColour tick = palette.colour("text_dark", NoLine);
		ArtStyle::use(cr, tick);
		cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
		for (int i = 0; i < 12; ++i) {
			const double angle = i * M_PI / 6;
			const bool quarter = i % 3 == 0;
			cairo_set_line_width(cr, quarter ? std::max(1.5, r * 0.09) : std::max(1.0, r * 0.05));
			// Sine for x and minus cosine for y put tick 0 at the top and go clockwise: i = 3 is
			// on the right. Ticks 0, 3, 6 and 9 are longer and thicker.
			cairo_move_to(cr, cx + r * (quarter ? 0.66 : 0.72) * std::sin(angle), cy - r * (quarter ? 0.66 : 0.72) * std::cos(angle));
			cairo_line_to(cr, cx + r * 0.8 * std::sin(angle), cy - r * 0.8 * std::cos(angle));
			// Stroked one by one because the line width differs, and cairo uses the width set at
			// the moment of the stroke.
			cairo_stroke(cr);
		}
	} else if (shape == "dialhand") {
		// pointing up from the centre, to be turned about it
		const double half = std::max(1.5, r * 0.08);
		// The pivot is (cx, cy), the same point as the dial face's centre in a box of the same
		// size. It lies half a shadow above the middle of the full box.
		cairo_move_to(cr, cx - half, cy);
		cairo_line_to(cr, cx - half * 0.4, cy - r * 0.74);
		cairo_line_to(cr, cx, cy - r * 0.8);
		cairo_line_to(cr, cx + half * 0.4, cy - r * 0.74);
		cairo_line_to(cr, cx + half, cy);
		cairo_close_path(cr);
		outlined(cr, fill, outline);
		// The hub is drawn last and covers the foot of the hand; its lower limit keeps it visible
		// on small dials.
		cairo_arc(cr, cx, cy, std::max(2.5, r * 0.16), 0, 2 * M_PI);
		outlined(cr, fill, outline);
	}
	cairo_restore(cr);
}

} // namespace contenttools
