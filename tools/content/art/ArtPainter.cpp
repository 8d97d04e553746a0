/*
 * Turns a checked art item and a variant number into a finished picture. paint makes the surface,
 * opens one cairo context on it and hands that to the drawing method for the item's kind. The
 * methods look colours up by name in the style's palette, lay down a path and then fill or stroke
 * it, working from back to front because later shapes cover earlier ones. They share the context's
 * state (path, source colour, line width, dash, clip), so a setting left behind reaches whatever
 * is drawn next. Sizes are mostly fractions of the picture, which lets one drawing serve different
 * dimensions.
 */
#include "art/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace contenttools {

// The item's line goes along with the name, so a failed lookup can be tied to the description line
// that asked for it.
SColour ArtPainter::colour(const std::string& name, const SArtItem& item) const
{
	return Style.palette().colour(name, item.Line);
}

// The variant must be one that artOutputs gives for this item; button uses it unchecked as an
// array index. A kind without a branch here comes back with nothing drawn on it, so a new entry in
// artKinds needs a branch too.
Picture ArtPainter::paint(const SArtItem& item, int variant) const
{
	Picture picture(item.Width, item.Height);
	if (picture.empty())
		item.Line.fail("cannot make a picture of that size");
	// a bad line throws from inside the drawing: the context goes with the scope
	const std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(picture.surface()), &cairo_destroy);
	// A borrowed handle: the unique_ptr keeps ownership, so the drawing methods must not destroy
	// it.
	cairo_t* cr = context.get();
	cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
	const std::string& kind = item.Kind;
	if (kind == "panel") {
		panel(cr, item);
	} else if (kind == "button") {
		button(cr, item, variant);
	} else if (kind == "checkbox") {
		checkbox(cr, item, variant == 1);
	} else if (kind == "track") {
		bar(cr, item, true);
	} else if (kind == "fill") {
		bar(cr, item, false);
	} else if (kind == "knob") {
		knob(cr, item);
	} else if (kind == "icon") {
		icon(cr, item);
	} else if (kind == "sprite" || kind == "series") {
		// The cast keeps the division from being a whole-number one. With 8 frames, variant 2 has
		// phase 0.25 and the last frame 0.875, so phase 1 is not reached.
		const double phase = kind == "series" ? double(variant) / item.Frames : 0.0;
		const SColour fill = colour(item.Fill, item);
		Shapes.draw(cr, item.Shape, 0, 0, item.Width, item.Height, fill, Style.palette().outline(item.Fill, item.Line),
			phase);
	} else if (kind == "particle") {
		particle(cr, item);
	} else if (kind == "background") {
		background(cr, item);
	} else if (kind == "building") {
		building(cr, item);
	} else if (kind == "map") {
		map(cr, item);
	} else if (kind == "logo") {
		logo(cr, item);
	}
	return picture;
}

void ArtPainter::panel(cairo_t* cr, const SArtItem& item) const
{
	// The body stops short of the bottom edge by the shadow's depth, and the label is centred on
	// the body rather than on the whole picture.
	const double shadow = Style.measure("shadow");
	ArtStyle::roundedRectangle(cr, 0, 0, item.Width, item.Height - shadow, Style.measure("panel_radius"));
	const SColour fill = colour(item.Fill, item);
	Style.fillWithShadowAndOutline(cr, fill, Style.palette().outline(item.Fill, item.Line), true);
	Style.label(cr, item.Label, item.Width / 2.0, (item.Height - shadow) / 2.0, item.LabelSize, item.Bold, fill);
}

void ArtPainter::button(cairo_t* cr, const SArtItem& item, int state) const
{
	static const char* const suffixes[] = {"", "_hover", "_pressed", "_disabled"};
	const std::string name = item.Fill + suffixes[state];
	SColour fill = colour(item.Fill, item);
	// A colour named for the state in the palette wins over the computed ones below: with fill
	// "coral", "coral_hover" is used if it exists. In the normal state the suffix is empty, so
	// this only looks up the same fill again.
	if (Style.palette().hasColour(name)) {
		fill = colour(name, item);
	} else if (state == 1) {
		// Lightens each channel and caps it at 1: 0.5 becomes 0.61, while 0.9 would pass 1 and is
		// held there.
		fill = {std::min(1.0, fill.Red * 1.12 + 0.05), std::min(1.0, fill.Green * 1.12 + 0.05),
			std::min(1.0, fill.Blue * 1.12 + 0.05), 1};
	} else if (state == 2) {
		fill = fill.shade(0.8);
	} else if (state == 3) {
		// Moves each channel two thirds of the way to the average, then lifts it a little. For (1,
		// 0.4, 0.1) the average is 0.5 and the result (0.7, 0.52, 0.43). The factors 0.9 and 0.1
		// add up to 1, so no cap is needed.
		const double grey = (fill.Red + fill.Green + fill.Blue) / 3;
		fill = {(fill.Red + 2 * grey) / 3 * 0.9 + 0.1, (fill.Green + 2 * grey) / 3 * 0.9 + 0.1,
			(fill.Blue + 2 * grey) / 3 * 0.9 + 0.1, 1};
	}
	const double shadow = Style.measure("shadow");
	// a pressed button sits on its shadow
	const double down = state == 2 ? shadow - 1 : 0;
	// With a height of 44 and a shadow of 4 the body is 40 high; pressed, it starts at 3 and ends
	// at 43, one pixel above the bottom edge.
	ArtStyle::roundedRectangle(cr, 0, down, item.Width, item.Height - shadow, Style.measure("button_radius"));
	Style.fillWithShadowAndOutline(cr, fill, fill.shade(0.78), state != 2);
	// a light band on the upper half
	cairo_save(cr);
	// The band ends exactly at the middle of the body, as the 3 added to its top is taken off its
	// height: for a body 40 high it runs from 3 to 20. It is drawn before the label so that it
	// does not lighten the text.
	ArtStyle::roundedRectangle(cr, 3, down + 3, item.Width - 6, (item.Height - shadow) / 2 - 3,
		Style.measure("button_radius") - 2);
	ArtStyle::use(cr, {1, 1, 1, state == 3 ? 0.08 : 0.16});
	cairo_fill(cr);
	cairo_restore(cr);
	Style.label(cr, item.Label, item.Width / 2.0, down + (item.Height - shadow) / 2.0, item.LabelSize, item.Bold, fill);
}

void ArtPainter::checkbox(cairo_t* cr, const SArtItem& item, bool on) const
{
	const double shadow = Style.measure("shadow");
	// The box is a square at the left edge, limited by the height left above the shadow; the
	// remaining width is there for the label.
	const double side = std::min<double>(item.Width, item.Height - shadow);
	// The box itself keeps this colour whatever the item's fill, which only colours the outline
	// and the tick.
	const SColour box = colour("text_light", item);
	ArtStyle::roundedRectangle(cr, 0, 0, side, side, Style.measure("button_radius") * 0.75);
	Style.fillWithShadowAndOutline(cr, box, Style.palette().outline(item.Fill, item.Line), true);
	if (on) {
		Shapes.draw(cr, "check", side * 0.12, side * 0.1, side * 0.76, side * 0.76 + shadow, colour(item.Fill, item),
			Style.palette().outline(item.Fill, item.Line), 0);
	}
	// This text lies outside the box, so it is given sand as the colour behind it instead of the
	// box's own.
	if (!item.Label.empty()) {
		// the label just right of the box, read on the panel behind it
		Style.label(cr, item.Label, side + 8, side / 2, item.LabelSize, item.Bold, colour("sand", item), false);
	}
}

void ArtPainter::bar(cairo_t* cr, const SArtItem& item, bool inset) const
{
	// Half the height, less half a pixel, gives fully rounded ends. Track and fill share this
	// outline and have no shadow, so both use the full height and match when their sizes are
	// equal.
	const double radius = (item.Height - 1) / 2.0;
	ArtStyle::roundedRectangle(cr, 0, 0, item.Width, item.Height, radius);
	const SColour fill = colour(item.Fill, item);
	Style.fillWithShadowAndOutline(cr, fill, Style.palette().outline(item.Fill, item.Line), false);
	cairo_save(cr);
	if (inset) {
		// a dark band under the top edge: the groove
		ArtStyle::roundedRectangle(cr, 2, 2, item.Width - 4, item.Height * 0.4, radius - 2);
		ArtStyle::use(cr, {0, 0, 0, 0.1});
	} else {
		// Narrower and shallower than the groove of a track: at a height of 20 this band is 7
		// high, the groove 8.
		ArtStyle::roundedRectangle(cr, 3, 2, item.Width - 6, item.Height * 0.35, radius - 2);
		ArtStyle::use(cr, {1, 1, 1, 0.3});
	}
	cairo_fill(cr);
	cairo_restore(cr);
}

void ArtPainter::knob(cairo_t* cr, const SArtItem& item) const
{
	const double shadow = Style.measure("shadow");
	// The half pixel leaves room at the edge. For 32 by 36 with a shadow of 4, r is 15.5 and the
	// centre lies at y 16, so the circle spans 0.5 to 31.5.
	const double r = std::min<double>(item.Width, item.Height - shadow) / 2 - 0.5;
	cairo_arc(cr, item.Width / 2.0, r + 0.5, r, 0, 2 * M_PI);
	const SColour fill = colour(item.Fill, item);
	Style.fillWithShadowAndOutline(cr, fill, Style.palette().outline(item.Fill, item.Line), true);
	// The highlight's centre is above the knob's own, at 0.8 r against r + 0.5, which makes the
	// light seem to come from above.
	cairo_arc(cr, item.Width / 2.0, r * 0.8, r * 0.4, 0, 2 * M_PI);
	ArtStyle::use(cr, {1, 1, 1, 0.35});
	cairo_fill(cr);
}

void ArtPainter::icon(cairo_t* cr, const SArtItem& item) const
{
	// A label reserves a strip at the bottom, 20 pixels for a size of 14, and the shape gets the
	// largest square above it, centred across. Without a label the strip is 0 and the shape may
	// use the whole height.
	const double labelHeight = item.Label.empty() ? 0 : item.LabelSize + 6;
	const double side = std::min<double>(item.Width, item.Height - labelHeight);
	Shapes.draw(cr, item.Shape, (item.Width - side) / 2, 0, side, side, colour(item.Fill, item),
		Style.palette().outline(item.Fill, item.Line), 0);
	if (!item.Label.empty()) {
		Style.label(cr, item.Label, item.Width / 2.0, item.Height - labelHeight / 2, item.LabelSize, item.Bold,
			colour("sand", item));
	}
}

void ArtPainter::particle(cairo_t* cr, const SArtItem& item) const
{
	const SColour fill = colour(item.Fill, item);
	const double cx = item.Width / 2.0, cy = item.Height / 2.0, r = std::min(cx, cy);
	cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
	cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
	cairo_pattern_add_color_stop_rgba(glow, 0.3, fill.Red, fill.Green, fill.Blue, 0.85);
	// The rim repeats the fill colour with alpha 0, so the glow fades out without shifting towards
	// another colour.
	cairo_pattern_add_color_stop_rgba(glow, 1, fill.Red, fill.Green, fill.Blue, 0);
	cairo_set_source(cr, glow);
	cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
	cairo_fill(cr);
	// The context holds its own reference to the source, so this gives up only the one taken at
	// creation.
	cairo_pattern_destroy(glow);
}

// Draws rows of short crests between top and top + height, 38 pixels apart. The line width and
// round caps stay set on the context afterwards.
void ArtPainter::waves(cairo_t* cr, double top, double width, double height) const
{
	ArtStyle::use(cr, {1, 1, 1, 0.35});
	cairo_set_line_width(cr, 2);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	for (double y = top + 24; y < top + height - 12; y += 38) {
		// Each row is shifted by an amount taken from its y alone, so the rows do not line up yet
		// come out the same every time: y 24 gives 85.2 and y 62 gives 2.6. Starting at minus the
		// shift lets the row run in from beyond the left edge.
		const double shift = std::fmod(y * 7.3, 90);
		for (double x = -shift; x < width; x += 90) {
			cairo_move_to(cr, x, y);
			cairo_curve_to(cr, x + 10, y - 6, x + 20, y - 6, x + 30, y);
		}
	}
	cairo_stroke(cr);
}

void ArtPainter::background(cairo_t* cr, const SArtItem& item) const
{
	const double w = item.Width, h = item.Height;
	// The resort has a layout of its own and shares only the waves with the seaside view below.
	if (item.Shape == "resort") {
		resortGround(cr, item);
		return;
	}
	const SColour sky = colour("sky", item), sea = colour(item.Fill, item), sand = colour("sand", item);
	cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h * 0.4);
	cairo_pattern_add_color_stop_rgb(gradient, 0, sky.Red * 0.85, sky.Green * 0.92, sky.Blue);
	cairo_pattern_add_color_stop_rgb(gradient, 1, sky.Red, sky.Green, sky.Blue);
	cairo_rectangle(cr, 0, 0, w, h * 0.4);
	cairo_set_source(cr, gradient);
	cairo_fill(cr);
	cairo_pattern_destroy(gradient);
	// the sea runs on under the beach
	cairo_rectangle(cr, 0, h * 0.4, w, h * 0.6);
	ArtStyle::use(cr, sea);
	cairo_fill(cr);
	// At a height of 1000 the rows start at 424 and end before 738. Any crest reaching the sand's
	// curve is hidden, because the beach is painted afterwards.
	waves(cr, h * 0.4, w, h * 0.35);
	// the beach: a gentle curve of sand with a line of foam
	cairo_move_to(cr, 0, h * 0.78);
	cairo_curve_to(cr, w * 0.3, h * 0.72, w * 0.7, h * 0.8, w, h * 0.74);
	cairo_line_to(cr, w, h);
	cairo_line_to(cr, 0, h);
	cairo_close_path(cr);
	ArtStyle::use(cr, sand);
	// The path is kept for the foam line; a plain fill would clear it and leave nothing to stroke.
	cairo_fill_preserve(cr);
	ArtStyle::use(cr, colour("foam", item));
	cairo_set_line_width(cr, 4);
	cairo_stroke(cr);
}

void ArtPainter::resortGround(cairo_t* cr, const SArtItem& item) const
{
	const double w = item.Width, h = item.Height;
	// the bay along the top, a beach, the grass the places stand on and the road below
	ArtStyle::use(cr, colour("sea", item));
	cairo_rectangle(cr, 0, 0, w, h * 0.16);
	cairo_fill(cr);
	waves(cr, 0, w, h * 0.14);
	cairo_move_to(cr, 0, h * 0.14);
	cairo_curve_to(cr, w * 0.3, h * 0.18, w * 0.7, h * 0.12, w, h * 0.16);
	cairo_line_to(cr, w, h * 0.24);
	// This lower edge of the beach is the upper edge of the grass below, run from right to left
	// with its control points swapped. Change both together or the two areas will no longer meet.
	cairo_curve_to(cr, w * 0.6, h * 0.22, w * 0.4, h * 0.27, 0, h * 0.23);
	cairo_close_path(cr);
	ArtStyle::use(cr, colour("sand", item));
	cairo_fill(cr);
	cairo_move_to(cr, 0, h * 0.23);
	cairo_curve_to(cr, w * 0.4, h * 0.27, w * 0.6, h * 0.22, w, h * 0.24);
	cairo_line_to(cr, w, h);
	cairo_line_to(cr, 0, h);
	cairo_close_path(cr);
	ArtStyle::use(cr, colour(item.Fill, item));
	cairo_fill(cr);
	// the walks under the walkers' paths: the promenade above the road, the path below it
	ArtStyle::use(cr, colour("sand", item).shade(0.92));
	// For a height of 1000 the promenade covers 710 to 760 and the lower path 950 to 990, with the
	// road from 790 to 950 between them. The path starts exactly where the road ends.
	cairo_rectangle(cr, 0, h * 0.71, w, h * 0.05);
	cairo_rectangle(cr, 0, h * 0.95, w, h * 0.04);
	cairo_fill(cr);
	const SColour road = colour("text_dark", item), mark = colour("foam", item);
	cairo_rectangle(cr, 0, h * 0.79, w, h * 0.16);
	ArtStyle::use(cr, road.shade(1.6));
	cairo_fill(cr);
	// Dashes of 30 with gaps of 30. At a height of 1000 they cover 868 to 872, the middle of the
	// road.
	for (double x = 10; x < w; x += 60)
		cairo_rectangle(cr, x, h * 0.868, 30, 4);
	ArtStyle::use(cr, mark);
	cairo_fill(cr);
}

void ArtPainter::logo(cairo_t* cr, const SArtItem& item) const
{
	// a full-screen card: the fill brightening towards the top, the emblem on a
	// disc of sand, the name below it on a band of sun
	const double w = item.Width, h = item.Height;
	const SColour fill = colour(item.Fill, item), sand = colour("sand", item), sun = colour("sun", item);
	cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
	// The top stop can pass 1 and is capped; the bottom one only scales down, so it needs no cap.
	cairo_pattern_add_color_stop_rgb(gradient, 0, std::min(1.0, fill.Red * 1.25 + 0.08),
		std::min(1.0, fill.Green * 1.2 + 0.08), std::min(1.0, fill.Blue * 1.12 + 0.08));
	cairo_pattern_add_color_stop_rgb(gradient, 1, fill.Red * 0.82, fill.Green * 0.82, fill.Blue * 0.82);
	cairo_rectangle(cr, 0, 0, w, h);
	cairo_set_source(cr, gradient);
	cairo_fill(cr);
	cairo_pattern_destroy(gradient);
	// On a card of 1000 by 600 the disc has radius 120 and its centre at (500, 240).
	const double r = std::min(w, h) * 0.2, cx = w / 2, cy = h * 0.4;
	cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
	Style.fillWithShadowAndOutline(cr, sand, Style.palette().outline("sand", item.Line), true);
	// A sun-coloured card would swallow a sun-coloured emblem, so that one case switches to coral.
	const SColour emblem = item.Fill == "sun" ? colour("coral", item) : sun;
	// The emblem's square reaches 0.68 r to each side, which puts its corners about 0.96 r from
	// the centre, just inside the disc.
	Shapes.draw(cr, item.Shape, cx - r * 0.68, cy - r * 0.68, r * 1.36, r * 1.36, emblem, emblem.shade(0.78), 0);
	if (!item.Label.empty()) {
		// With r 120, the centre at y 240 and a label size of 40, the band starts at 402, 42 below
		// the disc's edge, and is 64 high.
		const double band = item.LabelSize * 1.6, top = cy + r * 1.35;
		ArtStyle::roundedRectangle(cr, w * 0.18, top, w * 0.64, band, Style.measure("panel_radius"));
		Style.fillWithShadowAndOutline(cr, fill.shade(0.7), fill.shade(0.55), true);
		Style.label(cr, item.Label, cx, top + band / 2, item.LabelSize, item.Bold, fill.shade(0.7));
	}
}

void ArtPainter::building(cairo_t* cr, const SArtItem& item) const
{
	// The shadow's depth is set aside first, so h is the ground line the buildings stand on.
	const double w = item.Width, h = item.Height - Style.measure("shadow");
	const int stage = item.Stage;
	const SColour fill = colour(item.Fill, item), outline = Style.palette().outline(item.Fill, item.Line);
	const SColour light = colour("text_light", item), glass = colour("sea", item), roof = colour("coral", item);
	// each stage a little bigger than the one before
	const double scale = 0.55 + 0.45 * (stage - 1) / 4.0;
	// Stage 1 gives a scale of 0.55, stage 3 gives 0.775 and stage 5 the full size. Smaller stages
	// are centred across and keep the same ground line, since top is measured up from h.
	const double bw = w * scale, bh = h * scale, left = (w - bw) / 2, top = h - bh;
	if (item.Shape == "hotel") {
		const int floors = stage + 1;
		const double roofHeight = bh * 0.18, floorHeight = (bh - roofHeight) / floors;
		ArtStyle::roundedRectangle(cr, left, top + roofHeight, bw, bh - roofHeight, 3);
		Style.fillWithShadowAndOutline(cr, fill, outline, true);
		// The roof goes on after the wall, overhangs it by 3 on both sides and laps 1 pixel over
		// its top, which hides the joint.
		cairo_move_to(cr, left - 3, top + roofHeight + 1);
		cairo_line_to(cr, left + bw / 2, top);
		cairo_line_to(cr, left + bw + 3, top + roofHeight + 1);
		cairo_close_path(cr);
		Style.fillWithShadowAndOutline(cr, roof, roof.shade(0.78), false);
		// Whole-number division: stages 1 to 5 give 2, 3, 3, 4 and 4 columns, while the floors
		// grow by one each stage from 2 to 6.
		const int columns = 2 + stage / 2;
		const double cell = bw / columns;
		for (int f = 0; f < floors; ++f) {
			for (int c = 0; c < columns; ++c) {
				ArtStyle::roundedRectangle(cr, left + c * cell + cell * 0.25, top + roofHeight + f * floorHeight +
					floorHeight * 0.22, cell * 0.5, floorHeight * 0.5, 2);
				Style.fillWithShadowAndOutline(cr, glass, glass.shade(0.78), false);
			}
		}
	} else if (item.Shape == "tent") {
		const int stripes = 4 + stage * 2;
		cairo_move_to(cr, left, top + bh);
		cairo_line_to(cr, left + bw / 2, top + bh * 0.1);
		cairo_line_to(cr, left + bw, top + bh);
		cairo_close_path(cr);
		// Filling uses the path up, and the same outline is needed twice more: as the clip for the
		// stripes and for the final stroke. The copy belongs to this branch and is destroyed at
		// its end.
		cairo_path_t* tent = cairo_copy_path(cr);
		Style.fillWithShadowAndOutline(cr, light, outline, true);
		cairo_save(cr);
		cairo_append_path(cr, tent);
		cairo_clip(cr);
		ArtStyle::use(cr, fill);
		// Every second stripe is painted over the light tent: at stage 1 there are 6 and 0, 2 and
		// 4 are coloured. The wedges start above the tent's tip, and the clip trims them to its
		// sides.
		for (int s = 0; s < stripes; s += 2) {
			cairo_move_to(cr, left + bw / 2, top);
			cairo_line_to(cr, left + bw * s / stripes, top + bh);
			cairo_line_to(cr, left + bw * (s + 1) / stripes, top + bh);
			cairo_close_path(cr);
		}
		cairo_fill(cr);
		cairo_restore(cr);
		// The stripes have covered the inner half of the first outline, so it is drawn again. This
		// must follow the restore, or the clip would cut off the outer half.
		cairo_append_path(cr, tent);
		ArtStyle::use(cr, outline);
		cairo_set_line_width(cr, 2);
		cairo_stroke(cr);
		cairo_path_destroy(tent);
		if (stage >= 3)
			Shapes.draw(cr, "flag", left + bw / 2 - 2, top - bh * 0.12, bw * 0.3, bh * 0.28, colour("sun", item),
				Style.palette().outline("sun", item.Line), 0);
	} else if (item.Shape == "kiosk") {
		ArtStyle::roundedRectangle(cr, left + bw * 0.08, top + bh * 0.35, bw * 0.84, bh * 0.65, 3);
		Style.fillWithShadowAndOutline(cr, fill, outline, true);
		ArtStyle::roundedRectangle(cr, left, top + bh * 0.2, bw, bh * 0.2, 4);
		Style.fillWithShadowAndOutline(cr, roof, roof.shade(0.78), false);
		ArtStyle::roundedRectangle(cr, left + bw * 0.22, top + bh * 0.5, bw * 0.56, bh * 0.25, 2);
		Style.fillWithShadowAndOutline(cr, glass, glass.shade(0.78), false);
		// One coin per stage. Steps of bw / 5 with coins bw / 6 wide leave small gaps, and the
		// fifth still ends inside the kiosk at about 0.97 bw.
		for (int i = 0; i < stage; ++i)
			Shapes.draw(cr, "coin", left + i * bw / 5, top, bw / 6, bw / 6 + 3, colour("sun", item),
				Style.palette().outline("sun", item.Line), 0);
	} else if (item.Shape == "pool") {
		ArtStyle::roundedRectangle(cr, left, top + bh * 0.4, bw, bh * 0.6, bh * 0.12);
		Style.fillWithShadowAndOutline(cr, light, outline, true);
		ArtStyle::roundedRectangle(cr, left + 6, top + bh * 0.4 + 6, bw - 12, bh * 0.6 - 12, bh * 0.08);
		Style.fillWithShadowAndOutline(cr, glass, glass.shade(0.78), false);
		// No umbrella at stage 1 and four at stage 5, sun and coral in turn; the fourth ends at
		// about 0.97 bw.
		for (int i = 0; i < stage - 1; ++i)
			Shapes.draw(cr, "umbrella", left + i * bw / 4, top, bw / 4.5, bh * 0.42, i % 2 ? roof : colour("sun", item),
				Style.palette().outline("coral", item.Line), 0);
	} else if (item.Shape == "lot") {
		// an empty place: a sandy plot with a post and a small sign
		ArtStyle::roundedRectangle(cr, 4, h * 0.55, w - 8, h * 0.42, 8);
		// The lot is measured from w and h rather than the scaled sizes, so its stage changes
		// nothing.
		Style.fillWithShadowAndOutline(cr, fill, outline, false);
		cairo_set_line_width(cr, 2);
		ArtStyle::use(cr, outline);
		for (double x = 14; x < w - 14; x += 18) {
			cairo_move_to(cr, x, h * 0.62);
			cairo_line_to(cr, x + 8, h * 0.62);
		}
		cairo_stroke(cr);
		ArtStyle::use(cr, colour("wood", item));
		// The post starts at 0.3 h, behind the sign that covers 0.2 h to 0.36 h, so the sign has
		// to be drawn after it.
		cairo_rectangle(cr, w * 0.5 - 2, h * 0.3, 4, h * 0.45);
		cairo_fill(cr);
		ArtStyle::roundedRectangle(cr, w * 0.3, h * 0.2, w * 0.4, h * 0.16, 3);
		Style.fillWithShadowAndOutline(cr, light, outline, true);
	} else if (item.Shape == "statue") {
		ArtStyle::roundedRectangle(cr, left + bw * 0.25, top + bh * 0.7, bw * 0.5, bh * 0.3, 3);
		Style.fillWithShadowAndOutline(cr, light, outline, true);
		// The body reaches down to 0.72 bh, slightly past the pedestal's top at 0.7 bh, so no gap
		// shows between them.
		ArtStyle::roundedRectangle(cr, left + bw * 0.4, top + bh * 0.3, bw * 0.2, bh * 0.42, 4);
		Style.fillWithShadowAndOutline(cr, fill, outline, false);
		cairo_arc(cr, left + bw * 0.5, top + bh * 0.2, bw * 0.12, 0, 2 * M_PI);
		Style.fillWithShadowAndOutline(cr, fill, outline, false);
	} else if (item.Shape == "garden") {
		ArtStyle::roundedRectangle(cr, left, top + bh * 0.6, bw, bh * 0.4, bh * 0.15);
		Style.fillWithShadowAndOutline(cr, fill, outline, true);
		// The number of trees is fixed at three; a higher stage only makes them larger. They reach
		// 0.75 bh, past the bed's top at 0.6 bh, and so stand in it.
		for (int i = 0; i < 3; ++i)
			Shapes.draw(cr, "tree", left + i * bw / 3, top, bw / 3, bh * 0.75, colour("grass", item),
				Style.palette().outline("grass", item.Line), 0);
	} else if (item.Shape == "factory") {
		ArtStyle::roundedRectangle(cr, left, top + bh * 0.35, bw, bh * 0.65, 3);
		Style.fillWithShadowAndOutline(cr, fill, outline, true);
		// The chimney ends at 0.4 bh, below the wall's top at 0.35 bh, so the two overlap instead
		// of leaving a seam.
		ArtStyle::roundedRectangle(cr, left + bw * 0.72, top, bw * 0.14, bh * 0.4, 2);
		Style.fillWithShadowAndOutline(cr, roof, roof.shade(0.78), false);
		ArtStyle::roundedRectangle(cr, left + bw * 0.2, top + bh * 0.6, bw * 0.4, bh * 0.4, 2);
		Style.fillWithShadowAndOutline(cr, colour("wood", item), outline, false);
	} else if (item.Shape == "office") {
		ArtStyle::roundedRectangle(cr, left, top + bh * 0.15, bw, bh * 0.85, 3);
		Style.fillWithShadowAndOutline(cr, fill, outline, true);
		ArtStyle::roundedRectangle(cr, left + bw * 0.1, top, bw * 0.8, bh * 0.22, 4);
		Style.fillWithShadowAndOutline(cr, roof, roof.shade(0.78), false);
		// Columns start at 0.1, 0.4 and 0.7 of the width and are 0.2 wide, which leaves the same
		// margin of 0.1 on both sides.
		for (int r = 0; r < 2; ++r)
			for (int c = 0; c < 3; ++c) {
				ArtStyle::roundedRectangle(cr, left + bw * (0.1 + c * 0.3), top + bh * (0.35 + r * 0.3), bw * 0.2,
					bh * 0.18, 2);
				Style.fillWithShadowAndOutline(cr, glass, glass.shade(0.78), false);
			}
	} else if (item.Shape == "lighthouse") {
		// Kept as a function because filling and clipping each use the path up and the tower is
		// needed three times. It narrows from 0.4 bw at the foot to 0.2 bw at the top.
		auto tower = [&] {
			cairo_move_to(cr, left + bw * 0.3, top + bh);
			cairo_line_to(cr, left + bw * 0.4, top + bh * 0.2);
			cairo_line_to(cr, left + bw * 0.6, top + bh * 0.2);
			cairo_line_to(cr, left + bw * 0.7, top + bh);
			cairo_close_path(cr);
		};
		tower();
		Style.fillWithShadowAndOutline(cr, light, outline, true);
		// coloured bands inside the tower, one more every stage
		cairo_save(cr);
		tower();
		cairo_clip(cr);
		// The tower is cut into 2 * stage + 1 equal strips and the odd ones are coloured, so it is
		// light at both ends: stage 1 colours the middle one of 3, stage 5 colours 5 of 11. The
		// clip trims the full-width strips to the slanting sides.
		const double band = bh * 0.8 / (2 * stage + 1);
		for (int i = 1; i < 2 * stage + 1; i += 2)
			cairo_rectangle(cr, left, top + bh * 0.2 + i * band, bw, band);
		ArtStyle::use(cr, fill);
		cairo_fill(cr);
		cairo_restore(cr);
		tower();
		ArtStyle::use(cr, outline);
		cairo_set_line_width(cr, 2);
		cairo_stroke(cr);
		ArtStyle::roundedRectangle(cr, left + bw * 0.36, top, bw * 0.28, bh * 0.2, 3);
		Style.fillWithShadowAndOutline(cr, colour("sun", item), Style.palette().outline("sun", item.Line), false);
	}
}

void ArtPainter::map(cairo_t* cr, const SArtItem& item) const
{
	const double w = item.Width, h = item.Height;
	ArtStyle::use(cr, colour(item.Fill, item));
	cairo_paint(cr);
	waves(cr, 0, w, h);
	// A map without a route is just the sea with its waves.
	if (item.Route.empty())
		return;
	// the dotted route first: the islands cover it, so it shows only over the sea
	ArtStyle::use(cr, colour("text_light", item));
	cairo_set_line_width(cr, 4);
	// Round caps add half the line width at each end, so a dash of 2 shows as a dot 6 long, with 6
	// left of the gap of 10.
	const double dash[] = {2, 10};
	cairo_set_dash(cr, dash, 2, 0);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
	cairo_move_to(cr, item.Route.front().X, item.Route.front().Y);
	for (const SArtPoint& stop : item.Route)
		cairo_line_to(cr, stop.X, stop.Y);
	cairo_stroke(cr);
	// Back to solid lines; otherwise the dash would stay on the context for the strokes that
	// follow.
	cairo_set_dash(cr, nullptr, 0, 0);
	// an island under each stop, wide enough for a location's star and platform; the
	// caption below it stays on the sea, where white text reads
	const SColour sand = colour("sand", item), grass = colour("grass", item);
	SColour shallows = colour("sky", item);
	shallows.Alpha = 0.45;
	// a coast that wobbles a little, differently from island to island and the same on every build
	auto coast = [cr](double x, double y, double rx, double ry, double phase) {
		constexpr int Steps = 72;
		for (int k = 0; k <= Steps; ++k) {
			const double angle = 2 * M_PI * k / Steps;
			// The whole multiples 3 and 5 bring the curve back to its start after a full turn, so
			// the coast closes without a step. The two waves together stay within 0.905 and 1.095
			// of the radius.
			const double wobble = 1 + 0.06 * std::sin(3 * angle + phase) + 0.035 * std::sin(5 * angle + 2 * phase);
			const double px = x + rx * wobble * std::cos(angle), py = y + ry * wobble * std::sin(angle);
			if (k == 0)
				cairo_move_to(cr, px, py);
			else
				cairo_line_to(cr, px, py);
		}
		cairo_close_path(cr);
	};
	for (size_t i = 0; i < item.Route.size(); ++i) {
		const double x = item.Route[i].X, y = item.Route[i].Y;
		// Taken from the stop's index alone: 0, 5, 3, 1, 6, 4, 2 and then again from 0. Inserting
		// a stop early in a route therefore reshapes the islands after it.
		const double wider = static_cast<double>((i * 5) % 7);
		const double phase = 1.7 * static_cast<double>(i);
		// The shallows use the same phase as the sand but larger radii, so they follow its coast
		// as a rim.
		coast(x, y, 70 + wider, 36, phase);
		ArtStyle::use(cr, shallows);
		cairo_fill(cr);
		coast(x, y, 60 + wider, 30, phase);
		Style.fillWithShadowAndOutline(cr, sand, Style.palette().outline("sand", item.Line), true);
		// The grass has a phase of its own and is moved a little, left and right in turn, so the
		// beach varies in width. It stays inside the sand even at the extremes: downwards it
		// reaches at most 18 * 1.095 + 5, about 24.7, while the sand reaches at least 30 * 0.905,
		// about 27.2.
		coast(x + (i % 2 ? 3 : -3), y + 5, 42 + wider * 0.6, 18, phase + 1);
		Style.fillWithShadowAndOutline(cr, grass, grass.shade(0.78), false);
	}
}

} // namespace contenttools
