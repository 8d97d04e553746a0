// Packs pictures into atlas sheets and writes their collections:
//
//   atlas_tool DESCRIPTION OUTPUT_FOLDER
//
// "atlas COLLECTION.xml" opens a collection; each following
// "picture NAME file=PNG trim=yes|no" adds a picture the scenes name NAME.
// Trimmed pictures lose their transparent border into the offset and margin.
// "copy NAME file=PNG" puts a picture into the output folder as it is.
#include "atlas/AtlasBuilder.h"
#include "common/DescriptionFile.h"
#include "common/TextFiles.h"

#include <cstdio>
#include <filesystem>
#include <set>

using namespace contenttools;

namespace {

// A file to be copied unchanged. Name is its path below the output folder, File the path it is
// read from.
struct SCopy
{
	std::string Name;
	std::string File;
};

// Turns the description into collections in file order and appends the plain copies to copies. A
// line that breaks a rule ends the whole read through fail(), so a caller that gets a result has
// one in which each line was accepted.
std::vector<AtlasBuilder> readCollections(const std::string& path, std::vector<SCopy>& copies)
{
	std::vector<AtlasBuilder> collections;
	std::vector<std::string> names;
	// Shared by "picture" and "copy" lines and across all collections, so a name can be used once
	// in the whole description, not once per atlas.
	std::set<std::string> pictureNames;
	for (const DescriptionLine& line : readDescriptionFile(path)) {
		if (line.Keyword == "atlas") {
			line.expectWords(1);
			line.allowOnly({});
			const std::string name = line.assetPath(line.Words[0]);
			if (std::filesystem::path(name).extension() != ".xml")
				line.fail("an atlas collection file ends in \".xml\": " + name);
			for (const std::string& known : names) {
				if (known == name)
					line.fail("the atlas " + name + " is opened twice");
			}
			names.push_back(name);
			collections.emplace_back(name);
		} else if (line.Keyword == "copy") {
			line.expectWords(1);
			line.allowOnly({"file"});
			const std::string name = line.assetPath(line.Words[0]);
			if (!pictureNames.insert(name).second)
				line.fail("the picture " + name + " is listed twice");
			const std::string file = line.text("file");
			if (!std::filesystem::is_regular_file(file))
				line.fail("cannot read " + file);
			copies.push_back({name, file});
		} else if (line.Keyword == "picture") {
			// A picture belongs to the latest "atlas" line, so back() below needs at least one
			// collection.
			if (collections.empty())
				line.fail("a picture before the first \"atlas\" line");
			line.expectWords(1);
			line.allowOnly({"file", "trim"});
			SAtlasPicture picture;
			// The line is copied because the list being walked is gone once the loop ends.
			picture.Line = line;
			picture.Name = line.assetPath(line.Words[0]);
			if (!pictureNames.insert(picture.Name).second)
				line.fail("the picture " + picture.Name + " is listed twice");
			const std::string trim = line.text("trim", "no");
			if (trim != "yes" && trim != "no")
				line.fail("\"trim\" is yes or no: " + trim);
			picture.Trim = trim == "yes";
			const std::string file = line.text("file");
			picture.Pixels = Picture::load(file);
			if (picture.Pixels.empty())
				line.fail("cannot read the PNG " + file);
			// Picture cannot be copied, so the record has to be moved into the builder.
			collections.back().add(std::move(picture));
		} else {
			line.fail("unknown keyword \"" + line.Keyword + "\" (atlas, picture, copy)");
		}
	}
	return collections;
}

} // namespace

// Exits with 2 for a wrong argument count, 1 after a DescriptionError, and 0 on success. The
// description is read completely before the first output file is written, so a bad line found
// there leaves the output folder as it was.
int main(int argc, char** argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: atlas_tool DESCRIPTION OUTPUT_FOLDER\n");
		return 2;
	}
	const std::filesystem::path output = argv[2];
	try {
		std::vector<SCopy> copies;
		std::vector<AtlasBuilder> collections = readCollections(argv[1], copies);
		for (const SCopy& copy : copies) {
			const std::filesystem::path target = output / copy.Name;
			std::error_code error;
			// The result is not tested here: copy_file resets the same error code, and it fails
			// too when the folder is not there.
			std::filesystem::create_directories(target.parent_path(), error);
			std::filesystem::copy_file(copy.File, target, std::filesystem::copy_options::overwrite_existing, error);
			if (error)
				throw DescriptionError(argv[1], 0, "cannot copy " + copy.File + " to " + target.string());
		}
		for (AtlasBuilder& collection : collections) {
			collection.build();
			const std::filesystem::path file = output / collection.name();
			for (size_t i = 0; i < collection.sheets().size(); ++i) {
				// Sheets go into the folder of their collection file: for "ui/main.xml" that is
				// OUTPUT_FOLDER/ui.
				const std::filesystem::path sheet = file.parent_path() / collection.sheetFileName(i);
				if (!collection.sheets()[i].save(sheet.string()))
					throw DescriptionError(argv[1], 0, "cannot write " + sheet.string());
			}
			if (!writeFile(file.string(), collection.collectionFile()))
				throw DescriptionError(argv[1], 0, "cannot write " + file.string());
		}
	} catch (const DescriptionError& error) {
		std::fprintf(stderr, "%s\n", error.what());
		return 1;
	}
	return 0;
}
