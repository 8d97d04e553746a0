// What the panel's buttons and purchase lists do: one row per control name.
#include "game/play/GGamePlayScene.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GPurchaseOption.h"
#include "game/play/GLevelObjectivesScene.h"


namespace quellbay {

using namespace korvix;

// Null is accepted, so the rows and onControlUnhovered() can pass a tooltip member without testing
// it first; those members start as null.
void GGamePlayScene::hideNode(BaseNode* node)
{
	if (node)
		node->setVisible(false);
}

// Runs this scene's selection handler directly on the building, with an event made just for the
// call. The rows use it after changing the selected place, so that the panel is brought up to date
// as for a new selection.
void GGamePlayScene::selectAgain(GBuildingNode* building)
{
	CScopedEvent<GBuildingSelectionEvent> event(building, building);
	onBuildingSelection(event.get());
}

// The base class is asked first; then the control's name picks one row of the table, and that
// row's answer becomes the result. The answers differ by row: the offer, tutorial and goals rows
// answer false even after they have acted. A name without a row also gives false.
bool GGamePlayScene::onControlPressed(CEventControlActivated* event)
{
	if (GBaseSceneNode::onControlPressed(event))
		return true;
	// any press closes a shown tip
	if (TipWindow && TipWindow->isVisible() && TipTimer > 0) {
		// With the timer at 0 the test above fails for a further press, so the window is not sent
		// to "NavFrom" a second time while it is still visible.
		TipTimer = 0;
		TipWindow->setState(NameId("NavFrom"), nullptr, NameId());
	}
	const BaseNode* control = event->getControl();
	if (!control)
		return false;
	// A counted reference held until the method returns: a row may open another scene or change
	// the level, and this scene must outlive the row that is using it.
	CSmartPointer<BaseNode> self(this);
	GGameLevelScene* level = Level.get();
	// Null without a level or a selection. Some rows test it themselves, others hand it on to the
	// level as it is.
	GBuildingNode* b = level ? level->getSelectedBuilding() : nullptr;
	// each row answers the press's result; a row whose condition fails does nothing
	using Row = bool (*)(GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b);
	struct SRow
	{
		NameId Control;
		Row Act;
	};
	// Built once, on the first press that gets this far. The lambdas capture nothing, which is
	// what lets them convert to the plain function pointer Row; everything they need has to come
	// in through the three parameters.
	static const SRow rows[] = {
		{NameId("MenuButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) {
				screen.openOver("scenes/InGameMenuScene.kscn");
				return true;
			}},
		{NameId("HelpButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) {
				screen.openOver("scenes/HelpScene.kscn");
				return true;
			}},
		{NameId("HotelsButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) { return screen.openBuildCategory(ET_HOTELS); }},
		{NameId("JoysButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) { return screen.openBuildCategory(ET_JOYS); }},
		{NameId("FactoriesButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) { return screen.openBuildCategory(ET_FACTORIES); }},
		{NameId("BackToBuildButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) {
				if (screen.ActionsTabs)
					screen.ActionsTabs->setActiveTab(ET_PLACE, false);
				screen.fillPlaceTab();
				// Null puts the general text back in place of the hint of a button hovered
				// earlier.
				screen.showPlaceHint(nullptr);
				return true;
			}},
		{NameId("DestroyButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				// The costs tooltip goes away only when the level carried the demolition out.
				// After a refusal it stays, and the press is answered true in both cases. The
				// upgrade, repair and clean rows follow the same pattern.
				if (level && level->demolishBuilding(b))
					hideNode(screen.WorkersTooltip);
				return true;
			}},
		{NameId("UpgradeButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				if (level && level->upgradeBuilding(b))
					hideNode(screen.MaterialsWorkersTooltip);
				return true;
			}},
		{NameId("AbortButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				// Only states 1 to 3 go on to the abort; with state 0 or 4 the row ends here.
				// showBuildingTabHint() draws the same line when it decides whether to show the
				// task's texts.
				if (!level || !b || b->getState() < 1 || b->getState() > 3)
					return true;
				b->abortTask();
				// The remembered hover is dropped before the selection runs again, because the
				// configuration noted when the pointer came in need not be the place's
				// configuration after the abort.
				screen.HoveredPlace = nullptr;
				screen.HoveredConfiguration = nullptr;
				screen.highlightPlaces(nullptr, nullptr);
				screen.selectAgain(b);
				level->recalculate();
				return true;
			}},
		{NameId("RepairButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				if (level && level->repairBuilding(b))
					hideNode(screen.MaterialsWorkersTooltip);
				return true;
			}},
		{NameId("CleanButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				if (level && level->cleanBuilding(b))
					hideNode(screen.MaterialsWorkersTooltip);
				return true;
			}},
		{NameId("SellButton"),
			[](GGamePlayScene&, GGameLevelScene* level, GBuildingNode* b) {
				if (!level || !b || !b->isOwned())
					return true;
				// One button serves both directions: a place that is for sale is taken off the
				// market, another one is put on it.
				b->setForSale(!b->isForSale());
				level->recalculate();
				b->postPanelRefresh();
				return true;
			}},
		{NameId("BuyButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				// The checks run from left to right, so the purchase is tried only after
				// canBuyBuilding() agrees, and the panel changes only when the purchase itself
				// succeeds.
				if (level && b && level->canBuyBuilding(b) && level->buyBuilding(b)) {
					hideNode(screen.MoneyTooltip);
					screen.selectAgain(b);
				}
				return true;
			}},
		{NameId("AcceptSellOfferButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				// Selection and money achievements follow only an accepted request; if the level
				// refuses it, nothing is refreshed.
				if (level && b && b->isOwned() && level->acceptBuyRequest(b)) {
					screen.selectAgain(b);
					screen.checkMoneyAchievements();
				}
				return false;
			}},
		{NameId("DeclineSellOfferButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				if (level && b && b->isOwned()) {
					b->declineBuyRequest();
					screen.selectAgain(b);
				}
				return false;
			}},
		{NameId("SkipTutorialButton"),
			[](GGamePlayScene& screen, GGameLevelScene*, GBuildingNode*) {
				screen.skipTutorial();
				return false;
			}},
		{NameId("GoalsButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode*) {
				CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
				// adopt() takes over the reference that loadScene() hands out, so the dialog is
				// released at the end of the row unless openScene() keeps it. Without a content
				// manager the pointer is null and nothing opens.
				auto dialog = CSmartPointer<BaseNode>::adopt(
					content ? content->loadScene("scenes/LevelObjectivesScene.kscn", false) : nullptr);
				// The kind is tested first because the static_cast below checks nothing itself.
				if (dialog && dialog->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE)) {
					// The level is set before the scene opens, so the dialog already has it when
					// it appears.
					static_cast<GLevelObjectivesScene*>(dialog.get())->setLevelScene(level);
					screen.openScene(static_cast<SceneNode*>(dialog.get()), true, NameId("NavFrom"), NameId("NavTo"));
				}
				return false;
			}},
		{NameId("CustomServeButton"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) {
				if (!level)
					return true;
				const GBuildingConfiguration* c = b ? b->getConfiguration() : nullptr;
				// Three ways from here: no configuration or a type below 3 asks for service,
				// problem 3 restores, anything else starts feature 0. A type 5 building with
				// problem 3 is restored; with problem 0 its feature starts. Past this test b is
				// not null, since c was read from it.
				if (!c || c->getType() < 3) {
					level->requestService(b);
					return true;
				}
				if (b->getProblem() == 3) {
					level->restoreBuilding(b);
					hideNode(screen.MaterialsWorkersTooltip);
				} else {
					level->activateFeature(b, 0);
					hideNode(screen.MoneyTooltip);
				}
				return true;
			}},
		{NameId("ActiveFeature1Button"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) { return screen.activateAndRefill(level, b, 0); }},
		{NameId("ActiveFeature2Button"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) { return screen.activateAndRefill(level, b, 1); }},
		{NameId("ActiveFeature3Button"),
			[](GGamePlayScene& screen, GGameLevelScene* level, GBuildingNode* b) { return screen.activateAndRefill(level, b, 2); }},
	};
	const NameId name = control->getName();
	for (const SRow& row : rows)
		if (row.Control == name)
			return row.Act(*this, level, b);
	return false;
}

bool GGamePlayScene::isBuildListName(NameId name)
{
	return name == NameId("HotelsBuildList") || name == NameId("JoysBuildList") || name == NameId("FactoriesBuildList");
}

// The feature index counts from 0, so "ActiveFeature1Button" passes 0. The tab is refilled whether
// or not the level started the feature, which keeps the buttons in line with the feature's present
// state.
bool GGamePlayScene::activateAndRefill(GGameLevelScene* level, GBuildingNode* building, int32_t feature)
{
	if (level)
		level->activateFeature(building, feature);
	fillBuildingTab();
	return true;
}

// Sorts the press by list name: the three build lists go to buildFromList(), the two purchase
// lists to the level, and other lists are answered false.
bool GGamePlayScene::onListItemPressed(CEventListItemPressed* event)
{
	if (GBaseSceneNode::onListItemPressed(event))
		return true;
	auto* list = nodeCast<ListNode>(event->getList());
	if (!list)
		return false;
	const NameId name = list->getName();
	const int32_t item = event->getItemIndex();
	if (isBuildListName(name)) {
		buildFromList(list, item);
		return true;
	}
	const bool materials = name == NameId("BuyMaterialsList");
	if (!materials && name != NameId("TrainWorkersList"))
		return false;
	// An item without an object, or with one of another class, gives null here; the press is then
	// still answered true but buys nothing.
	const auto* option = dynamic_cast<const GPurchaseOption*>(list->getItemObject(item));
	if (option && Level) {
		if (materials)
			Level->buyMaterials(option);
		else
			Level->trainWorkers(option);
	}
	return true;
}

} // namespace quellbay
