#include "tests/game/minigames/MiniGameFixtures.h"

#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

CMiniGameBed::CMiniGameBed()
{
	for (const char* file : {"atlases/Minigame1.xml", "atlases/Minigame4.xml", "atlases/ObjMenu.xml"}) {
		auto atlas = CSmartPointer<CContent>::adopt(
			game()->getContentManager()->getContent(ECT_ATLAS_TEXTURE_COLLECTION, file, true));
		EXPECT_TRUE(atlas) << file;
		game()->getContentManager()->addContent(atlas.get());
	}
}

GMiniGameAuctionScene* CMiniGameBed::openAuctionOverActive(const std::string& configuration)
{
	SceneNode* active = game()->getMainSceneManager()->getActiveScene();
	auto loader = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(game()->getContentManager(), "")));
	if (!active || !active->openScene(loader.get(), true, NameId("NavFrom"), NameId("NavTo")))
		return nullptr;
	advance(600);
	auto loaded = CSmartPointer<BaseNode>::adopt(
		game()->getContentManager()->loadScene(std::string(AuctionFolder) + "Level.kscn"));
	auto* auction = nodeCast<GMiniGameAuctionScene>(loaded.get());
	if (!auction)
		return nullptr;
	if (configuration.empty()) {
		EXPECT_TRUE(auction->loadConfiguration(AuctionFolder));
	} else {
		korvix::test::CLevelXml xml(configuration);
		auction->readConfiguration(xml.reader());
	}
	if (!loader->openScene(auction, true, NameId("NavFrom"), NameId("NavTo")))
		return nullptr;
	advance(600);
	return auction;
}

} // namespace quellbay::test
