// Level events, the achievement pop-ups and the end of a level.
#include "game/play/GGamePlayScene.h"

using namespace korvix;

namespace quellbay {

bool GGamePlayScene::completeLevel(bool) { return true; }
void GGamePlayScene::checkMoneyAchievements() {}
bool GGamePlayScene::showNextAchievement() { return false; }
bool GGamePlayScene::openLevelCompleted() { return false; }

} // namespace quellbay
