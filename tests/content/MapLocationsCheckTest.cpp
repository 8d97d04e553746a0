/*
 * Follows the location buttons of the built map scene to their level folders. A folder with a mini
 * game configuration needs a score entry under its own name; any other needs its paths and a
 * configuration that loads, whose Name has to lead to the same score entry. The scores are loaded
 * once and shared by all locations.
 */
#include "tests/content/CContentCheckBed.h"

#include "engine/content/ContentTypeCode.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelScores.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// Every location of the map opens a level folder that exists, with a score
// entry under the name the play screen looks it up by ("level" and the
// configuration's Name), so no choice on the map leads back to it unplayed.
TEST(MapLocationsCheck, EveryLocationNamesALevelFolderWithItsScores)
{
	CContentCheckBed bed(BUILT_ASSETS_FOLDER, std::wstring());
	io::IFileSystem* files = bed.Application->getFileSystem();
	auto scores = CSmartPointer<quellbay::GLevelScores>::adopt(new quellbay::GLevelScores());
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader("levels/common/LevelScores.xml"));
	ASSERT_TRUE(reader && scores->load(reader.get()));
	// Rests on lookup() adding an entry for a name it does not know: an unchanged count means the
	// name was there. A failed question leaves its new entry behind, so asking for that name again
	// would answer true.
	const auto hasScores = [&](const std::string& name) {
		const size_t before = scores->getCount();
		scores->lookup(name);
		return scores->getCount() == before;
	};

	auto map = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, "scenes/MapScene.kscn", false));
	auto* root = dynamic_cast<BaseNode*>(map.get());
	ASSERT_TRUE(root);
	BaseNode* locations = root->findChild(NameId("LocationButtons"), -1);
	ASSERT_TRUE(locations);
	size_t count = 0;
	for (uint32_t i = 0; i < locations->getChildCount(); ++i) {
		auto* location = dynamic_cast<quellbay::GMapLocationButton*>(locations->getChild(i));
		if (!location)
			continue;
		++count;
		const std::string name = location->getAssociatedLevelName();
		// i counts all children, so it can run ahead of count when other nodes lie between the
		// buttons.
		SCOPED_TRACE("location " + std::to_string(i) + ": " + name);
		const std::string folder = "levels/" + name + "/";
		EXPECT_TRUE(files->fileExists(folder + "Level.kscn"));
		// This file alone marks a mini game; the level paths and level configuration are not asked
		// of it.
		if (files->fileExists(folder + "MiniGameConfiguration.xml")) {
			EXPECT_TRUE(hasScores(name));
			continue;
		}
		EXPECT_TRUE(files->fileExists(folder + "LevelPaths.xml"));
		auto configuration = CSmartPointer<quellbay::GLevelConfiguration>::adopt(new quellbay::GLevelConfiguration());
		auto configurationReader =
			CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader(folder + "LevelConfiguration.xml"));
		ASSERT_TRUE(configurationReader && configuration->load(configurationReader.get()));
		// A Name of "3" gives "level3", which has to be the folder's name too, as in
		// "levels/level3/".
		const std::string key = "level" + toUtf8(configuration->getName());
		EXPECT_EQ(key, name) << "the scores are looked up by the configuration's Name";
		EXPECT_TRUE(hasScores(key));
	}
	// A button that is missing or of another class is passed over above, so the fixed number is
	// what reveals it.
	EXPECT_EQ(count, 24u);
}

} // namespace
} // namespace korvix::test
