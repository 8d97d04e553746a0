/*
 * Turns the player's actions on places and offers into rule checks, jobs and payments. A job
 * action tests its conditions, then gives a new task to the level, which steps it, and to the
 * place, whose state marks it busy for later checks. Purchases and sales change ownership or start
 * one of the level's countdowns instead. The stock itself lives in the level and is changed here
 * directly, as its friend. A refused action returns before changing anything; an accepted one ends
 * by posting the changed state.
 */
#include "game/field/GLevelActions.h"

#include "engine/scene/SceneManager.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GCleaningTask.h"
#include "game/field/GConstructionTask.h"
#include "game/field/GDemolitionTask.h"
#include "game/field/GFeatureTask.h"
#include "game/field/GGameLevelScene.h"
#include "game/field/GRepairTask.h"
#include "game/field/GRestoringTask.h"
#include "game/field/GServiceRepairTask.h"
#include "game/field/GServiceTask.h"
#include "game/level/GPurchaseOption.h"

#include <algorithm>
#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

bool hasBuilding(const GBuildingNode* place)
{
	// An empty place has a configuration too, one of level 0, so a non-null configuration alone
	// does not mean a building.
	return place && place->getConfiguration() && place->getConfiguration()->getLevel() != 0;
}

} // namespace

TemplateCollectionNode* GLevelActions::templates() const
{
	// A level whose owner is not a SceneManager gets null here, and the tasks receive that null as
	// their templates.
	auto* manager = dynamic_cast<SceneManager*>(Level.getOwner());
	return manager ? manager->getTemplateCollection() : nullptr;
}

GLevelPath* GLevelActions::carPathTo(const GBuildingNode* place) const
{
	GLevelPaths* paths = Level.getLevelPaths();
	return paths && place ? paths->getRandomCarPath(place->getName()) : nullptr;
}

bool GLevelActions::isOwnedPlace(const GBuildingNode* place) const
{
	return place && place->getConfiguration() && place->isOwned();
}

bool GLevelActions::isPlaceOnOffer(const GBuildingNode* place) const
{
	return place && place->getConfiguration() && !place->isOwned();
}

bool GLevelActions::isIdleBuilding(const GBuildingNode* place) const
{
	// The problem is not tested: a broken or dirty building counts as idle, which startProblemJob
	// relies on.
	return hasBuilding(place) && place->isOwned() && place->getState() == GBuildingNode::ES_IDLE;
}

bool GLevelActions::hasMoney(float money) const { return Level.Money >= money; }

bool GLevelActions::hasStock(float money, float materials, int32_t workers) const
{
	return hasMoney(money) && Level.Materials >= materials && Level.Workers >= workers;
}

bool GLevelActions::offerCost(const GPurchaseOption* offer, float GLevelModifierValues::*priceFactor, float& cost) const
{
	const GLevelConfiguration* level = Level.getLevelConfiguration();
	if (!offer || !level)
		return false;
	// With a factor of 0.8 a price of 500 costs 400. The caller charges this same figure, so check
	// and payment agree.
	cost = level->getModifierValues().*priceFactor * offer->getPrice();
	// A negative cost is refused, as subtracting it would add money.
	return cost >= 0.f && hasMoney(cost);
}

void GLevelActions::pay(float money, float materials, int32_t workers)
{
	Level.Money -= money;
	Level.Materials -= materials;
	Level.Workers -= workers;
}

void GLevelActions::startTask(GBuildingNode* place, GBuildingTask* task, int32_t state)
{
	// adopt takes over the reference the new task starts with, and the level adds its own before
	// held lets go at the end.
	CSmartPointer<GBuildingTask> held = CSmartPointer<GBuildingTask>::adopt(task);
	Level.addTask(held.get());
	place->setState(state, held.get());
}

bool GLevelActions::canAffordBuilding(const GBuildingConfiguration* configuration) const
{
	if (!configuration)
		return false;
	const GLevelConfiguration* level = Level.getLevelConfiguration();
	return hasStock(configuration->getCost(), configuration->getBuildMaterialsCost(level),
		configuration->getBuildWorkersCost(level));
}

bool GLevelActions::canBuyBuilding(const GBuildingNode* place) const
{
	if (!isPlaceOnOffer(place))
		return false;
	const GLevelConfiguration* level = Level.getLevelConfiguration();
	// A place not for sale can be had only while the modifier is at least 1: 0.5 refuses it, 1
	// goes on to the price.
	if (!place->isForSale() && (!level || level->getModifierValues().BuyNotForSaleBuildingPriceBonus < 1.f))
		return false;
	return hasMoney(place->getPrice());
}

// Shared by build and upgradeBuilding, which have checked state and stock; nothing is refused from
// here on. The place carries the new configuration from the start of the job, not from its end.
bool GLevelActions::startConstruction(GBuildingNode* place, GBuildingConfiguration* configuration)
{
	CSmartPointer<GBuildingNode> held(place);
	CSmartPointer<GBuildingConfiguration> building(configuration);
	const GLevelConfiguration* level = Level.getLevelConfiguration();
	const float materials = configuration->getBuildMaterialsCost(level);
	const int32_t workers = configuration->getBuildWorkersCost(level);
	place->saveStateForTask();
	place->setConfiguration(configuration, false);
	// the old look stays until the site shows the new one
	if (const GBuildingConfiguration* previous = place->getPreviousConfiguration())
		if (place->getTemplateName() != previous->getName())
			place->setTemplateNameId(previous->getName());
	startTask(place,
		new GConstructionTask(&Level, place, configuration, Level.getCargosNode(), templates(), carPathTo(place),
			materials, workers),
		GBuildingNode::ES_CONSTRUCTION);
	pay(configuration->getCost(), materials, workers);
	Level.recalculate();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::build(GBuildingNode* place, GBuildingConfiguration* configuration)
{
	if (!Level.getCargosNode() || !place || !place->getConfiguration() || place->getConfiguration()->getLevel() != 0 ||
		!configuration || !canAffordBuilding(configuration) || !place->isOwned() ||
		place->getState() != GBuildingNode::ES_IDLE)
		return false;
	return startConstruction(place, configuration);
}

bool GLevelActions::upgradeBuilding(GBuildingNode* place)
{
	if (!hasBuilding(place) || !place->isOperating() || place->getState() != GBuildingNode::ES_IDLE ||
		!Level.getCargosNode())
		return false;
	GBuildingsConfiguration* buildings = Level.getBuildingsConfiguration();
	GBuildingConfiguration* next = buildings ? buildings->find(place->getConfiguration()->getNextLevelName()) : nullptr;
	// The next level is charged at its full cost: a step from a building of 500 to one of 800
	// takes 800, not 300.
	if (!next || !canAffordBuilding(next))
		return false;
	return startConstruction(place, next);
}

bool GLevelActions::demolishBuilding(GBuildingNode* place)
{
	if (!isIdleBuilding(place))
		return false;
	GBuildingsConfiguration* buildings = Level.getBuildingsConfiguration();
	GBuildingConfiguration* empty = buildings ? buildings->find(NameId("BuildingPlace")) : nullptr;
	const int32_t workers = place->getConfiguration()->getDestroyWorkersCost(Level.getLevelConfiguration());
	if (!empty || !hasStock(0.f, 0.f, workers))
		return false;
	CSmartPointer<GBuildingNode> held(place);
	CSmartPointer<GBuildingConfiguration> demolished(place->getConfiguration());
	place->saveStateForTask();
	place->resetSale();
	// The task is made while the place still has the old configuration; the empty one follows only
	// after the served places are released.
	startTask(place,
		new GDemolitionTask(&Level, place, Level.getCargosNode(), templates(), carPathTo(place)),
		GBuildingNode::ES_DEMOLITION);
	pay(0.f, 0.f, workers);
	// Places served by this building lose that link before the claims below, so none stays tied to
	// a building that is gone.
	for (const CSmartPointer<GBuildingNode>& other : Level.getBuildings())
		if (other->getServedBy(demolished->getName()) == place)
			other->setServedBy(demolished->getName(), nullptr);
	place->setConfiguration(empty, false);
	// The claims run with the empty configuration in place, or the demolished building would still
	// take part in them.
	for (const CSmartPointer<GBuildingNode>& other : Level.getBuildings())
		other->claimServedBuildings();
	// the services as they stand without the demolished building
	Level.rebuildProvidedServices();
	// Reads the services just rebuilt, so it must not move above that call.
	clearNeedsWithoutProvider();
	Level.recalculate();
	Level.postStateChanged();
	return true;
}

template <class TTask>
bool GLevelActions::startProblemJob(GBuildingNode* place, int32_t problem, bool atBuildCost, bool recalculate)
{
	if (!isIdleBuilding(place) || place->getProblem() != problem)
		return false;
	const GLevelConfiguration* level = Level.getLevelConfiguration();
	const GBuildingConfiguration* configuration = place->getConfiguration();
	const float materials =
		atBuildCost ? configuration->getBuildMaterialsCost(level) : configuration->getRepairMaterialsCost(level);
	const int32_t workers =
		atBuildCost ? configuration->getBuildWorkersCost(level) : configuration->getRepairWorkersCost(level);
	if (!hasStock(0.f, materials, workers))
		return false;
	CSmartPointer<GBuildingNode> held(place);
	startTask(place, new TTask(&Level, place, Level.getCargosNode(), templates(), carPathTo(place), materials, workers),
		GBuildingNode::ES_WORK);
	// Cleared when the job starts, not when it ends; an aborted repair or restoring sets it again.
	place->setProblem(GBuildingNode::EP_NONE);
	pay(0.f, materials, workers);
	if (recalculate)
		Level.recalculate();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::repairBuilding(GBuildingNode* place)
{
	return startProblemJob<GRepairTask>(place, GBuildingNode::EP_BROKEN, false, false);
}

bool GLevelActions::cleanBuilding(GBuildingNode* place)
{
	// a clean place draws guests again at once
	return startProblemJob<GCleaningTask>(place, GBuildingNode::EP_DIRTY, false, true);
}

bool GLevelActions::restoreBuilding(GBuildingNode* place)
{
	// Restoring takes as much material and as many workers as building the place anew.
	return startProblemJob<GRestoringTask>(place, GBuildingNode::EP_NEEDS_RESTORING, true, false);
}

GBuildingNode* GLevelActions::findProvider(int32_t service) const
{
	// A provider already serving is not idle and is passed over, so one building answers one
	// request at a time.
	for (const CSmartPointer<GBuildingNode>& place : Level.getBuildings())
		if (isIdleBuilding(place.get()) && place->getConfiguration()->getProvidedService() == service)
			return place.get();
	return nullptr;
}

bool GLevelActions::requestService(GBuildingNode* place)
{
	// Problem values from EP_NEEDS_SERVICE_4 up double as service numbers, which is why
	// findProvider takes the problem as it is.
	if (!hasBuilding(place) || !place->isOwned() || place->getProblem() < GBuildingNode::EP_NEEDS_SERVICE_4)
		return false;
	const bool needsJob = place->getProblem() == GBuildingNode::EP_NEEDS_SERVICE_5;
	// the needy place gets a job of its own only for the kind that sends a crew
	if (needsJob && place->getState() != GBuildingNode::ES_IDLE)
		return false;
	GBuildingNode* provider = findProvider(place->getProblem());
	if (!provider)
		return false;
	CSmartPointer<GBuildingNode> held(place);
	// No stock is charged for a service; what it takes is the provider's time, as that place
	// leaves ES_IDLE.
	startTask(provider, new GServiceTask(&Level, provider, templates()), GBuildingNode::ES_SERVING);
	if (needsJob)
		startTask(place,
			new GServiceRepairTask(&Level, place, Level.getCargosNode(), templates(), carPathTo(place)),
			GBuildingNode::ES_WORK);
	place->setProblem(GBuildingNode::EP_NONE);
	Level.rebuildProvidedServices();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::activateFeature(GBuildingNode* place, int32_t index)
{
	if (!isOwnedPlace(place) || !place->isFeatureUnlocked(index) || place->getFeatureState(index) != 0)
		return false;
	const std::vector<GActiveFeature>& features = place->getConfiguration()->getActiveFeatures();
	if (index < 0 || static_cast<size_t>(index) >= features.size())
		return false;
	const float cost = features[static_cast<size_t>(index)].getMoneyCost();
	// Types of 3 and up run a feature as a task that occupies the place; lower types switch it on
	// in the place itself, without a test of state or problem.
	const bool asJob = place->getConfiguration()->getType() >= 3;
	// a job's feature runs only while the place operates: started on a place
	// with a problem it would hold the place busy, and so unmendable, for good
	if (!hasStock(cost, 0.f, 0) ||
		(asJob && (place->getState() != GBuildingNode::ES_IDLE || place->getProblem() != GBuildingNode::EP_NONE)))
		return false;
	CSmartPointer<GBuildingNode> held(place);
	if (asJob)
		startTask(place, new GFeatureTask(&Level, place, Level.getCargosNode(), templates(), index),
			GBuildingNode::ES_FEATURE);
	else
		place->activateFeature(index);
	pay(cost, 0.f, 0);
	Level.recalculate();
	place->playActivitySound();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::buyBuilding(GBuildingNode* place)
{
	if (!isPlaceOnOffer(place))
		return false;
	// Read once, before the sale and ownership flags change, so the sum checked is the sum
	// charged.
	const float price = place->getPrice();
	if (!hasMoney(price))
		return false;
	CSmartPointer<GBuildingNode> held(place);
	Level.playCue("Bought");
	Level.addHistory(GHistoryRecord::EA_BOUGHT, place->getConfiguration()->getName(), place->getName());
	place->setForSale(false);
	place->setOwned(true);
	// A place of type 3 and up arrives needing restoring, so beyond the price the player still
	// owes the build materials and workers through restoreBuilding; a type 2 place does not.
	if (place->getConfiguration()->getType() >= 3)
		place->setProblem(GBuildingNode::EP_NEEDS_RESTORING);
	place->postPanelRefresh();
	Level.Money -= price;
	Level.recalculate();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::acceptBuyRequest(GBuildingNode* place)
{
	if (!isOwnedPlace(place) || !place->isForSale() || !place->hasBuyRequest())
		return false;
	CSmartPointer<GBuildingNode> held(place);
	// the price shown with the offer: read while the place is still owned and on sale
	const float offer = static_cast<float>(place->getOfferPrice());
	Level.playCue("Sold");
	Level.addHistory(GHistoryRecord::EA_SOLD, place->getConfiguration()->getName(), place->getName());
	place->resetSale();
	place->setOwned(false);
	Level.Money += offer;
	// Ownership has to be gone by now: the services are rebuilt without the sold place, then needs
	// left without a provider are dropped, and only then are the totals taken.
	Level.rebuildProvidedServices();
	clearNeedsWithoutProvider();
	Level.recalculate();
	Level.postStateChanged();
	return true;
}

bool GLevelActions::buyMaterials(const GPurchaseOption* offer)
{
	float cost = 0.f;
	if (!offerCost(offer, &GLevelModifierValues::MaterialPriceM, cost))
		return false;
	// a running delivery is replaced: its amount never comes
	Level.startMaterialsDelivery(offer->getTime(), offer->getAmount());
	// Paid at the order, though the materials come only when the delivery ends.
	Level.Money -= cost;
	Level.postStateChanged();
	return true;
}

bool GLevelActions::trainWorkers(const GPurchaseOption* offer)
{
	float cost = 0.f;
	if (!offerCost(offer, &GLevelModifierValues::WorkerPriceM, cost))
		return false;
	// Workers are whole: an amount of 2.9 trains 2.
	Level.startWorkersTraining(offer->getTime(), static_cast<int32_t>(std::trunc(offer->getAmount())));
	Level.Money -= cost;
	Level.postStateChanged();
	return true;
}

void GLevelActions::clearNeedsWithoutProvider()
{
	const std::vector<int32_t>& provided = Level.getProvidedServices();
	for (const CSmartPointer<GBuildingNode>& place : Level.getBuildings()) {
		// Only problem values above EP_NEEDS_SERVICE_4 are looked up among the provided services;
		// that value and the lower ones stay as they are.
		if (!hasBuilding(place.get()) || !place->isOwned() || place->getProblem() <= GBuildingNode::EP_NEEDS_SERVICE_4)
			continue;
		if (std::find(provided.begin(), provided.end(), place->getProblem()) == provided.end())
			place->setProblem(GBuildingNode::EP_NONE);
	}
}

} // namespace quellbay
