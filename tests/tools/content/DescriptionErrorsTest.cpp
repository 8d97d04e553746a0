/*
 * Feeds deliberately broken descriptions to the four content tools and checks how they refuse
 * them. A table pairs a description with the tool that reads it, the line to be blamed and a piece
 * of the expected message. For each row the text is written to a fresh temporary folder, the
 * matching program is run with its own argument list, and the exit status and captured output are
 * examined.
 */
#include "tests/support/CTemporaryFolder.h"
#include "tests/tools/content/ContentToolRun.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// Picks the program to run and the shape of its argument list in the switch below; a new tool
// needs a value here and a case there.
enum ETool
{
	EFont,
	EArt,
	EAtlas,
	ESound,
};

struct SBadLine
{
	ETool Tool;
	const char* Description;
	// Counted from 1, and the line where the fault is detected: for a duplicate that is the second
	// mention.
	int Line;
	// A fragment searched for anywhere in the output, so the wording around it may change freely.
	const char* Reason;
};

// A bad line stops its tool with the file, the line and the reason, and
// nothing is written. Comment and blank lines count in the line numbers.
TEST(ContentToolDescriptions, BadLineStopsWithFileLineAndReason)
{
	const SBadLine cases[] = {
		{EFont, "# fonts\n\nfont fonts/A.kfnt face=DejaVuSans.ttf size=10\n", 3, "\"size\" is 10, outside 12..256"},
		{EFont, "font fonts/A.png face=DejaVuSans.ttf size=14\n", 1, "ends in \".kfnt\""},
		{EFont, "font ../A.kfnt face=DejaVuSans.ttf size=14\n", 1, "\"..\""},
		{EFont, "font /tmp/A.kfnt face=DejaVuSans.ttf size=14\n", 1, "not a relative"},
		{EFont, "font fonts/A.kfnt face=DejaVuSans.ttf size=14 colour=sea\n", 1, "unknown attribute \"colour\""},
		{EFont, "font fonts/A.kfnt face=Missing.ttf size=14\n", 1, "cannot open the face"},
		{EFont, "font fonts/A.kfnt size=14\n", 1, "missing attribute \"face\""},
		{EFont, "font fonts/A.kfnt face=DejaVuSans.ttf size=14\nfont fonts/A.kfnt face=DejaVuSans.ttf size=18\n", 2,
			"listed twice"},
		{EFont, "typeface fonts/A.kfnt\n", 1, "unknown keyword \"typeface\""},
		{EArt, "sprite demo/a.png size=10x10 shape=star\n", 1, "before the first \"atlas\""},
		{EArt, "files\nlogo a.png size=8x8 shape=sun\nfiles\n", 3, "\"files\" is opened twice"},
		{EArt, "files logos\n", 1, "takes 0 name(s)"},
		{EArt, "files\nlogo a.png size=8x8\n", 2, "missing attribute \"shape\""},
		{EArt, "atlas demo/A.xml\nsprite demo/a.png size=10x10 shape=blob\n", 2, "unknown shape \"blob\""},
		{EArt, "atlas demo/A.xml\nbutton demo/b.png size=0x10\n", 2, "outside 1..2044"},
		{EArt, "atlas demo/A.xml\nbutton demo/b.png size=180\n", 2, "WIDTHxHEIGHT"},
		{EArt, "atlas demo/A.xml\npanel demo/p.png size=10x10 fill=purple\n", 2, "no colour \"purple\""},
		{EArt, "atlas demo/A.xml\npanel demo/p.png size=10x10 label=\"open\n", 2, "quote is not closed"},
		{EArt, "atlas demo/A.xml\nseries demo/w.png size=10x10 shape=walker\n", 2, "missing attribute \"frames\""},
		{EArt, "atlas demo/A.xml\nseries demo/w2.png size=10x10 shape=walker frames=2\n", 2, "must not end in a digit"},
		{EArt, "atlas demo/A.xml\nbutton demo/b.png size=9x9\nsprite demo/b_hover.png size=9x9 shape=star\n", 3,
			"made twice"},
		{EArt, "atlas demo/A.xml\nbuilding demo/h.png size=64x64 shape=hotel stage=6\n", 2, "outside 1..5"},
		{EArt, "atlas demo/A.xml\nwidget demo/w.png size=9x9\n", 2, "unknown kind \"widget\""},
		{EArt, "atlas demo/A.xml\nmap demo/m.png size=64x48 route=\"1,2 64,10\"\n", 2, "outside the picture"},
		{EArt, "atlas demo/A.xml\nmap demo/m.png size=64x48 route=\"1,2 3;4\"\n", 2, "a route stop is X,Y: 3;4"},
		{EArt, "atlas demo/A.xml\nmap demo/m.png size=64x48 route=\" \"\n", 2, "at least one stop"},
		{EArt, "atlas demo/A.xml\npanel demo/p.png size=9x9 route=\"1,1\"\n", 2, "only a map has a route"},
		{EAtlas, "picture demo/a.png file=a.png\n", 1, "before the first \"atlas\""},
		{EAtlas, "atlas demo/A.xml\npicture demo/a.png file=/nonexistent/a.png\n", 2, "cannot read the PNG"},
		{EAtlas, "atlas demo/A.xml\natlas demo/A.xml\n", 2, "opened twice"},
		{EAtlas, "atlas demo/A.png\n", 1, "ends in \".xml\""},
		{EAtlas, "copy logos/a.png file=/nonexistent/a.png\n", 1, "cannot read"},
		{EAtlas, "copy logos/a.png file=a.png trim=yes\n", 1, "unknown attribute \"trim\""},
		{EAtlas, "copy ../a.png file=a.png\n", 1, "\"..\""},
		{ESound, "sound s/a.wav wave=sine notes=C4,H4\n", 1, "not a note: \"H4\""},
		{ESound, "sound s/a.wav wave=pulse notes=C4\n", 1, "unknown wave \"pulse\""},
		{ESound, "sound s/a.mp3 wave=sine notes=C4\n", 1, "\".wav\" or \".ogg\""},
		{ESound, "sound s/a.wav wave=sine notes=C4 note=50 attack=30 release=30\n", 1, "longer than the note"},
		{ESound, "sound s/a.wav wave=sine notes=C4 volume=2\n", 1, "\"volume\" is 2"},
		{ESound, "sound s/a.wav wave=sine notes=C4 loop=maybe\n", 1, "yes or no"},
		{ESound, "sound s/a.wav wave=sine notes=C4 rate=fast\n", 1, "not a whole number"},
	};
	for (const SBadLine& c : cases) {
		SCOPED_TRACE(c.Description);
		// A new folder for each row keeps output of one run from being seen by the next.
		CTemporaryFolder root;
		root.writeFile("description.txt", c.Description);
		const std::string description = root / "description.txt";
		// Starts with status -1, so a tool value without a case fails the status check.
		SToolRun run;
		switch (c.Tool) {
		case EFont:
			// The third argument is the folder with the dictionaries whose characters join the
			// font; here it is the test's own folder, which holds just the description.
			run = runContentTool(FONT_TOOL_PROGRAM, {description, DEJAVU_FOLDER, root.path(), root / "out"});
			break;
		case EArt:
			// Besides the description, this tool takes a palette, the font folder, the picture
			// folder and the path of the list it writes.
			run = runContentTool(ART_TOOL_PROGRAM,
				{description, DESCRIPTIONS_FOLDER "/palette.txt", DEJAVU_FOLDER, root / "out", root / "out/list.txt"});
			break;
		case EAtlas:
			run = runContentTool(ATLAS_TOOL_PROGRAM, {description, root / "out"});
			break;
		case ESound:
			run = runContentTool(SOUND_TOOL_PROGRAM, {description, root / "out"});
			break;
		}
		// Exactly 1 is the tool's own refusal: a run killed by a signal gives -1, and a program
		// the shell cannot find gives 127.
		EXPECT_EQ(run.Status, 1);
		EXPECT_NE(run.Output.find(description + ":" + std::to_string(c.Line) + ": "), std::string::npos) << run.Output;
		EXPECT_NE(run.Output.find(c.Reason), std::string::npos) << run.Output;
		// The list is the art tool's last argument, and must read back empty after a refused
		// description.
		EXPECT_TRUE(readWholeFile(root / "out/list.txt").empty());
	}
}

} // namespace
} // namespace korvix::test
