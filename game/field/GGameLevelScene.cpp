/*
 * Runs one playable level: it holds the money, materials, workers, rating and places, and moves
 * jobs, letters and deliveries forward on each tick. Player actions are handed to GLevelActions,
 * and jobs report back through events whose handlers free the place and recalculate. recalculate
 * derives modifiers, income and guests from the places and then checks the objectives. onLoaded
 * has to collect the places before setLevelConfiguration can attach them. Ticks begin when the
 * scene becomes the active one and stop when it is left.
 */
#include "game/field/GGameLevelScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/core/CScopedEvent.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/StringHelpers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GBuildingTask.h"
#include "game/field/GCarTrafficController.h"
#include "game/field/GLevelActions.h"
#include "game/actors/GTimerDial.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/field/GCloudsTask.h"
#include "game/field/GLevelEventForwarder.h"
#include "game/field/GMoneyLetter.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GRatingLevel.h"
#include "game/level/GObjectives.h"
#include "game/level/GRandomEvents.h"

#include <algorithm>
#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

// the snowy setting; every other falls rain
constexpr int32_t SnowSettingIndex = 4;

// The sound group of the looping activity cues, stopped with the level.
constexpr int32_t LevelLoopGroup = 2;
// a place worked on less than this long ago neither breaks nor gets dirty
constexpr int32_t RestAfterWorkMs = 10000;
// a place gets no new letter sooner than this after the last one
constexpr int32_t LetterPauseMs = 5000;
// how long a letter's last state runs before the letter leaves its place
constexpr int32_t LetterLeaveMs = 500;

// Gives null for a null node and for one whose user data is not a letter record, so callers test
// the result.
GMoneyLetter* letterOf(BaseNode* node) { return node ? dynamic_cast<GMoneyLetter*>(node->getUserData()) : nullptr; }

// Equal ends return that value without using up a random number. A range of 2 to 6 with a draw of
// 0.25 gives 3.
float drawInRange(const irr::core::vector2df& range)
{
	if (range.X == range.Y)
		return range.X;
	return range.X + (range.Y - range.X) * getRandom()->nextFloat();
}

std::string nodeName(const BaseNode* node) { return node ? node->getName().toString() : std::string(); }

} // namespace

// The return value decides how far an event travels: handlers of job results return false and let
// it pass on, while those of requests return true and consume it. A new handler has to follow the
// group it belongs to.
KORVIX_EVENT_MAP(GGameLevelScene, SceneNode,
	map.on(CEventSceneActiveChanged::TypeId, &GGameLevelScene::onActiveSceneChanged);
	map.on(CEventControlHovered::TypeId, &GGameLevelScene::onControlHovered);
	map.on(CEventControlFocused::TypeId, &GGameLevelScene::onControlFocused);
	map.on(CEventControlUnhovered::TypeId, &GGameLevelScene::onControlIgnored);
	map.on(CEventControlUnfocused::TypeId, &GGameLevelScene::onControlIgnored);
	map.on(CEventControlClicked::TypeId, &GGameLevelScene::onControlIgnored);
	map.on(CEventControlActivated::TypeId, &GGameLevelScene::onControlActivated);
	map.on(GConstructionFinishedEvent::TypeId, &GGameLevelScene::onConstructionFinished);
	map.on(GRepairFinishedEvent::TypeId, &GGameLevelScene::onRepairFinished);
	map.on(GCleaningFinishedEvent::TypeId, &GGameLevelScene::onCleaningFinished);
	map.on(GServiceFinishedEvent::TypeId, &GGameLevelScene::onServiceFinished);
	map.on(GFeatureReadyEvent::TypeId, &GGameLevelScene::onFeatureReady);
	map.on(GFeatureIncomeEvent::TypeId, &GGameLevelScene::onFeatureIncome);
	map.on(GFeatureStoppedEvent::TypeId, &GGameLevelScene::onFeatureStopped);
	map.on(GDemolitionFinishedEvent::TypeId, &GGameLevelScene::onDemolitionFinished);
	map.on(GResourcesReturnedEvent::TypeId, &GGameLevelScene::onResourcesReturned);
	map.on(GSellBuildingRequestEvent::TypeId, &GGameLevelScene::onSellRequest);
	map.on(GBrokenBuildingRequestEvent::TypeId, &GGameLevelScene::onBrokenRequest);
	map.on(GDirtyBuildingRequestEvent::TypeId, &GGameLevelScene::onDirtyRequest);
	map.on(GCafeBuildingRequestEvent::TypeId, &GGameLevelScene::onCafeRequest);
	map.on(GLetterRequestEvent::TypeId, &GGameLevelScene::onLetterRequest);
	map.on(GPauseRequestEvent::TypeId, &GGameLevelScene::onPauseRequest);
	map.on(GOwnedBuildingQueryEvent::TypeId, &GGameLevelScene::onOwnedBuildingQuery);
	map.on(GWeatherRequestEvent::TypeId, &GGameLevelScene::onWeatherRequest))

GGameLevelScene::GGameLevelScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: SceneNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

GGameLevelScene::~GGameLevelScene()
{
	releasePlaces();
	if (CApplication* application = findApplication())
		if (CSoundManager* sounds = application->getSoundManager())
			sounds->stopGroup(LevelLoopGroup);
	// Takes the scene out of the timer manager, so that no further tick is sent to it.
	ITimerListener::setTimerManager(nullptr);
}

void GGameLevelScene::releasePlaces()
{
	// Random events stop first, because a request arriving during the clean-up would look for
	// places that are being let go. The destructor and onLoaded both come through here, so each
	// step copes with parts that were not set.
	if (Configuration)
		if (GRandomEvents* events = Configuration->getRandomEvents())
			events->stopAll();
	if (Forwarder) {
		// The forwarder loses its target before it is unhooked, so it holds no pointer to this
		// scene even if something else still keeps it.
		Forwarder->setTarget(nullptr);
		if (BuildingsNode)
			BuildingsNode->removePostListener(Forwarder.get());
		Forwarder = nullptr;
	}
	std::vector<CSmartPointer<GBuildingTask>> tasks;
	// The list is emptied before the tasks leave, so a call back into the level sees no tasks and
	// cannot change the vector being walked. The places below are handled the same way.
	tasks.swap(Tasks);
	for (const CSmartPointer<GBuildingTask>& task : tasks)
		task->leave();
	// the letters go before their places
	Letters.clear();
	LeavingLetters.clear();
	std::vector<CSmartPointer<GBuildingNode>> places;
	places.swap(Buildings);
	for (const CSmartPointer<GBuildingNode>& place : places)
		place->detachFromLevel();
	// The selection refers to places just let go, so it is cleared with them.
	Selected = nullptr;
	PreviouslySelected = nullptr;
	releaseTraffic();
}

void GGameLevelScene::releaseTraffic()
{
	if (!Traffic)
		return;
	// the cars on the road hold the controller until they go with the cargos node
	Traffic->releaseCargosNode();
	Traffic = nullptr;
}

// --- loading

void GGameLevelScene::onLoaded()
{
	SceneNode::onLoaded();
	// A repeated load first drops what the earlier one collected, or places and forwarder would be
	// there twice.
	releasePlaces();
	BuildingsNode = nullptr;
	CargosNode = nullptr;
	// The bounds start as one point and grow to take in each place, counted as 135 x 60. A single
	// place at (300, 200) gives left 300, top 200, right 512 and bottom 389; the margin below
	// makes that 170 to 419 vertically.
	int32_t left = 512, top = 389, right = 512, bottom = 389;
	BaseNode* buildings = findChild(NameId("Buildings"), 1);
	if (ControlNode* control = asControlNode(buildings)) {
		BuildingsNode = control;
		Forwarder = CSmartPointer<GLevelEventForwarder>::adopt(new GLevelEventForwarder(this));
		control->addPostListener(Forwarder.get());
		for (uint32_t i = 0; i < control->getChildCount(); ++i) {
			GBuildingNode* place = asBuildingNode(control->getChild(i));
			if (!place)
				continue;
			Buildings.emplace_back(place);
			const int32_t x = static_cast<int32_t>(place->getPosition().X);
			const int32_t y = static_cast<int32_t>(place->getPosition().Y);
			left = std::min(left, x);
			top = std::min(top, y);
			right = std::max(right, x + 135);
			bottom = std::max(bottom, y + 60);
		}
	}
	PlayFieldBounds = irr::core::recti(left, top - 30, right, bottom + 30);
	CargosNode = findChild(NameId("CargosNode"), 1);
	if (BaseNode* pedestrians = findChild(NameId("Pedestrians"), 1))
		pedestrians->setVisible(false);
}

void GGameLevelScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	SceneNode::copyFrom(source, owner);
	// The copy shares the source's configuration object, including the modifier values in it.
	// Money, workers and the other counters are not taken over here; setLevelConfiguration sets
	// them.
	const auto* level = nodeCast<GGameLevelScene>(const_cast<BaseNode*>(source));
	if (level && level != this)
		Configuration = level->Configuration;
}

// --- set-up

void GGameLevelScene::setBuildingsConfiguration(GBuildingsConfiguration* configuration)
{
	BuildingsConfiguration = configuration;
}

void GGameLevelScene::setLevelConfiguration(GLevelConfiguration* configuration)
{
	// Keeps the scene alive through the calls below, which can reach handlers outside it.
	CSmartPointer<BaseNode> self(this);
	// The old configuration's events are stopped while the pointer to them is still held. Setting
	// the same configuration again skips this step.
	if (Configuration && Configuration.get() != configuration)
		if (GRandomEvents* events = Configuration->getRandomEvents())
			events->stopAll();
	Configuration = configuration;
	if (!configuration)
		return;
	// The starting values are in place before attachPlaces, since a place's switch may call back
	// into the level and read them. Free workers and the total start out equal and drift apart as
	// jobs take workers.
	DayTimerMs = 0;
	Money = configuration->getInitMoney();
	Rating = configuration->getInitRating();
	Materials = configuration->getInitMaterialsCount();
	Workers = WorkersTotal = configuration->getInitWorkersCount();
	attachPlaces();
	if (GRandomEvents* events = configuration->getRandomEvents())
		events->startAll(this, SceneNode::getTimerManager());
	if (GObjectives* objectives = configuration->getObjectives())
		objectives->resetAll();
}

void GGameLevelScene::attachPlaces()
{
	// a place's switch may reach the level: walk a copy
	const std::vector<CSmartPointer<GBuildingNode>> places = Buildings;
	for (const CSmartPointer<GBuildingNode>& place : places) {
		// The place gets its level and level configuration before its building configuration, so
		// both are there when setConfiguration runs.
		place->setLevel(this);
		place->setLevelConfiguration(Configuration.get());
		if (!BuildingsConfiguration)
			continue;
		// a template that names no configuration keeps the current one
		if (const GBuildingConfiguration* shown = BuildingsConfiguration->find(place->getTemplateName()))
			place->setConfiguration(shown, false);
	}
}

void GGameLevelScene::setUnlockSet(GLevelUnlockSet* unlockSet)
{
	UnlockSet = unlockSet;
	// The unlocks change the modifiers, so these are worked out again before the icons are
	// refreshed.
	recalculate();
	for (const CSmartPointer<GBuildingNode>& place : Buildings)
		place->refreshFeatureIcons();
}

void GGameLevelScene::setLevelPaths(GLevelPaths* paths)
{
	LevelPaths = paths;
	// The old controller is let go before a new one is made, and null paths leave the level
	// without traffic. CargosNode is handed over here, so onLoaded has to have found it by now.
	releaseTraffic();
	if (paths)
		Traffic = CSmartPointer<GCarTrafficController>::adopt(new GCarTrafficController(paths, CargosNode.get()));
}

// --- queries

GBuildingNode* GGameLevelScene::getSelectedBuilding() const
{
	if (!BuildingsNode)
		return nullptr;
	// Asks the nodes for their focus instead of using Selected, so the two can differ. The first
	// focused place in child order is returned.
	for (uint32_t i = 0; i < BuildingsNode->getChildCount(); ++i) {
		GBuildingNode* place = asBuildingNode(BuildingsNode->getChild(i));
		if (place && place->isFocused())
			return place;
	}
	return nullptr;
}

int32_t GGameLevelScene::countBuildingsOfType(NameId name) const
{
	int32_t count = 0;
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		// A place being torn down still counts under its previous name until the demolition is
		// over. The else keeps a place from counting twice when both names match.
		if (place->isOwned() && place->getConfiguration()->getName() == name)
			++count;
		else if (place->getState() == GBuildingNode::ES_DEMOLITION && place->getPreviousConfiguration() &&
				 place->getPreviousConfiguration()->getName() == name)
			++count;
	}
	return count;
}

void GGameLevelScene::addTask(GBuildingTask* task)
{
	if (task)
		Tasks.emplace_back(task);
}

// --- the player's actions

bool GGameLevelScene::canAffordBuilding(const GBuildingConfiguration* configuration) const
{
	// GLevelActions takes a scene it may change, so the const is cast away for this question.
	return GLevelActions(const_cast<GGameLevelScene&>(*this)).canAffordBuilding(configuration);
}

bool GGameLevelScene::canBuyBuilding(const GBuildingNode* place) const
{
	return GLevelActions(const_cast<GGameLevelScene&>(*this)).canBuyBuilding(place);
}

bool GGameLevelScene::build(GBuildingNode* place, GBuildingConfiguration* configuration)
{
	return GLevelActions(*this).build(place, configuration);
}

bool GGameLevelScene::upgradeBuilding(GBuildingNode* place) { return GLevelActions(*this).upgradeBuilding(place); }
bool GGameLevelScene::demolishBuilding(GBuildingNode* place) { return GLevelActions(*this).demolishBuilding(place); }
bool GGameLevelScene::repairBuilding(GBuildingNode* place) { return GLevelActions(*this).repairBuilding(place); }
bool GGameLevelScene::cleanBuilding(GBuildingNode* place) { return GLevelActions(*this).cleanBuilding(place); }
bool GGameLevelScene::restoreBuilding(GBuildingNode* place) { return GLevelActions(*this).restoreBuilding(place); }
bool GGameLevelScene::requestService(GBuildingNode* place) { return GLevelActions(*this).requestService(place); }

bool GGameLevelScene::activateFeature(GBuildingNode* place, int32_t index)
{
	return GLevelActions(*this).activateFeature(place, index);
}

bool GGameLevelScene::buyBuilding(GBuildingNode* place) { return GLevelActions(*this).buyBuilding(place); }
bool GGameLevelScene::acceptBuyRequest(GBuildingNode* place) { return GLevelActions(*this).acceptBuyRequest(place); }
bool GGameLevelScene::buyMaterials(const GPurchaseOption* offer) { return GLevelActions(*this).buyMaterials(offer); }
bool GGameLevelScene::trainWorkers(const GPurchaseOption* offer) { return GLevelActions(*this).trainWorkers(offer); }

// --- simulation

bool GGameLevelScene::onTick(uint32_t milliseconds)
{
	// the traffic drives on also while the level is paused
	if (Traffic)
		Traffic->update(milliseconds);
	// With the objectives met and no hint left, the level stands still just as in a pause. While a
	// hint is set it runs on, so the player can clear what blocks the end.
	if (Paused || (ObjectivesComplete && Hint.empty()))
		return true;
	CSmartPointer<BaseNode> self(this);
	ElapsedMs += milliseconds;
	DayTimerMs += milliseconds;
	updateTasks(milliseconds);
	updateLetters(milliseconds);
	if (!Configuration)
		return true;
	bool changed = false;
	// The day length is in seconds and the timer in milliseconds: 30 ends the day at 30000. The
	// 64-bit product cannot overflow, and a length of 0 or less ends a day on each tick. Time
	// beyond the end is dropped, so 30040 also restarts at 0.
	if (static_cast<uint64_t>(std::max(Configuration->getDayLength(), 0)) * 1000u <= DayTimerMs) {
		// The cue needs a positive income, but a negative one is still added to the money.
		if (Income > 0.f)
			playCue("Income");
		DayTimerMs = 0;
		Money += Income;
		queueGameEventToParent(this, new GIncomeEvent());
		changed = true;
	}
	const GLevelModifierValues& modifiers = Configuration->getModifierValues();
	// A negative countdown means that nothing is on its way. The modifier scales the time that
	// passes: at 2, a tick of 100 ms takes 200 off. Landing on exactly 0 delivers on the following
	// tick.
	if (MaterialsCountdown >= 0.f) {
		MaterialsCountdown -= modifiers.MaterialDeliveryTimeM * static_cast<float>(milliseconds);
		if (MaterialsCountdown < 0.f) {
			playCue("MaterialsDelivered");
			MaterialsCountdown = -1.f;
			Materials += MaterialsAmount;
			changed = true;
		}
	}
	if (WorkersCountdown >= 0.f) {
		WorkersCountdown -= modifiers.WorkerDeliveryTimeM * static_cast<float>(milliseconds);
		if (WorkersCountdown < 0.f) {
			playCue("WorkersTrained");
			WorkersCountdown = -1.f;
			// New workers raise both counts, since they are free and also belong to the total from
			// now on.
			Workers += WorkersAmount;
			WorkersTotal += WorkersAmount;
			changed = true;
		}
	}
	// One recalculation covers income, materials and workers that changed in the same tick.
	if (changed) {
		recalculate();
		postStateChanged();
	}
	if (Weather && WeatherTimeMs > 0) {
		WeatherTimeMs -= static_cast<int32_t>(milliseconds);
		if (WeatherTimeMs <= 0)
			Weather->setEnabled(false);
	}
	return true;
}

void GGameLevelScene::updateTasks(uint32_t milliseconds)
{
	// by index, no iterator held: a handler may append a task meanwhile, which
	// this pass updates as well
	size_t index = 0;
	while (index < Tasks.size()) {
		// This reference keeps the task alive after its slot is overwritten or a handler drops it
		// from the list.
		CSmartPointer<GBuildingTask> task = Tasks[index];
		if (task->update(milliseconds)) {
			++index;
			continue;
		}
		task->leave();
		// the handlers may have moved it: find it again
		auto found = std::find_if(Tasks.begin(), Tasks.end(),
			[&task](const CSmartPointer<GBuildingTask>& held) { return held.get() == task.get(); });
		// A handler has already taken the task out, so the loop goes on with whatever now stands
		// at the same index.
		if (found == Tasks.end())
			continue;
		// The last task fills the gap, so the order of tasks is not kept. With A, B, C, D and B
		// ending at index 1, the list becomes A, D, C and D is updated next.
		const size_t at = static_cast<size_t>(found - Tasks.begin());
		Tasks[at] = Tasks.back();
		Tasks.pop_back();
		// the moved task takes this slot and is updated in this pass
		if (at < index)
			index = at;
	}
}

void GGameLevelScene::updateLetters(uint32_t milliseconds)
{
	for (size_t i = 0; i < LeavingLetters.size();) {
		LeavingLetters[i].second -= static_cast<int32_t>(milliseconds);
		if (LeavingLetters[i].second > 0) {
			++i;
			continue;
		}
		// Taken out before the slot is overwritten, as the node is still needed for its removal
		// from the parent.
		CSmartPointer<BaseNode> gone = LeavingLetters[i].first;
		LeavingLetters[i] = LeavingLetters.back();
		LeavingLetters.pop_back();
		if (BaseNode* parent = gone->getParent())
			parent->removeChild(gone.get());
	}
	size_t index = 0;
	while (index < Letters.size()) {
		GMoneyLetter* letter = letterOf(Letters[index].get());
		if (letter) {
			letter->ElapsedMs += static_cast<int32_t>(milliseconds);
			// A letter stays while it has time left and its place is operating. A place that
			// breaks or starts a job may therefore lose its letter early, and a node without a
			// letter record goes as well.
			if (letter->ElapsedMs < letter->DurationMs && letter->Building && letter->Building->isOperating()) {
				if (BaseNode* progress = Letters[index]->findChild(NameId("Progress"), 1))
					showTimerDial(progress->getChildCount() > 0 ? progress->getChild(0) : progress,
						static_cast<float>(letter->ElapsedMs) / static_cast<float>(letter->DurationMs));
				++index;
				continue;
			}
		}
		// The index stays where it is, because removeLetter has moved the last letter into this
		// slot.
		removeLetter(index, "Disappear");
	}
}

void GGameLevelScene::removeLetter(size_t index, const char* state)
{
	// Keeps the node while its slot is refilled. Once out of Letters it can be neither collected
	// nor timed out again.
	CSmartPointer<BaseNode> node = Letters[index];
	Letters[index] = Letters.back();
	Letters.pop_back();
	if (GMoneyLetter* letter = letterOf(node.get()))
		if (GBuildingNode* building = letter->Building) {
			// The pause before the next letter counts from the moment this one leaves, not from
			// its arrival.
			building->setTimeSinceLetter(0);
			building->setWantFocus(true);
		}
	node->setState(NameId(state), nullptr, NameId());
	// The node stays on the place for 500 ms to play its last state; updateLetters then removes it
	// from its parent.
	LeavingLetters.emplace_back(node, LetterLeaveMs);
}

BaseNode* GGameLevelScene::findLetter(const GBuildingNode* place) const
{
	// Letters already playing their last state are in the other list and are not found here.
	for (const CSmartPointer<BaseNode>& node : Letters)
		if (GMoneyLetter* letter = letterOf(node.get()))
			if (letter->Building == place)
				return node.get();
	return nullptr;
}

void GGameLevelScene::startMaterialsDelivery(float durationMs, float amount)
{
	// A second call replaces a delivery under way, amount included; nothing is added up. The full
	// duration is kept next to the countdown, which alone changes.
	MaterialsDeliveryTime = durationMs;
	MaterialsCountdown = durationMs;
	MaterialsAmount = amount;
}

void GGameLevelScene::startWorkersTraining(float durationMs, int32_t amount)
{
	// Works like the materials delivery: a later call overrides a running training, and the
	// workers are added when the countdown falls below 0.
	WorkersTrainingTime = durationMs;
	WorkersCountdown = durationMs;
	WorkersAmount = amount;
}

float GGameLevelScene::getDayElapsedPart() const
{
	// A level without a day length reports no progress, which also avoids dividing by zero. After
	// 15000 ms of a 60 s day the result is 0.25.
	if (!Configuration || Configuration->getDayLength() <= 0)
		return 0.f;
	return std::min(1.f, static_cast<float>(DayTimerMs) / (1000.f * Configuration->getDayLength()));
}

int32_t GGameLevelScene::getRatingLevel() const
{
	return Configuration ? computeRatingLevel(Rating, *Configuration) : 0;
}

// --- recalculation

void GGameLevelScene::recalculate()
{
	// The steps build on each other: modifiers come first because breakdowns and guest counts read
	// the level configuration, then the income bonuses, then the sums that use them, and last the
	// objectives that judge the sums.
	CSmartPointer<BaseNode> self(this);
	const float previousRating = Rating;
	Income = TotalIncome = 0.f;
	Guests = TotalGuests = 0;
	if (Configuration)
		Rating = Configuration->getInitRating();
	recalculateModifiers();
	// A modifier that rules out breakdowns also repairs places that are already broken.
	if (Configuration && !Configuration->getModifierValues().CanBuildingsBroke)
		for (const CSmartPointer<GBuildingNode>& place : Buildings)
			if (place->getProblem() == GBuildingNode::EP_BROKEN)
				place->setProblem(GBuildingNode::EP_NONE);
	for (const CSmartPointer<GBuildingNode>& place : Buildings)
		place->recalculateIncomeBonus();
	float otherIncome = 0.f;
	int32_t otherGuests = 0;
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		GBuildingConfiguration* configuration = place->getConfiguration();
		// Places that are not owned, are offered for sale or have a level 0 configuration count
		// towards neither sum.
		if (!configuration || configuration->getLevel() == 0 || !place->isOwned() || place->isForSale())
			continue;
		// A place that is not operating adds to the totals alone. With incomes of 100 and 50 and
		// the second place under repair, Income is 100 and TotalIncome 150.
		if (place->isOperating()) {
			Income += place->getIncome();
			Guests += configuration->getGuestsCount(Configuration.get());
		} else {
			otherIncome += place->getIncome(configuration);
			otherGuests += configuration->getGuestsCount(Configuration.get());
		}
	}
	TotalIncome = otherIncome + Income;
	TotalGuests = otherGuests + Guests;
	// A recalculation cannot lower the rating: if it was 40 and the new value is 25, it goes back
	// to 40.
	if (previousRating > Rating)
		Rating = previousRating;
	postStateChanged();
	checkObjectives();
	rebuildProvidedServices();
}

void GGameLevelScene::recalculateModifiers()
{
	if (!Configuration)
		return;
	GLevelModifierValues& values = Configuration->getModifierValues();
	// The values start from their defaults each time; otherwise the same modifiers would pile up
	// with each recalculation.
	values.reset();
	if (UnlockSet)
		for (const CSmartPointer<GLevelModifiers>& list : UnlockSet->getModifierLists())
			if (list)
				list->applyAll(values);
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		const GBuildingConfiguration* configuration = place->getConfiguration();
		// A place that stops operating loses its modifiers at the next recalculation, as do its
		// active features.
		if (!configuration || configuration->getLevel() == 0 || !place->isOwned() || place->isForSale() ||
			!place->isOperating())
			continue;
		if (GLevelModifiers* list = configuration->getLevelModifiers())
			list->applyAll(values);
		const std::vector<GActiveFeature>& features = configuration->getActiveFeatures();
		// The 1 is GFeatureState::ES_ACTIVE, so ready and recharging features add nothing.
		for (size_t i = 0; i < features.size(); ++i)
			if (features[i].getLevelModifiers() && place->getFeatureState(static_cast<int32_t>(i)) == 1)
				features[i].getLevelModifiers()->applyAll(values);
	}
}

void GGameLevelScene::rebuildProvidedServices()
{
	ProvidedServices.clear();
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		const GBuildingConfiguration* configuration = place->getConfiguration();
		if (!configuration || configuration->getLevel() == 0 || !place->isOwned())
			continue;
		const int32_t state = place->getState();
		// During an upgrade the place goes on offering the service of the configuration it had
		// before.
		if ((state == GBuildingNode::ES_CONSTRUCTION) && place->getPreviousConfiguration())
			configuration = place->getPreviousConfiguration();
		// A service value of 0 means none. Two places with the same service add it twice.
		if (configuration->getProvidedService() != 0)
			ProvidedServices.push_back(configuration->getProvidedService());
	}
}

void GGameLevelScene::checkObjectives()
{
	// Once the level is complete without a hint the result is final, which keeps the completion
	// event from being posted again.
	if (ObjectivesComplete && Hint.empty())
		return;
	Hint.clear();
	bool complete = true;
	GObjective* missing = nullptr;
	int32_t missingCount = 0;
	if (GObjectives* objectives = Configuration ? Configuration->getObjectives() : nullptr) {
		// The search stops at the second missing objective, since a hint is shown for exactly one.
		for (size_t i = 0; i < objectives->getCount() && missingCount < 2; ++i) {
			GObjective* objective = objectives->getObjective(i);
			if (objective->isComplete(*this))
				continue;
			complete = false;
			missing = objective;
			++missingCount;
		}
	}
	if (missingCount == 1)
		Hint = missing->hintText();
	// With the objectives met, broken or dirty places still hold the end back. A hint is then set
	// although ObjectivesComplete becomes true, so later calls get past the first test and look
	// again.
	if (Hint.empty() && complete) {
		bool broken = false;
		bool dirty = false;
		for (const CSmartPointer<GBuildingNode>& place : Buildings) {
			if (!place->isOwned() || !place->getConfiguration())
				continue;
			// A job in progress blocks the end too. It counts as broken on a type 0 building and
			// as dirty on other types.
			const bool working = place->getState() == GBuildingNode::ES_WORK;
			if (place->getConfiguration()->getType() == 0 && (place->getProblem() == GBuildingNode::EP_BROKEN || working))
				broken = true;
			else if (place->getProblem() == GBuildingNode::EP_DIRTY || working)
				dirty = true;
		}
		if (dirty)
			Hint = broken ? L"%GamePlay_CompleteBlocked1Hint%" : L"%GamePlay_CompleteBlocked3Hint%";
		else if (broken)
			Hint = L"%GamePlay_CompleteBlocked2Hint%";
	}
	ObjectivesComplete = complete;
	if (complete && Hint.empty())
		queueGameEventToParent(this, new GLevelCompletedEvent(true));
}

SObjectivePlace GGameLevelScene::getObjectivePlace(size_t index) const
{
	SObjectivePlace facts;
	// An index past the end yields the default facts instead of failing.
	if (index >= Buildings.size())
		return facts;
	const GBuildingNode& place = *Buildings[index];
	facts.Name = place.getName();
	facts.Owned = place.isOwned();
	facts.ForSale = place.isForSale();
	facts.State = place.getState();
	facts.Problem = place.getProblem();
	facts.Configuration = place.getConfiguration();
	facts.PreviousConfiguration = place.getPreviousConfiguration();
	facts.IncomeBonus = place.getIncomeBonusPercent();
	facts.ServedGuests = place.getConfiguration() ? place.getServedGuests(place.getConfiguration()) : 0;
	const size_t features = place.getFeatureStates().size();
	// Bit i stands for feature i, so active features 0 and 2 give 5. The limit of 32 keeps the
	// shift within the width of an unsigned int.
	for (size_t i = 0; i < features && i < 32; ++i)
		if (place.getFeatureState(static_cast<int32_t>(i)) == 1)
			facts.ActiveFeatures |= 1u << i;
	return facts;
}

void GGameLevelScene::addHistory(uint8_t action, NameId building, NameId place)
{
	History.push_back(GHistoryRecord{action, building, place});
}

void GGameLevelScene::postStateChanged() { queueGameEventToParent(this, new GLevelStateChangedEvent()); }

void GGameLevelScene::sendStateChanged()
{
	// Sent with a route that starts at the scene itself, while postStateChanged queues its event
	// to the parent.
	CScopedEvent<GLevelStateChangedEvent> changed;
	sendUp(ERM_SELF_THEN_UP, changed.get());
}

void GGameLevelScene::playCue(const char* name)
{
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(name), false, 0);
}

// --- activation and the control events

bool GGameLevelScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	CSmartPointer<BaseNode> self(this);
	if (event->getToScene() == this) {
		// Two base classes have a getTimerManager: the scene's is the manager it works with, the
		// listener's is the one it is registered in.
		CTimerManager* own = SceneNode::getTimerManager();
		// also when the timer is in no manager yet: else it never starts
		if (ITimerListener::getTimerManager() != own)
			ITimerListener::setTimerManager(own);
		recalculate();
		// This part runs on the first activation with a configuration; coming back to the scene
		// later adds no second clouds task.
		if (Configuration && !ActivationSetUpDone) {
			ActivationSetUpDone = true;
			auto* manager = dynamic_cast<SceneManager*>(getOwner());
			// The temporary pointer owns the new task until the end of the statement, by which
			// time addTask has taken its own reference.
			addTask(CSmartPointer<GBuildingTask>::adopt(new GCloudsTask(CargosNode.get(),
				manager ? manager->getTemplateCollection() : nullptr)).get());
			if (GRandomEvents* events = Configuration->getRandomEvents())
				events->startAll(this, own);
		}
		if (!Weather)
			createWeather();
		return true;
	}
	// Leaving the scene ends its ticks, so jobs and the day timer stand still until it is active
	// again.
	if (event->getFromScene() == this)
		ITimerListener::setTimerManager(nullptr);
	return false;
}

bool GGameLevelScene::onControlHovered(CEventControlHovered* event)
{
	getLogger()->logWithSource("Node was hovered", nodeName(event->getSecond()).c_str(), ELL_INFORMATION);
	return false;
}

bool GGameLevelScene::onControlFocused(CEventControlFocused* event)
{
	getLogger()->logWithSource("Node was focused", nodeName(event->getSecond()).c_str(), ELL_INFORMATION);
	return false;
}

bool GGameLevelScene::onControlIgnored(CEvent*) { return false; }

bool GGameLevelScene::onControlActivated(CEventControlActivated* event)
{
	CSmartPointer<BaseNode> self(this);
	BaseNode* node = event->getControl();
	getLogger()->logWithSource("Node was pressed", nodeName(node).c_str(), ELL_INFORMATION);
	if (GBuildingNode* place = asBuildingNode(node)) {
		// Letters are checked before selection, so a press on a place with a letter collects the
		// money and returns early.
		for (size_t i = 0; i < Letters.size(); ++i) {
			GMoneyLetter* letter = letterOf(Letters[i].get());
			if (!letter || letter->Building != place)
				continue;
			// the letter is collected; the place is not selected
			Money += static_cast<float>(letter->Amount);
			removeLetter(i, "DisappearHit");
			// The new money may complete an objective, and recalculate is what checks them.
			recalculate();
			playCue("ObjFound");
			return true;
		}
		PreviouslySelected = Selected;
		Selected = place;
		queueGameEventToParent(this, new GBuildingSelectionEvent(Selected, PreviouslySelected));
		place->setFocused(true);
		return true;
	}
	// A press on the scene itself, outside the controls, clears focus and selection.
	if (node == this) {
		if (GBuildingNode* focused = getSelectedBuilding())
			focused->setFocused(false);
		PreviouslySelected = Selected;
		Selected = nullptr;
		queueGameEventToParent(this, new GBuildingSelectionEvent(nullptr, PreviouslySelected));
	}
	return false;
}

// --- job events

void GGameLevelScene::finishJob(GBuildingNode* place, int32_t history, bool worked)
{
	// A negative history value means no record; a finished service passes -1.
	if (history >= 0 && place->getConfiguration())
		addHistory(static_cast<uint8_t>(history), place->getConfiguration()->getName(), place->getName());
	// Restarts the rest period in which the place neither breaks nor gets dirty.
	if (worked)
		place->setTimeSinceWork(0);
	// The place has to be idle before the recalculation, or checkObjectives could still see it
	// working and rebuildProvidedServices could still take its previous configuration.
	place->setState(GBuildingNode::ES_IDLE, nullptr);
	recalculate();
}

bool GGameLevelScene::onConstructionFinished(GConstructionFinishedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	GBuildingNode* place = asBuildingNode(event->getBuilding());
	if (!place)
		return false;
	finishJob(place, GHistoryRecord::EA_BUILT, true);
	// An empty cue name means that the building has no sound of its own.
	if (place->getConfiguration() && place->getConfiguration()->getBuiltSoundCueName() != NameId())
		playCue(place->getConfiguration()->getBuiltSoundCueName().toString().c_str());
	return false;
}

bool GGameLevelScene::onRepairFinished(GRepairFinishedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (GBuildingNode* place = asBuildingNode(event->getBuilding())) {
		finishJob(place, GHistoryRecord::EA_REPAIRED, true);
		postStateChanged();
	}
	return false;
}

bool GGameLevelScene::onCleaningFinished(GCleaningFinishedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (GBuildingNode* place = asBuildingNode(event->getBuilding())) {
		finishJob(place, GHistoryRecord::EA_CLEANED, true);
		postStateChanged();
	}
	return false;
}

bool GGameLevelScene::onServiceFinished(GServiceFinishedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (GBuildingNode* place = asBuildingNode(event->getBuilding())) {
		finishJob(place, -1, false);
		postStateChanged();
	}
	return false;
}

bool GGameLevelScene::onFeatureReady(GFeatureReadyEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (GBuildingNode* place = asBuildingNode(event->getBuilding())) {
		// a recharge that ends while the place serves or runs a job leaves the job be
		if (event->endsServiceTrip())
			place->setState(GBuildingNode::ES_IDLE, nullptr);
		// The provided services are rebuilt alone here, without a full recalculation of income and
		// objectives.
		rebuildProvidedServices();
		postStateChanged();
	}
	return false;
}

bool GGameLevelScene::onFeatureIncome(GFeatureIncomeEvent* event)
{
	Money += event->getAmount();
	return false;
}

bool GGameLevelScene::onFeatureStopped(GFeatureStoppedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	GBuildingNode* place = asBuildingNode(event->getBuilding());
	if (!place)
		return false;
	const int32_t index = event->getFeatureIndex();
	// An index other than 1 or 2 is recorded as feature 0.
	const uint8_t action = index == 1 ? GHistoryRecord::EA_FEATURE_1_STOPPED
		: index == 2				  ? GHistoryRecord::EA_FEATURE_2_STOPPED
									  : GHistoryRecord::EA_FEATURE_0_STOPPED;
	if (place->getConfiguration())
		addHistory(action, place->getConfiguration()->getName(), place->getName());
	recalculate();
	postStateChanged();
	return false;
}

bool GGameLevelScene::onDemolitionFinished(GDemolitionFinishedEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	GBuildingNode* place = asBuildingNode(event->getBuilding());
	if (!place)
		return false;
	// The building torn down is now the previous configuration, so the record takes its name from
	// there.
	if (GBuildingConfiguration* previous = place->getPreviousConfiguration())
		addHistory(GHistoryRecord::EA_DEMOLISHED, previous->getName(), place->getName());
	place->setState(GBuildingNode::ES_IDLE, nullptr);
	recalculate();
	postStateChanged();
	// Old and new selection are the same place: the player chose nothing new, but what the place
	// shows has changed.
	if (place->isFocused())
		queueGameEventToParent(this, new GBuildingSelectionEvent(place, place));
	return false;
}

bool GGameLevelScene::onResourcesReturned(GResourcesReturnedEvent* event)
{
	Materials += event->getMaterials();
	// the total counts workers ever owned: returned ones were counted
	Workers += event->getWorkers();
	return false;
}

// --- requests

std::vector<GBuildingNode*> GGameLevelScene::requestCandidates(const GBuildingRequestEvent& request,
	bool (*fits)(const GBuildingNode&)) const
{
	std::vector<GBuildingNode*> candidates;
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		const GBuildingConfiguration* configuration = place->getConfiguration();
		// The configuration is tested before fits is called, so a predicate may use it without a
		// check of its own. fits is a plain function pointer, which means a lambda passed here
		// cannot capture anything.
		if (configuration && fits(*place) && request.matches(configuration->getName(), place->getName()))
			candidates.push_back(place.get());
	}
	return candidates;
}

GBuildingNode* GGameLevelScene::pickRandom(const std::vector<GBuildingNode*>& candidates)
{
	if (candidates.empty())
		return nullptr;
	// The remainder keeps the index in range: a draw of 13 among 5 candidates picks index 3.
	return candidates[getRandom()->next() % candidates.size()];
}

bool GGameLevelScene::onSellRequest(GSellBuildingRequestEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	// A place qualifies when it is visible, not yet owned and not already on offer.
	const auto fits = [](const GBuildingNode& place) {
		return place.isVisible() && !place.isOwned() && !place.isForSale();
	};
	if (GBuildingNode* chosen = pickRandom(requestCandidates(*event, fits))) {
		chosen->setForSale(true);
		chosen->postPanelRefresh();
	}
	return true;
}

bool GGameLevelScene::onBrokenRequest(GBrokenBuildingRequestEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (!Configuration || !Configuration->getModifierValues().CanBuildingsBroke)
		return true;
	// Only operating type 0 buildings can break, and not within 10 s of their last job.
	const auto fits = [](const GBuildingNode& place) {
		return place.isOperating() && place.getConfiguration()->getType() == 0 &&
			   place.getTimeSinceWork() >= RestAfterWorkMs;
	};
	const std::vector<GBuildingNode*> candidates = requestCandidates(*event, fits);
	if (candidates.empty())
		return true;
	// The cue comes after the candidates are known, so a request that finds no place stays silent.
	playCue("Broken");
	pickRandom(candidates)->setProblem(GBuildingNode::EP_BROKEN);
	// The problem is set first, so that income and objectives are worked out with the place
	// already broken.
	recalculate();
	sendStateChanged();
	return true;
}

bool GGameLevelScene::onDirtyRequest(GDirtyBuildingRequestEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	// Dirt strikes type 2 buildings and has the same 10 s rest as breakdowns, but the modifier for
	// breakdowns is not asked.
	const auto fits = [](const GBuildingNode& place) {
		return place.isOperating() && place.getConfiguration()->getType() == 2 &&
			   place.getTimeSinceWork() >= RestAfterWorkMs;
	};
	const std::vector<GBuildingNode*> candidates = requestCandidates(*event, fits);
	if (candidates.empty())
		return true;
	playCue("Dirty");
	pickRandom(candidates)->setProblem(GBuildingNode::EP_DIRTY);
	recalculate();
	sendStateChanged();
	return true;
}

bool GGameLevelScene::onCafeRequest(GCafeBuildingRequestEvent*) { return true; }

bool GGameLevelScene::onLetterRequest(GLetterRequestEvent* event)
{
	CSmartPointer<BaseNode> self(this);
	if (!Configuration || !Configuration->getModifierValues().CanReceiveMoneyLetters)
		return true;
	std::vector<GBuildingNode*> candidates;
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		const GBuildingConfiguration* configuration = place->getConfiguration();
		// A place needs a running type 0 building above level 0, 5 s since its last letter and
		// none lying there now.
		if (configuration && place->isOperating() && configuration->getLevel() > 0 && configuration->getType() == 0 &&
			place->getTimeSinceLetter() >= LetterPauseMs && !findLetter(place.get()) &&
			event->matches(configuration->getName(), place->getName()))
			candidates.push_back(place.get());
	}
	auto* manager = dynamic_cast<SceneManager*>(getOwner());
	TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
	BaseNode* source = templates ? templates->getTemplate(NameId("MoneyLetter")) : nullptr;
	if (candidates.empty() || !source)
		return true;
	playCue("MoneyLetter");
	GBuildingNode* chosen = pickRandom(candidates);
	const float ratio = drawInRange(event->getMoneyRange());
	// The amount is a multiple of 100 above income times ratio: 250 at 1.5 is 375 and gives 400.
	// An income of 0 still gives 100.
	const float amount = 100.f * std::floor(chosen->getIncome() * 0.01f * ratio + 1.f);
	const float wait = drawInRange(event->getWaitTimeRange());
	// Rounds to the nearest whole millisecond, where a plain cast would cut the fraction off.
	const auto duration = static_cast<int32_t>(std::floor(wait + 0.5f));
	CSmartPointer<BaseNode> node(source->clone(chosen, nullptr));
	if (!node)
		return true;
	node->setVisible(true);
	auto record = CSmartPointer<GMoneyLetter>::adopt(new GMoneyLetter(static_cast<int32_t>(amount), duration, chosen));
	// The record travels as the node's user data; letterOf reads it from there when the letter is
	// timed, collected or removed.
	node->setUserData(record.get());
	node->setState(NameId("Appear"), nullptr, NameId());
	Letters.push_back(node);
	// The place does not want focus while a letter lies on it; removeLetter turns this on again.
	chosen->setWantFocus(false);
	if (auto* text = dynamic_cast<TextNode*>(node->findChild(NameId("Text"), 1))) {
		CApplication* application = findApplication();
		CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
		// An amount of 1200 becomes 1,200 and is then put into the MoneyDollar text, or shown bare
		// when there is no dictionary.
		const std::wstring grouped = formatThousands(static_cast<int32_t>(amount), L',');
		text->setText(dictionary ? dictionary->format("MoneyDollar", grouped) : grouped);
	}
	if (BaseNode* progress = node->findChild(NameId("Progress"), 1))
		showTimerDial(progress->getChildCount() > 0 ? progress->getChild(0) : progress, 0.f);
	return true;
}

bool GGameLevelScene::onPauseRequest(GPauseRequestEvent* event)
{
	Paused = event->isPause();
	// The flag stops the work in onTick, but the random events and the timer manager keep their
	// own state and have to be told separately.
	if (Configuration)
		if (GRandomEvents* events = Configuration->getRandomEvents())
			events->setPaused(Paused);
	if (CTimerManager* timers = SceneNode::getTimerManager())
		timers->setEnabled(!Paused);
	return true;
}

bool GGameLevelScene::onOwnedBuildingQuery(GOwnedBuildingQueryEvent* event)
{
	const std::vector<NameId>& names = event->getBuildingTypes();
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		if (!place->isOwned() || !place->getConfiguration())
			continue;
		// The answer goes back inside the event. One match is enough, and without a match the
		// event keeps the value it came with.
		if (std::find(names.begin(), names.end(), place->getConfiguration()->getName()) != names.end()) {
			event->setFound(true);
			break;
		}
	}
	return true;
}

void GGameLevelScene::createWeather()
{
	// A level without a configuration gets rain, which agrees with the sound test in
	// onWeatherRequest.
	const bool snow = Configuration && Configuration->getSettingIndex() == SnowSettingIndex;
	// the level's own content manager: the weather's file is named in its folder
	CContentManager* content = getContentId().getOwner();
	Weather = addNewChild<GWeatherParticlesNode>(ContentId(content, std::string()));
	Weather->setPosition(irr::core::vector3df(0.f, 0.f, 5000.f));
	// The node is made ready but stays off until a weather request turns it on.
	Weather->setEnabled(false);
	auto atlas = CSmartPointer<AtlasTexture>::adopt(
		content ? content->loadAtlasTexture(snow ? "particles/Snow.png" : "particles/Rain.png", false) : nullptr);
	Weather->setAtlasTexture(atlas.get());
	Weather->setConfigurationFilename(snow ? "levels/common/Effects/Snow.xml" : "levels/common/Effects/Rain.xml");
}

// Consumed also before the weather node exists: there is nothing to show then.
bool GGameLevelScene::onWeatherRequest(GWeatherRequestEvent* event)
{
	if (!Weather)
		return true;
	// The drawn time is added to what is left, so requests that overlap lengthen the weather: 3000
	// ms left and 5000 drawn make 8000.
	Weather->setEnabled(true);
	const int32_t minimum = event->getMinimumDuration();
	const int32_t maximum = event->getMaximumDuration();
	// the minimum alone when both are equal
	WeatherTimeMs += getRandom()->range(minimum, maximum);
	// Snow falls without a sound; the cue belongs to rain.
	if (!Configuration || Configuration->getSettingIndex() != SnowSettingIndex) {
		CApplication* application = findApplication();
		if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
			sounds->playCue(NameId("Rain"), true, 0);
	}
	return true;
}

} // namespace quellbay
