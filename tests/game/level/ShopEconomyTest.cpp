// The shop of the game with the game's own upgrades and level scores: walking
// the map in play order, a player who won every ordinary level before at its
// plain score (and nothing in the mini games) finds each upgrade the next level
// asks for on sale, can pay for it and buys it.
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "game/frontend/GMapScene.h"
#include "game/frontend/GShopButton.h"
#include "game/frontend/GShopScene.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::childAt;

constexpr int LastLevel = 21;

// The map's location of an ordinary level: a mini game follows every seventh.
int locationOf(int levelNumber) { return GMapScene::locationOfObligatoryLevel(levelNumber); }

template <class TConfiguration>
void loadAsset(TConfiguration* configuration, const std::string& path)
{
	korvix::test::CLevelXml xml(korvix::test::readAssetFile(path));
	ASSERT_TRUE(configuration->load(xml.reader())) << path;
}

TEST(ShopEconomyTest, PlainScoresBuyWhatEachLevelAsksForInTheShop)
{
	for (int level = 3; level <= LastLevel; ++level) {
		SCOPED_TRACE("before level" + std::to_string(level));
		CFrontEndBed bed;
		GUpgradesConfiguration* upgrades = bed.game()->getUpgradesConfiguration();
		loadAsset(upgrades, "levels/common/UpgradesConfiguration.xml");
		auto scores = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
		loadAsset(scores.get(), "levels/common/LevelScores.xml");

		// the scores list runs by location: the mini games before this level scored nothing
		std::vector<int> byLocation(static_cast<size_t>(locationOf(level)), 0);
		for (int won = 1; won < level; ++won)
			byLocation[static_cast<size_t>(locationOf(won))] = scores->lookup("level" + std::to_string(won)).Score;
		std::string scoreList, bought;
		for (int score : byLocation)
			scoreList += (scoreList.empty() ? "" : ";") + std::to_string(score);
		std::vector<std::string> asked;
		for (const auto& [name, upgrade] : upgrades->getUpgrades()) {
			if (upgrade->getPrice() <= 0)
				continue;
			if (upgrade->getObligatoryLevel() < level)
				bought += (bought.empty() ? "" : ";") + name.toString();
			else if (upgrade->getObligatoryLevel() == level)
				asked.push_back(name.toString());
		}

		CProfile* player = bed.addActivePlayer(L"Ann");
		player->setString("Scores", scoreList);
		player->setString("BoughtUpgrades", bought);
		player->setInt("MaxUnlockedLevelIndex", locationOf(level));
		player->setInt("LevelIndex", locationOf(level));
		player->setBool("ShowTutorialOn", false);
		bed.showStandIn<GBaseSceneNode>();
		auto* shop = nodeCast<GShopScene>(bed.open("scenes/ShopScene.kscn"));
		ASSERT_TRUE(shop);
		for (const std::string& name : asked) {
			auto* button = nodeCast<GShopButton>(childAt(shop, "Scene/ShopButtons/" + name));
			ASSERT_TRUE(button) << name << " has no button in the shop";
			EXPECT_FALSE(button->isLocked()) << name << " is not on sale yet";
			EXPECT_TRUE(button->isEnabled()) << name << " costs more than the " << shop->getMoney() << " points left";
			bed.press(shop, "Scene/ShopButtons/" + name);
			EXPECT_TRUE(button->isBought()) << name;
		}
		EXPECT_GE(shop->getMoney(), 0);
	}
}

} // namespace
} // namespace quellbay
