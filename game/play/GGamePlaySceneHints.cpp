// Hints, tooltips and the pointer's hover over the panel and the field.
#include "game/play/GGamePlayScene.h"

using namespace korvix;

namespace quellbay {

void GGamePlayScene::showPlaceHint(ControlNode*) {}
void GGamePlayScene::showBuildingTabHint(ControlNode*) {}
void GGamePlayScene::showBuyTabHint(ControlNode*) {}
void GGamePlayScene::showOfferTabHint(ControlNode*) {}

} // namespace quellbay
