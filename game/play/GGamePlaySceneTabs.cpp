// The action panel's tabs: what each shows for the selected building.
#include "game/play/GGamePlayScene.h"

#include "engine/nodes/ListNode.h"
#include "engine/scene/ControlNode.h"

using namespace korvix;

namespace quellbay {

void GGamePlayScene::showControl(BaseNode* node, bool shown)
{
	if (!node)
		return;
	node->setVisible(shown);
	if (auto* control = dynamic_cast<ControlNode*>(node))
		control->setEnabled(shown);
}

void GGamePlayScene::fillPlaceTab() {}
void GGamePlayScene::fillBuildingTab() {}
void GGamePlayScene::fillBuyTab() {}
void GGamePlayScene::fillOfferTab() {}
void GGamePlayScene::setupHotelButtons(GBuildingNode*, BaseNode*) {}
void GGamePlayScene::setupCustomServiceButtons(GBuildingNode*, BaseNode*) {}
void GGamePlayScene::setupJoyButtons(GBuildingNode*, BaseNode*) {}
void GGamePlayScene::setFeatureButtonProgress(BaseNode*, float) {}
void GGamePlayScene::fillBuildingInfo(BaseNode*, const GBuildingConfiguration*, GBuildingNode*, bool) {}
void GGamePlayScene::getTaskTexts(GBuildingNode*, std::wstring& title, std::wstring& hint)
{
	title.clear();
	hint.clear();
}
void GGamePlayScene::updateMaterialsTab() {}
void GGamePlayScene::updateWorkersTab() {}
void GGamePlayScene::fillMaterialsList() {}
void GGamePlayScene::fillWorkersList() {}
void GGamePlayScene::refreshAllTabs() {}
void GGamePlayScene::refreshBuildListAffordability(int32_t) {}
void GGamePlayScene::buildFromList(ListNode*, int32_t) {}

} // namespace quellbay
