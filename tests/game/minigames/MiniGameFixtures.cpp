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
	for (const char* file : {"atlases/Minigame1.xml", "atlases/Minigame2.xml", "atlases/Minigame3.xml",
			 "atlases/Minigame4.xml", "atlases/ObjMenu.xml"}) {
		auto atlas = CSmartPointer<CContent>::adopt(
			game()->getContentManager()->getContent(ECT_ATLAS_TEXTURE_COLLECTION, file, true));
		EXPECT_TRUE(atlas) << file;
		game()->getContentManager()->addContent(atlas.get());
		// The bed keeps its own reference, so the content lives as long as the bed.
		Held.push_back(atlas);
	}
	// the hint trail's emitter, as the start-up loads it
	auto particles = CSmartPointer<CContent>::adopt(
		game()->getContentManager()->getContent(ECT_PARTICLE_COLLECTION, "scenes/ParticleCollection.xml", true));
	EXPECT_TRUE(particles);
	game()->getContentManager()->addContent(particles.get());
	Held.push_back(particles);
}

GMiniGameAuctionScene* CMiniGameBed::openAuctionOverActive(const std::string& configuration)
{
	return nodeCast<GMiniGameAuctionScene>(openGameOverActive(AuctionFolder, configuration));
}

GMiniGameScene* CMiniGameBed::openGameOverActive(const std::string& folder, const std::string& configuration)
{
	SceneNode* active = game()->getMainSceneManager()->getActiveScene();
	auto loader = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(game()->getContentManager(), "")));
	// Without an active scene there is nothing to open over, and the caller gets null instead of a
	// half-built stack.
	if (!active || !active->openScene(loader.get(), true, NameId("NavFrom"), NameId("NavTo")))
		return nullptr;
	advance(600);
	auto loaded = CSmartPointer<BaseNode>::adopt(game()->getContentManager()->loadScene(folder + "Level.kscn"));
	auto* minigame = nodeCast<GMiniGameScene>(loaded.get());
	if (!minigame)
		return nullptr;
	// An empty text means the level's own file, which must load. Any other text is parsed
	// directly, letting a test set its own limits. Either way the game is configured before it
	// opens.
	if (configuration.empty()) {
		EXPECT_TRUE(minigame->loadConfiguration(folder));
	} else {
		korvix::test::CLevelXml xml(configuration);
		minigame->readConfiguration(xml.reader());
	}
	if (!loader->openScene(minigame, true, NameId("NavFrom"), NameId("NavTo")))
		return nullptr;
	advance(600);
	// The caller does not own the game; the pointer is good while the game stays open.
	return minigame;
}

} // namespace quellbay::test
