// Draws the pictures of an art description and lists them for the atlas writer:
//
//   art_tool DESCRIPTION PALETTE FACE_FOLDER PICTURE_FOLDER MANIFEST
//
// Each picture goes to PICTURE_FOLDER under its asset name; MANIFEST is the
// atlas writer's description ("atlas" and "picture" lines) of them, with a
// "copy" line for each picture listed under "files" (kept as its own file).
#include "art/ArtItem.h"
#include "art/ArtPainter.h"
#include "art/ArtStyle.h"
#include "common/DescriptionFile.h"
#include "common/Palette.h"
#include "common/TextFiles.h"

#include <cstdio>

using namespace contenttools;

int main(int argc, char** argv)
{
	if (argc != 6) {
		std::fprintf(stderr, "usage: art_tool DESCRIPTION PALETTE FACE_FOLDER PICTURE_FOLDER MANIFEST\n");
		return 2;
	}
	const std::string pictureFolder = argv[4], manifest = argv[5];
	try {
		const Palette palette = Palette::read(argv[2]);
		const std::vector<SArtItem> items = readArtItems(readDescriptionFile(argv[1]));
		const ArtStyle style(palette, argv[3]);
		const ArtPainter painter(style);
		// every fill is checked before anything is drawn
		for (const SArtItem& item : items)
			palette.colour(item.Fill, item.Line);
		std::string list = "# written by art_tool: the pictures it drew, by atlas\n";
		std::string atlas;
		for (const SArtItem& item : items) {
			// a picture of no atlas is copied into the assets as it is
			const bool ownFile = item.Atlas.empty();
			if (!ownFile && item.Atlas != atlas)
				list += "atlas " + item.Atlas + "\n";
			atlas = item.Atlas;
			for (const SArtOutput& output : artOutputs(item)) {
				const std::string file = pictureFolder + "/" + output.Name;
				if (!painter.paint(item, output.Variant).save(file))
					item.Line.fail("cannot write " + file);
				if (ownFile)
					list += "copy " + output.Name + " file=\"" + file + "\"\n";
				else
					list += "picture " + output.Name + " file=\"" + file + "\" trim=" + (output.Trim ? "yes" : "no") + "\n";
			}
		}
		if (!writeFile(manifest, list)) {
			std::fprintf(stderr, "art_tool: cannot write %s\n", manifest.c_str());
			return 1;
		}
	} catch (const std::exception& error) {
		std::fprintf(stderr, "%s\n", error.what());
		return 1;
	}
	return 0;
}
