/*
 * Walks the level files of the built content, keeps those whose root is one of the two
 * hidden-object scene kinds and holds each against its own data. The names of the children of
 * "HitObjects" are the keys: they are looked up in the hint paths that the level's configuration
 * points to. Where the root is a GMiniGameHidden2Scene, the same names are also matched with its
 * preview files, in both directions.
 */
#include "tests/content/CContentCheckBed.h"

#include "engine/content/ContentTypeCode.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/AtlasTexture.h"
#include "game/app/GameTypeIds.h"
#include "game/level/GLevelPaths.h"
#include "game/minigames/GMiniGameHidden2Scene.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// The sizes are compared first: for a text shorter than the ending the unsigned subtraction would
// wrap and compare() would throw.
bool endsWith(const std::string& text, const std::string& end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The "Value" of the configuration's "HintPaths"; empty without one.
std::string hintPathsOf(io::IFileSystem* files, const std::string& configuration)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(configuration));
	// Without a reader the loop does not start, and the answer is the same empty text as for a
	// file without the element.
	while (reader && reader->read()) {
		if (reader->getNodeType() == io::EXML_ELEMENT && reader->getNodeName() == L"HintPaths")
			return toUtf8(reader->getAttributeValue(L"Value"));
	}
	return std::string();
}

// A hidden-object game is played by finding: each level of one has objects
// to find, a hint path named after each, and in the second game a preview
// picture of each.
TEST(HiddenObjectsCheck, EveryObjectHasItsHintPathAndItsPreview)
{
	CContentCheckBed bed(BUILT_ASSETS_FOLDER, std::wstring());
	ASSERT_TRUE(bed.LoadedFirst.load("LoadFirst.xml"));
	io::IFileSystem* files = bed.Application->getFileSystem();
	size_t games = 0;
	for (const std::string& name : bed.listFiles()) {
		// rfind() from position 0 can match only at the start, so it tests the prefix. The slash
		// in the ending keeps out a name such as "levels/a/OldLevel.kscn".
		if (name.rfind("levels/", 0) != 0 || !endsWith(name, "/Level.kscn"))
			continue;
		auto level = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, name, false));
		auto* root = dynamic_cast<BaseNode*>(level.get());
		if (!root || !(root->isKindOf(quellbay::EGT_MINI_GAME_HIDDEN_SCENE) ||
						 root->isKindOf(quellbay::EGT_MINI_GAME_HIDDEN2_SCENE)))
			continue;
		SCOPED_TRACE(name);
		++games;
		// Keeps the slash: "levels/a/Level.kscn" gives "levels/a/".
		const std::string folder = name.substr(0, name.size() - std::string("Level.kscn").size());
		BaseNode* scene = root->findChild(NameId("Scene"), 1);
		BaseNode* game = scene ? scene->findChild(NameId("Game"), 1) : nullptr;
		BaseNode* objects = game ? game->findChild(NameId("HitObjects"), 1) : nullptr;
		// Any of the three nodes missing ends here, and with it the whole test, since objects is
		// used unguarded below.
		ASSERT_TRUE(objects);
		EXPECT_GT(objects->getChildCount(), 0u) << "nothing to find";

		const std::string pathsFile = hintPathsOf(files, folder + "MiniGameConfiguration.xml");
		auto paths = CSmartPointer<quellbay::GLevelPaths>::adopt(new quellbay::GLevelPaths());
		auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(pathsFile));
		ASSERT_TRUE(reader && paths->load(reader.get())) << "the hint paths " << pathsFile;
		for (uint32_t i = 0; i < objects->getChildCount(); ++i) {
			const NameId object = objects->getChild(i)->getName();
			EXPECT_TRUE(paths->getRandomCarPath(object)) << "no hint path for " << object.toString();
		}

		auto* second = nodeCast<quellbay::GMiniGameHidden2Scene>(root);
		if (!second)
			continue;
		auto configuration =
			CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(folder + "MiniGameConfiguration.xml"));
		ASSERT_TRUE(configuration);
		// Has to come before getPreviewFiles() is asked, as the items are taken from the
		// configuration.
		second->readConfiguration(configuration.get());
		for (uint32_t i = 0; i < objects->getChildCount(); ++i) {
			const NameId object = objects->getChild(i)->getName();
			const auto entry = second->getPreviewFiles().find(object);
			// An assertion and not an expectation, because entry is dereferenced next.
			ASSERT_NE(entry, second->getPreviewFiles().end()) << "no item for " << object.toString();
			// The item holds a bare name: "cup" becomes the preview folder followed by "cup.png".
			const std::string picture = quellbay::GMiniGameHidden2Scene::PreviewFolder + entry->second + ".png";
			auto preview = CSmartPointer<AtlasTexture>::adopt(bed.Content->loadAtlasTexture(picture, false));
			EXPECT_TRUE(preview) << "no preview " << picture;
		}
		// The other direction finds items left over for objects that the level does not have.
		for (const auto& [item, file] : second->getPreviewFiles())
			EXPECT_TRUE(objects->findChild(item, 1)) << "the item " << item.toString() << " names no object";
	}
	// A level that fails to load is passed over above without a word, and this count is what shows
	// it. It has to change when such a level is added or removed.
	EXPECT_EQ(games, 2u);
}

} // namespace
} // namespace korvix::test
