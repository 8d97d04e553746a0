// The money, income, rating and goals displays.
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/NumberScan.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/TextNode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GObjective.h"
#include "game/level/GObjectives.h"

#include <cmath>

using namespace korvix;

namespace quellbay {

namespace {

// Writes the level's money, income, stock, rating and objectives into the text, bar, star and
// check box nodes of the play scene. refreshHud leads: it sets the counters, then calls
// updateRating, updateGoals and refreshAllTabs, and finally shows the hovered place's information
// and the open tooltip again from the values remembered in members. Numbers are read from Level on
// every call, and a missing node is skipped. setupGoals lays out the goal columns through
// fillGoals; updateGoals later rewrites them by index, so box i has to stay paired with objective
// i.
std::wstring grouped(int32_t value) { return formatThousands(value, L','); }

int32_t cut(float value) { return saturateToInt(value); }

// Adding a half before the floor rounds halves up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t rounded(float value) { return saturateToInt(std::floor(value + 0.5f)); }

void setTextOf(const BaseNode* parent, const char* name, const std::wstring& text)
{
	if (auto* node = parent ? nodeCast<TextNode>(parent->findChild(NameId(name), 1)) : nullptr)
		node->setText(text);
}

} // namespace

bool GGamePlayScene::refreshHud()
{
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	// The result is true here as well, so a caller cannot tell from it whether anything was
	// refreshed.
	if (!Level || !texts)
		return true;
	if (MoneyText)
		MoneyText->setText(texts->format("MoneyDollar", grouped(cut(Level->getMoney()))));
	if (IncomeText)
		IncomeText->setText(texts->format("MoneyDollar", grouped(rounded(Level->getIncome()))));
	if (MaterialsAmountText)
		MaterialsAmountText->setText(std::to_wstring(cut(Level->getMaterials())));
	if (WorkersAmountText)
		WorkersAmountText->setText(std::to_wstring(Level->getWorkers()) + L"/" + std::to_wstring(Level->getWorkersTotal()));
	updateRating();
	updateGoals();
	refreshAllTabs();
	if (HoveredPlace) {
		// The information is rebuilt only while one of its two panels is visible; the highlighting
		// below is repeated for a hovered place either way.
		if ((IncomeGuestsInfo && IncomeGuestsInfo->isVisible()) || (GuestsInfo && GuestsInfo->isVisible()))
			showBuildingInformation(HoveredConfiguration.get(), HoveredPlace.get());
		highlightPlaces(HoveredConfiguration.get(), HoveredPlace.get());
	}
	// the open tooltip again, its tints following the new stock
	if (MaterialsWorkersTooltip && MaterialsWorkersTooltip->isVisible())
		showMaterialsWorkersTooltip(MaterialsWorkersTooltip->getPosition(), TooltipTitle, TooltipValueA, TooltipValueB);
	else if (WorkersTooltip && WorkersTooltip->isVisible())
		showWorkersTooltip(WorkersTooltip->getPosition(), TooltipTitle, TooltipValueB);
	else if (MoneyTooltip && MoneyTooltip->isVisible())
		showMoneyTooltip(MoneyTooltip->getPosition(), TooltipTitle, TooltipValueB != 0, TooltipValueC);
	return true;
}

// Thresholds are the widths of the rating levels, not running totals, so the bar shows progress
// within the current level. With thresholds 100, 200 and 300, a rating of 350 at level 1 has
// passed 100 + 200, and the bar shows 50 of 300.
void GGamePlayScene::updateRating()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	if (!configuration || !Level)
		return;
	const int32_t level = Level->getRatingLevel();
	// Only this text needs the dictionary; the bar and the stars are updated without one.
	if (RatingText && texts)
		RatingText->setText(texts->format("GuestsSign", grouped(Level->getGuests())));
	if (RatingBar) {
		// The maximum is held at 1 or more, so a first threshold of zero does not leave the bar
		// with an empty range.
		if (level < 0) {
			// below the first level: nothing of the bar is earned yet
			RatingBar->setMaxValue(static_cast<float>(std::max(configuration->getRatingThreshold(0), 1)));
			RatingBar->setValue(0);
		} else {
			float lower = 0;
			for (int32_t i = 0; i <= level; ++i)
				lower += static_cast<float>(configuration->getRatingThreshold(i));
			RatingBar->setMaxValue(static_cast<float>(configuration->getRatingThreshold(level + 1)));
			RatingBar->setValue(Level->getRating() - lower);
		}
	}
	// Both star rows follow the same rule: level 2 fills the stars 0 and 1, while level 0 or -1
	// fills none.
	for (const auto* stars : {&RatingStars, &InfoRatingStars})
		for (size_t i = 0; i < stars->size(); ++i)
			if (BaseNode* star = (*stars)[i])
				star->setState(NameId(static_cast<int32_t>(i) < level ? "Full" : "Empty"), nullptr, NameId());
}

void GGamePlayScene::fillLevelInfoTab()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	CApplication* application = findApplication();
	const CTextDictionary* texts = application ? application->getTextDictionary() : nullptr;
	if (!Level || !InfoTab || !configuration || !texts)
		return;
	setTextOf(InfoTab, "LevelText", texts->format("GamePlay_LEVEL", configuration->getName()));
	setTextOf(InfoTab, "MoneyText", texts->format("GamePlay_MONEY", grouped(cut(Level->getMoney()))));
	setTextOf(InfoTab, "IncomeText", texts->format("GamePlay_INCOME", grouped(rounded(Level->getIncome()))));
	setTextOf(InfoTab, "GuestsText", texts->format("GamePlay_GUESTS", grouped(Level->getGuests())));
	// The possible income goes through cut, while the current income above goes through rounded as
	// it does in refreshHud.
	setTextOf(InfoTab, "PossibleIncomeText", texts->format("GamePlay_POSSIBLE_INCOME", grouped(cut(Level->getTotalIncome()))));
	setTextOf(InfoTab, "PossibleGuestsText", texts->format("GamePlay_POSSIBLE_GUESTS", grouped(Level->getTotalGuests())));
}

void GGamePlayScene::setupGoals()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	if (!configuration)
		return;
	fillGoals(GoalChecks, configuration->getObjectives(), true);
	fillGoals(std::vector<CheckBoxNode*>(InfoGoalChecks.begin(), InfoGoalChecks.end()), configuration->getObjectives(), false);
}

// Stacks the boxes from the first one's Y, keeping X and Z. Each next Y adds the caption height
// plus 1, and 3 more without progress: from Y 100 with a caption of 20, the second box lands at
// 121 or at 124. The text is set before the height is read, since the height depends on it.
void GGamePlayScene::fillGoals(const std::vector<CheckBoxNode*>& boxes, const GObjectives* objectives, bool withProgress)
{
	const size_t count = objectives ? objectives->getCount() : 0;
	float y = 0;
	for (size_t j = 0; j < count && j < boxes.size(); ++j) {
		CheckBoxNode* box = boxes[j];
		GObjective* objective = objectives->getObjective(j);
		if (!box || !objective)
			continue;
		box->setVisible(true);
		std::wstring text = objective->infoText(true);
		if (withProgress && Level)
			text += L" (" + objective->progressText(*Level) + L")";
		box->setText(text);
		const irr::core::vector3df position = box->getPosition();
		// the first box's place starts the column, with or without a template
		if (j == 0)
			y = position.Y;
		else
			box->setPosition(irr::core::vector3df(position.X, y, position.Z));
		ControlNode* root = box->getTemplateRoot();
		if (!root)
			continue;
		const TextNode* caption = findPart<TextNode>(root, NameId("Text"));
		// a template without a caption takes no room
		if (!caption)
			continue;
		y += caption->getTextHeight() + 1 + (withProgress ? 0 : 3);
	}
	// Without objectives the count is 0 and every box is hidden.
	for (size_t j = count; j < boxes.size(); ++j)
		if (boxes[j])
			boxes[j]->setVisible(false);
}

void GGamePlayScene::updateGoals()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	const GObjectives* objectives = configuration ? configuration->getObjectives() : nullptr;
	if (!objectives || !Level)
		return;
	for (size_t i = 0; i < objectives->getCount(); ++i) {
		GObjective* objective = objectives->getObjective(i);
		if (!objective)
			continue;
		const bool complete = objective->isComplete(*Level);
		// The progress in brackets is dropped once the objective is complete. The info boxes below
		// get only their check mark, as their text never carried progress.
		if (i < GoalChecks.size() && GoalChecks[i]) {
			std::wstring text = objective->infoText(true);
			if (!complete)
				text += L" (" + objective->progressText(*Level) + L")";
			GoalChecks[i]->setText(text);
			GoalChecks[i]->setChecked(complete);
		}
		if (i < InfoGoalChecks.size() && InfoGoalChecks[i])
			InfoGoalChecks[i]->setChecked(complete);
	}
}

} // namespace quellbay
