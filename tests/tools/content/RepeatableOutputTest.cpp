/*
 * Builds the project's real content twice with all four tools and compares the two asset trees.
 * The art tool's pictures and list go to a work folder, from which the atlas tool makes its
 * sheets; fonts and sounds go straight to the assets. Only the asset folders are compared.
 */
#include "tests/support/CTemporaryFolder.h"
#include "tests/tools/content/ContentToolRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// Keys are paths relative to the folder, so trees in different places can be matched by name.
std::map<std::string, std::string> filesBelow(const std::string& folder)
{
	std::map<std::string, std::string> files;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
		if (entry.is_regular_file())
			files[std::filesystem::relative(entry.path(), folder).generic_string()] = readWholeFile(entry.path().string());
	}
	return files;
}

// The content's own descriptions, made twice into two folders, give the same
// files byte for byte.
TEST(ContentTools, SameInputsGiveTheSameBytes)
{
	CTemporaryFolder first, second;
	for (const CTemporaryFolder* root : {&first, &second}) {
		const std::string out = *root / "assets", work = *root / "work";
		// A braced list is evaluated from left to right, so pictures.txt exists before the atlas
		// tool reads it.
		const SToolRun runs[] = {
			runContentTool(FONT_TOOL_PROGRAM, {DESCRIPTIONS_FOLDER "/fonts.txt", DEJAVU_FOLDER, ASSETS_FOLDER, out}),
			runContentTool(ART_TOOL_PROGRAM, {DESCRIPTIONS_FOLDER "/art.txt", DESCRIPTIONS_FOLDER "/palette.txt",
				DEJAVU_FOLDER, work + "/pictures", work + "/pictures.txt"}),
			runContentTool(ATLAS_TOOL_PROGRAM, {work + "/pictures.txt", out}),
			runContentTool(SOUND_TOOL_PROGRAM, {DESCRIPTIONS_FOLDER "/sounds.txt", out}),
		};
		for (const SToolRun& run : runs)
			ASSERT_EQ(run.Status, 0) << run.Output;
	}
	const auto a = filesBelow(first / "assets"), b = filesBelow(second / "assets");
	ASSERT_FALSE(a.empty());
	// Equal counts, with every name of the first tree found in the second, mean the same set of
	// files.
	ASSERT_EQ(a.size(), b.size());
	size_t kinds[4] = {0, 0, 0, 0};
	for (const auto& [name, bytes] : a) {
		ASSERT_TRUE(b.count(name)) << name;
		// Compared as a bool so that a mismatch does not print whole binary files.
		EXPECT_TRUE(bytes == b.at(name)) << name << " differs between the two runs";
		const std::string extension = std::filesystem::path(name).extension().string();
		kinds[0] += extension == ".kfnt";
		kinds[1] += extension == ".png";
		kinds[2] += extension == ".xml";
		kinds[3] += extension == ".wav" || extension == ".ogg";
	}
	for (size_t count : kinds)
		EXPECT_GT(count, 0u);
}

} // namespace
} // namespace korvix::test
