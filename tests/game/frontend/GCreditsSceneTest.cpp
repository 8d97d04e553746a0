/*
 * Enters the credits through the main menu's button, leaves them by one of three inputs and checks
 * that the menu is back on top of the stack. The clock of the bed moves only when the test
 * advances it, so a transition has to be given its time before the stack is compared. A second
 * suite opens the credits directly and checks that a letter key is refused and leaves them open.
 */
#include "engine/core/VirtualKeyCodes.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GCreditsScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::stateOf;

enum class EWayBack
{
	BackButton,
	Escape,
	Enter
};

class GCreditsSceneTest : public testing::TestWithParam<EWayBack>
{
};

TEST_P(GCreditsSceneTest, BackButtonEscAndEnterAllGoBackToTheMenu)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	ASSERT_TRUE(menu && bed.press(menu, "Scene/CreditsButton"));
	bed.advance(600);
	SceneNode* credits = bed.game()->getMainSceneManager()->getActiveScene();
	ASSERT_TRUE(credits && credits->isKindOf(EGT_CREDITS_SCENE));
	EXPECT_FALSE(bed.press(credits, "Scene/Line1"));
	switch (GetParam()) {
	case EWayBack::BackButton:
		EXPECT_TRUE(bed.press(credits, "Scene/BackButton"));
		break;
	case EWayBack::Escape:
		EXPECT_TRUE(bed.keyUpAt(credits, VK_ESCAPE));
		break;
	case EWayBack::Enter:
		EXPECT_TRUE(bed.keyUpAt(credits, VK_RETURN));
		break;
	}
	// Only 10 ms, so that the slide's state is read while it is still running.
	bed.advance(10);
	// the menu slides back in
	EXPECT_EQ(stateOf(menu->findChild(NameId("Scene"), 1)), "NavBackToSlide");
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMainMenuScene > GBaseSceneNode");
}

std::string wayName(const testing::TestParamInfo<EWayBack>& info)
{
	// Indexed by the enumerator's value, so the order has to follow EWayBack: Enter is 2 and picks
	// the third name.
	const char* names[] = {"BackButton", "Escape", "Enter"};
	return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, GCreditsSceneTest, testing::Values(EWayBack::BackButton, EWayBack::Escape, EWayBack::Enter),
	wayName);

TEST(GCreditsSceneKeysTest, OtherKeysAreNotTaken)
{
	CFrontEndBed bed;
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* credits = bed.open("scenes/CreditsScene.kscn", true);
	ASSERT_TRUE(credits);
	EXPECT_FALSE(bed.keyUpAt(credits, 'A'));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GCreditsScene > GBaseSceneNode");
}

} // namespace
} // namespace quellbay
