// The play screen's share of the tutorial.
#include "game/play/GGamePlayScene.h"

using namespace korvix;

namespace quellbay {

bool GGamePlayScene::skipTutorial() { return false; }

} // namespace quellbay
