#include "tools/content/art/ArtItem.h"

#include <gtest/gtest.h>

namespace contenttools {
namespace {

// The files each kind makes, under the names scenes use, and which of them the
// atlas writer may trim: never the pictures that are stretched or cropped.
TEST(ArtItem, EachKindMakesItsNamedFiles)
{
	struct SCase
	{
		const char* Line;
		std::vector<std::string> Names;
		bool Trim;
	};
	const SCase cases[] = {
		{"button ui/ok.png size=180x48 label=OK",
			{"ui/ok_normal.png", "ui/ok_hover.png", "ui/ok_pressed.png", "ui/ok_disabled.png"}, false},
		{"checkbox ui/music.png size=32x32", {"ui/music_off.png", "ui/music_on.png"}, false},
		{"series fx/walk.png size=8x8 shape=walker frames=3", {"fx/walk0001.png", "fx/walk0002.png", "fx/walk0003.png"},
			true},
		{"panel ui/panel.png size=48x48", {"ui/panel.png"}, false},
		{"track ui/track.png size=64x8", {"ui/track.png"}, false},
		{"fill ui/fill.png size=64x8", {"ui/fill.png"}, false},
		{"knob ui/knob.png size=16x16", {"ui/knob.png"}, false},
		{"background ui/back.png size=64x48", {"ui/back.png"}, false},
		{"map ui/map.png size=64x48", {"ui/map.png"}, false},
		{"icon ui/star.png size=48x48 shape=star", {"ui/star.png"}, true},
		{"sprite fx/ball.png size=48x48 shape=ball", {"fx/ball.png"}, true},
		{"particle fx/glow.png size=16x16", {"fx/glow.png"}, true},
		{"building town/hotel2.png size=128x128 shape=hotel stage=2", {"town/hotel2.png"}, true},
		{"logo logos/studio.png size=64x48 shape=sun label=\"Studio\"", {"logos/studio.png"}, false},
		{"sprite ui/cursor.png size=32x32 shape=pointer", {"ui/cursor.png"}, true},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Line);
		const std::vector<SArtItem> items = readArtItems(parseDescription(std::string("atlas a/A.xml\n") + c.Line, "art"));
		ASSERT_EQ(items.size(), 1u);
		EXPECT_EQ(items[0].Atlas, "a/A.xml");
		std::vector<std::string> names;
		for (const SArtOutput& output : artOutputs(items[0])) {
			names.push_back(output.Name);
			EXPECT_EQ(output.Trim, c.Trim) << output.Name;
		}
		EXPECT_EQ(names, c.Names);
	}
}

// Pictures under "files" belong to no atlas: they are copied as they are; an
// "atlas" line after them opens a collection again.
TEST(ArtItem, FilesKeepTheirPicturesOutOfTheAtlases)
{
	const std::vector<SArtItem> items = readArtItems(parseDescription(
		"files\nlogo logos/a.png size=64x48 shape=sun\nsprite ui/cursor.png size=16x16 shape=pointer\n"
		"atlas a/A.xml\npanel a/p.png size=8x8\n",
		"art"));
	ASSERT_EQ(items.size(), 3u);
	EXPECT_EQ(items[0].Atlas, "");
	EXPECT_EQ(items[1].Atlas, "");
	EXPECT_EQ(items[2].Atlas, "a/A.xml");
}

// A map's route keeps its stops in the order given: the islands are joined in it.
TEST(ArtItem, AMapReadsItsRouteInOrder)
{
	const std::vector<SArtItem> items =
		readArtItems(parseDescription("atlas a/A.xml\nmap a/map.png size=64x48 route=\"10,40  0,0 63,47\"\n", "art"));
	ASSERT_EQ(items.size(), 1u);
	const std::vector<SArtPoint> expected = {{10, 40}, {0, 0}, {63, 47}};
	EXPECT_EQ(items[0].Route, expected);
}

} // namespace
} // namespace contenttools
