// The money, income, rating and goals displays.
#include "game/play/GGamePlayScene.h"

using namespace korvix;

namespace quellbay {

bool GGamePlayScene::refreshHud() { return true; }
void GGamePlayScene::fillLevelInfoTab() {}
void GGamePlayScene::setupGoals() {}

} // namespace quellbay
