#include "game/field/GGameLevelScene.h"

#include "engine/app/CApplication.h"
#include "engine/core/CTimerManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GBuildingTask.h"
#include "game/field/GCarTrafficController.h"
#include "game/field/GLevelEventForwarder.h"
#include "game/level/GObjectives.h"
#include "game/level/GRandomEvents.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

// The sound group of the looping activity cues, stopped with the level.
constexpr int32_t LevelLoopGroup = 2;

} // namespace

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
	ITimerListener::setTimerManager(nullptr);
}

void GGameLevelScene::releasePlaces()
{
	if (Configuration)
		if (GRandomEvents* events = Configuration->getRandomEvents())
			events->stopAll();
	if (Forwarder) {
		Forwarder->setTarget(nullptr);
		if (BuildingsNode)
			BuildingsNode->removePostListener(Forwarder.get());
		Forwarder = nullptr;
	}
	std::vector<CSmartPointer<GBuildingTask>> tasks;
	tasks.swap(Tasks);
	for (const CSmartPointer<GBuildingTask>& task : tasks)
		if (GBuildingNode* place = task->getPlace())
			place->forgetTask(task.get());
	std::vector<CSmartPointer<GBuildingNode>> places;
	places.swap(Buildings);
	for (const CSmartPointer<GBuildingNode>& place : places)
		place->detachFromLevel();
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
	releasePlaces();
	BuildingsNode = nullptr;
	CargosNode = nullptr;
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
	CSmartPointer<BaseNode> self(this);
	if (Configuration && Configuration.get() != configuration)
		if (GRandomEvents* events = Configuration->getRandomEvents())
			events->stopAll();
	Configuration = configuration;
	if (!configuration)
		return;
	DayTimer = 0.f;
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
	for (const CSmartPointer<GBuildingNode>& place : Buildings) {
		place->recalculateIncomeBonus();
		place->refreshFeatureIcons();
	}
}

void GGameLevelScene::setLevelPaths(GLevelPaths* paths)
{
	LevelPaths = paths;
	releaseTraffic();
	if (paths)
		Traffic = CSmartPointer<GCarTrafficController>::adopt(new GCarTrafficController(paths, CargosNode.get()));
}

// --- queries

GBuildingNode* GGameLevelScene::getSelectedBuilding() const
{
	if (!BuildingsNode)
		return nullptr;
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
		if (place->isOwned() && place->getConfiguration()->getName() == name)
			++count;
		else if (place->getState() == GBuildingNode::ES_DEMOLITION && place->getPreviousConfiguration() &&
				 place->getPreviousConfiguration()->getName() == name)
			++count;
	}
	return count;
}

bool GGameLevelScene::onTick(uint32_t milliseconds)
{
	// step 1: the traffic drives on also while the level is paused
	if (Traffic)
		Traffic->update(milliseconds);
	return true;
}

} // namespace quellbay
