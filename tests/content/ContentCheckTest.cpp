#include "tests/content/CContentCheckBed.h"
#include "tests/content/CContentReferences.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CDemoScene.h"
#include "tests/support/CTemporaryFolder.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/State.h"

#include <gtest/gtest.h>
#include <sstream>

namespace korvix::test {
namespace {

// One row of ContentExpectations.xml: a node that code looks up in a scene
// file, its class, and the states that must exist and end.
struct SNodeRow
{
	std::string Scene;
	std::string Path;
	std::wstring Class;
	std::vector<std::string> States;
	int BoundMs = 5000;
	// the states loop by design: they only have to exist
	bool Looping = false;
};

struct SExpectations
{
	std::vector<SNodeRow> Nodes;
	std::vector<std::string> Cues;
	std::vector<std::string> Keys;
};

std::vector<std::string> split(const std::string& text, char separator)
{
	std::vector<std::string> parts;
	std::istringstream stream(text);
	std::string part;
	while (std::getline(stream, part, separator)) {
		if (!part.empty())
			parts.push_back(part);
	}
	return parts;
}

SExpectations readExpectations(io::IFileSystem* files)
{
	SExpectations expectations;
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(CONTENT_EXPECTATIONS_FILE));
	EXPECT_TRUE(reader) << CONTENT_EXPECTATIONS_FILE;
	while (reader && reader->read()) {
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Node") {
			SNodeRow row;
			row.Scene = toUtf8(reader->getAttributeValue(L"Scene"));
			row.Path = toUtf8(reader->getAttributeValue(L"Path"));
			row.Class = reader->getAttributeValue(L"Class");
			row.States = split(toUtf8(reader->getAttributeValue(L"States")), ';');
			row.BoundMs = reader->getAttributeValueAsInt(L"Bound", 5000);
			row.Looping = reader->getAttributeValue(L"Looping") == L"true";
			expectations.Nodes.push_back(row);
		} else if (reader->getNodeName() == L"Cue") {
			expectations.Cues.push_back(toUtf8(reader->getAttributeValue(L"Name")));
		} else if (reader->getNodeName() == L"Key") {
			expectations.Keys.push_back(toUtf8(reader->getAttributeValue(L"Name")));
		}
	}
	return expectations;
}

std::string problemLines(const CCapturingLogSink& sink, size_t from)
{
	std::string lines;
	for (size_t i = from; i < sink.Lines.size(); ++i) {
		if (sink.Lines[i].Level >= ELL_WARNING)
			lines += sink.Lines[i].Text + " (" + sink.Lines[i].Source + ")\n";
	}
	return lines;
}

struct SMount
{
	const char* Label;
	std::string Path;
	bool Keyed;
};

void PrintTo(const SMount& mount, std::ostream* stream) { *stream << mount.Path; }

class ContentCheck : public testing::TestWithParam<SMount>
{
};

std::wstring assetsKey()
{
	const std::string key = readWholeFile(ASSETS_KEY_FILE);
	return std::wstring(key.begin(), key.end());
}

// The built content, as the program finds it: what loads first loads, every
// scene file loads without a warning, everything a file names exists, and
// every node and state that code relies on is there and ends.
TEST_P(ContentCheck, EverythingTheContentNamesExists)
{
	CScopedLogCapture log;
	// the demo's root class, as every test of this program knows it
	CDemoScene::registerClass();
	CContentCheckBed bed(GetParam().Path, GetParam().Keyed ? assetsKey() : std::wstring());
	const std::vector<std::string> files = bed.listFiles();
	ASSERT_FALSE(files.empty());
	if (GetParam().Keyed) {
		// the archive is packed from the whole folder, after everything in it was made
		EXPECT_EQ(files, listFolderFiles(BUILT_ASSETS_FOLDER));
	}

	const size_t beforeLoadFirst = log.sink().Lines.size();
	EXPECT_TRUE(bed.LoadedFirst.load("LoadFirst.xml"));
	EXPECT_EQ(problemLines(log.sink(), beforeLoadFirst), "");

	size_t scenes = 0;
	for (const std::string& name : files) {
		if (name.size() < 5 || name.compare(name.size() - 5, 5, ".kscn") != 0)
			continue;
		++scenes;
		const size_t before = log.sink().Lines.size();
		auto root = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, name, false));
		EXPECT_TRUE(dynamic_cast<BaseNode*>(root.get())) << name << " does not load as a node tree";
		EXPECT_EQ(problemLines(log.sink(), before), "") << name;
	}
	EXPECT_GT(scenes, 0u);

	CContentReferences references(bed);
	for (const std::string& name : files)
		references.checkFile(name);
	const SExpectations expectations = readExpectations(bed.Application->getFileSystem());
	for (const std::string& cue : expectations.Cues)
		references.checkCue("ContentExpectations.xml", cue);
	for (const std::string& key : expectations.Keys)
		references.checkKey("ContentExpectations.xml", key);
	std::string problems;
	for (const std::string& problem : references.problems())
		problems += problem + "\n";
	EXPECT_EQ(problems, "");

	ASSERT_FALSE(expectations.Nodes.empty());
	for (const SNodeRow& row : expectations.Nodes) {
		SCOPED_TRACE(row.Scene + " " + row.Path);
		auto content = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, row.Scene, false));
		auto* root = dynamic_cast<BaseNode*>(content.get());
		ASSERT_TRUE(root) << "the scene file does not load";
		// states run on a shown scene's timers: a tree that is no scene is shown inside one
		CSmartPointer<SceneNode> scene(dynamic_cast<SceneNode*>(root));
		if (!scene) {
			scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(bed.Content.get(), "")));
			scene->addChild(root);
		}
		ASSERT_TRUE(bed.Scenes->showScene(scene.get()));
		bed.advance(10);
		BaseNode* node = root;
		for (const std::string& part : split(row.Path, '/')) {
			node = node ? node->findChild(NameId(part), 1) : nullptr;
		}
		ASSERT_TRUE(node) << "no such child";
		EXPECT_EQ(std::wstring(node->getTypeName()), row.Class);
		for (const std::string& stateName : row.States) {
			State* state = node->getState(NameId(stateName));
			ASSERT_TRUE(state) << "no state " << stateName;
			if (row.Looping)
				continue;
			node->setState(NameId(stateName), nullptr, NameId());
			int elapsed = 0;
			while (state->isRunning() && elapsed < row.BoundMs) {
				bed.advance(10);
				elapsed += 10;
			}
			EXPECT_FALSE(state->isRunning()) << "the state " << stateName << " has not ended after " << row.BoundMs
											 << " ms";
		}
		bed.Scenes->showScene(nullptr);
		bed.advance(10);
		// the next row starts from a fresh tree: a scene class's own clock must not run on across rows
		bed.Content->removeContent(root);
	}
}

INSTANTIATE_TEST_SUITE_P(BuiltContent, ContentCheck,
	testing::Values(SMount{"Folder", BUILT_ASSETS_FOLDER, false}, SMount{"Archive", BUILT_ASSETS_ARCHIVE, true}),
	[](const testing::TestParamInfo<SMount>& info) { return std::string(info.param.Label); });

} // namespace
} // namespace korvix::test
