// Renders the fonts of a description file into glyph sheets and ".kfnt" files:
//
//   font_tool DESCRIPTION FACE_FOLDER TEXT_FOLDER OUTPUT_FOLDER
//
// Each line "font OUTPUT.kfnt face=FACE.ttf size=PIXELS" makes OUTPUT.kfnt and
// its sheet OUTPUT.png in the output folder. The characters are printable
// ASCII, Latin-1 and every character of the text files below TEXT_FOLDER.
#include "common/DescriptionFile.h"
#include "common/TextFiles.h"
#include "font/CharacterSet.h"
#include "font/FontRenderer.h"
#include "font/FontSheet.h"

#include <cstdio>
#include <filesystem>
#include <set>

using namespace contenttools;

namespace {

struct SFontLine
{
	DescriptionLine Line;
	std::string Output;
	std::string Face;
	int Size = 0;
};

std::vector<SFontLine> readFontLines(const std::string& path)
{
	std::vector<SFontLine> fonts;
	std::set<std::string> outputs;
	for (const DescriptionLine& line : readDescriptionFile(path)) {
		if (line.Keyword != "font")
			line.fail("unknown keyword \"" + line.Keyword + "\" (font)");
		line.expectWords(1);
		line.allowOnly({"face", "size"});
		SFontLine font{line, line.assetPath(line.Words[0]), line.text("face"), line.integer("size", 12, 256)};
		if (std::filesystem::path(font.Output).extension() != ".kfnt")
			line.fail("a font file ends in \".kfnt\": " + font.Output);
		if (font.Face.find('/') != std::string::npos)
			line.fail("the face is a file name in the face folder: " + font.Face);
		if (!outputs.insert(font.Output).second)
			line.fail("the font " + font.Output + " is listed twice");
		fonts.push_back(font);
	}
	return fonts;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 5) {
		std::fprintf(stderr, "usage: font_tool DESCRIPTION FACE_FOLDER TEXT_FOLDER OUTPUT_FOLDER\n");
		return 2;
	}
	const std::string faceFolder = argv[2], textFolder = argv[3], outputFolder = argv[4];
	try {
		const std::vector<SFontLine> fonts = readFontLines(argv[1]);
		CharacterSet characters;
		if (!characters.addTextFiles(textFolder)) {
			std::fprintf(stderr, "font_tool: cannot list the text files of %s\n", textFolder.c_str());
			return 1;
		}
		for (const SFontLine& font : fonts) {
			FontRenderer renderer;
			std::string reason;
			if (!renderer.open(faceFolder + "/" + font.Face, font.Size, reason))
				font.Line.fail(reason);
			// a text would show these as blanks: worth a note, not a stop
			for (uint32_t code : characters.textCodes()) {
				if (!renderer.hasGlyph(code))
					std::fprintf(stderr, "font_tool: %s: %s has no glyph for U+%04X, which a text uses\n",
						font.Output.c_str(), font.Face.c_str(), code);
			}
			FontSheet sheet;
			if (!sheet.build(renderer, characters.codes(), font.Size, reason))
				font.Line.fail(reason);
			const std::filesystem::path output = std::filesystem::path(outputFolder) / font.Output;
			std::filesystem::path sheetPath = output;
			sheetPath.replace_extension(".png");
			if (!sheet.sheet().save(sheetPath.string()))
				font.Line.fail("cannot write " + sheetPath.string());
			if (!writeFile(output.string(), sheet.fontFile(sheetPath.filename().string())))
				font.Line.fail("cannot write " + output.string());
		}
	} catch (const DescriptionError& error) {
		std::fprintf(stderr, "%s\n", error.what());
		return 1;
	}
	return 0;
}
