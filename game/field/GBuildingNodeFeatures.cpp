// The features of a building place: their timers, the money they pay and
// their icons.
#include "game/field/GBuildingNode.h"
#include "game/field/GFeatureIconFill.h"

#include "game/field/GGameLevelScene.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelUnlockSet.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

const NameId BoostIncome("BoostIncome");

} // namespace

// Feature names in the template count from one: index 0 selects the state "Feature1Stop".
void GBuildingNode::showFeatureStop(size_t index) { setChildrenStateNamed("Feature" + std::to_string(index + 1) + "Stop"); }

void GBuildingNode::setFeatureIconState(size_t index, const char* state)
{
	if (BaseNode* icon = getFeatureIcon(static_cast<int32_t>(index)))
		icon->setChildrenState(NameId(state), nullptr);
}

void GBuildingNode::showFeatureFill(size_t index, float fraction)
{
	// every index past the first shows on the second icon
	showFeatureIconFill(index == 0 ? Feature1Icon.get() : Feature2Icon.get(), fraction);
}

// Starts a feature from the ready state; an active or recharging one is left untouched, so a
// repeated request can't restart its timer.
void GBuildingNode::activateFeature(int32_t index)
{
	const GActiveFeature* feature = Configuration->getActiveFeature(index);
	if (index < 0 || static_cast<size_t>(index) >= FeatureStates.size() || !feature)
		return;
	GFeatureState& record = FeatureStates[static_cast<size_t>(index)];
	if (record.state != GFeatureState::ES_READY)
		return;
	record.state = GFeatureState::ES_ACTIVE;
	record.remaining = feature->getDurationTime();
	record.boostIncome = false;
	for (NameId type : feature->getFeatureTypes()) {
		if (type == BoostIncome) {
			record.boostIncome = true;
			// The first income payment falls due after a quarter of the duration; updateFeatures
			// then reloads the countdown with a third of it.
			record.incomeCountdown = record.remaining / 4;
		}
	}
	setChildrenStateNamed("Feature" + std::to_string(index + 1));
	// There are two feature icons, so a higher index gets no icon state here.
	if (index < 2)
		setFeatureIconState(static_cast<size_t>(index), "Active");
}

bool GBuildingNode::isFeatureUnlocked(int32_t index) const
{
	if (index < 0 || static_cast<size_t>(index) >= Configuration->getActiveFeatures().size() || !Level)
		return false;
	const GLevelUnlockSet* unlocks = Level->getUnlockSet();
	return unlocks && Level->getLevelConfiguration() && unlocks->isFeatureAllowed(Configuration->getName(), index);
}

// An index without a record reads as recharging, so a caller looking for a ready feature turns it
// down.
int32_t GBuildingNode::getFeatureState(int32_t index) const
{
	if (index < 0 || static_cast<size_t>(index) >= FeatureStates.size())
		return GFeatureState::ES_RECHARGING;
	return FeatureStates[static_cast<size_t>(index)].state;
}

// Runs from 1 down to 0 while active and from 0 up to 1 while recharging: with 2000 of 8000 ms
// left an active feature gives 0.25, and a recharging one 0.75. Zero durations give 0, which
// avoids a division by zero.
float GBuildingNode::getFeatureProgress(int32_t index) const
{
	const GActiveFeature* feature = Configuration->getActiveFeature(index);
	if (index < 0 || static_cast<size_t>(index) >= FeatureStates.size() || !feature)
		return 1.f;
	const GFeatureState& record = FeatureStates[static_cast<size_t>(index)];
	switch (record.state) {
	case GFeatureState::ES_ACTIVE:
		return feature->getDurationTime() > 0
			? static_cast<float>(record.remaining) / static_cast<float>(feature->getDurationTime())
			: 0.f;
	case GFeatureState::ES_RECHARGING:
		return feature->getRechargeTime() > 0
			? 1.f - static_cast<float>(record.remaining) / static_cast<float>(feature->getRechargeTime())
			: 0.f;
	default:
		return 1.f;
	}
}

float GBuildingNode::getFeaturesIncome() const
{
	float income = 0.f;
	for (const GFeatureState& record : FeatureStates) {
		if (record.state != GFeatureState::ES_ACTIVE || !record.boostIncome)
			continue;
		const float guests = static_cast<float>(getServedGuests(Configuration.get(), true));
		// Each boosting feature is rounded on its own, halves upwards, before it is added: 7
		// guests at 1.5 give 10.5, counted as 11.
		income += std::floor(guests * Configuration->getServeBoostedIncome() + 0.5f);
	}
	return income;
}

// Switches the record to recharging before the guests are counted, so a serve-area boost of this
// same feature no longer widens the area for the last payment.
void GBuildingNode::finishFeature(size_t index, const GActiveFeature& feature)
{
	GFeatureState& record = FeatureStates[index];
	record.state = GFeatureState::ES_RECHARGING;
	record.remaining = feature.getRechargeTime();
	showFeatureStop(index);
	stopActivitySound();
	setFeatureIconState(index, "Recharging");
	const float quarter = static_cast<float>(getServedGuests(Configuration.get(), true)) *
		Configuration->getServeBoostedIncome() * 0.25f;
	// This is the fourth quarter. For 12000 ms in 50 ms steps, updateFeatures pays at 3050, 7100
	// and 11150 ms, and the end at 12000 ms pays the rest.
	if (record.boostIncome)
		sendGameEvent(Level, new GFeatureIncomeEvent(this, quarter));
	sendGameEvent(Level, new GFeatureStoppedEvent(this, static_cast<int32_t>(index)));
}

void GBuildingNode::updateFeatures(int32_t elapsedMs)
{
	// Both active time and recharging stand still while the place isn't operating.
	if (!isOperating())
		return;
	// Holds the place through the loop, since event handlers may drop other references to it.
	CSmartPointer<BaseNode> self(this);
	// a handler may switch the configuration: the records are read by index
	for (size_t i = 0; i < FeatureStates.size(); ++i) {
		const GActiveFeature* feature = Configuration->getActiveFeature(static_cast<int32_t>(i));
		if (!feature || FeatureStates[i].state == GFeatureState::ES_READY)
			continue;
		GFeatureState& record = FeatureStates[i];
		if (record.state == GFeatureState::ES_ACTIVE && record.boostIncome) {
			record.incomeCountdown -= elapsedMs;
			if (record.incomeCountdown < 0) {
				record.incomeCountdown = feature->getDurationTime() / 3;
				const float quarter = static_cast<float>(getServedGuests(Configuration.get(), true)) *
					Configuration->getServeBoostedIncome() * 0.25f;
				sendGameEvent(Level, new GFeatureIncomeEvent(this, quarter));
				// The handler may have replaced the configuration and resized the records, so the
				// feature is fetched again and the record is looked up anew below.
				feature = Configuration->getActiveFeature(static_cast<int32_t>(i));
				if (!feature || i >= FeatureStates.size())
					return;
			}
		}
		GFeatureState& current = FeatureStates[i];
		current.remaining -= elapsedMs;
		float fill = 0.f;
		if (current.remaining > 0) {
			fill = getFeatureProgress(static_cast<int32_t>(i));
		} else {
			// A recharge time of zero still passes through the recharging state and becomes ready
			// on the next update.
			current.remaining = 0;
			if (current.state == GFeatureState::ES_ACTIVE) {
				finishFeature(i, *feature);
				fill = 0.f;
			} else {
				current.state = GFeatureState::ES_READY;
				setFeatureIconState(i, "Ready");
				sendGameEvent(Level, new GFeatureReadyEvent(this));
				fill = 1.f;
			}
			// The events sent above may have shortened the records, so the index is checked before
			// the fill is drawn.
			if (i >= FeatureStates.size())
				return;
		}
		showFeatureFill(i, fill);
	}
}

} // namespace quellbay
