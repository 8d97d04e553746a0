/*
 * Gives timed jobs their ties to a place and a cargo layer and undoes them in leave. A task enters
 * the nodes' post-listener lists; the ends of states come back through the event map to
 * onStateDone, which hands them to the virtual onNodeStateDone. The progress bar and the kept
 * clones are held by counted pointers and also hang under scene parents, so taking one away means
 * dropping both. Members are emptied before the outside calls that may re-enter the task.
 */
#include "game/field/GBuildingTask.h"

#include "engine/core/CEvent.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GGameEventPosting.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GBuildingTask, IEventListener, map.on(CEventNodeStateDone::TypeId, &GBuildingTask::onStateDone));

void removeFromParent(BaseNode* node)
{
	if (node && node->getParent())
		node->getParent()->removeChild(node);
}

GBuildingTask::GBuildingTask(GBuildingNode* place, GGameLevelScene* level, BaseNode* cargoLayer)
	: Place(place), CargoLayer(cargoLayer), Level(level)
{
	CategoryMask = EEC_GAME | EEC_SCENE;
}

// Inside this destructor onLeave resolves to the empty base version. A derived class that
// overrides it has to call its own from its own destructor.
GBuildingTask::~GBuildingTask() { leave(); }

// The flag keeps a repeated call from entering the task in the list twice.
void GBuildingTask::listenToPlace()
{
	if (Place && !ListensToPlace) {
		Place->addPostListener(this);
		ListensToPlace = true;
	}
}

void GBuildingTask::listenToCargoLayer()
{
	if (CargoLayer && !ListensToCargoLayer) {
		CargoLayer->addPostListener(this);
		ListensToCargoLayer = true;
	}
}

// Each member is emptied before its node is called, so a nested call finds nothing left to undo.
// With a count of 0 the destructor is running, and taking a reference then would start the
// deletion again on release.
void GBuildingTask::leave()
{
	// the lists hold references: keep this alive while it takes itself off them
	CSmartPointer<IEventListener> self(getReferenceCount() > 0 ? this : nullptr);
	onLeave();
	removeProgressBar();
	// The loop runs over a local list because removing a figure may call back into the task and
	// change Clones.
	std::vector<CSmartPointer<BaseNode>> clones;
	clones.swap(Clones);
	for (const CSmartPointer<BaseNode>& clone : clones)
		removeFromParent(clone.get());
	if (CargoLayer) {
		CSmartPointer<BaseNode> layer(CargoLayer);
		CargoLayer = nullptr;
		if (ListensToCargoLayer)
			layer->removePostListener(this);
	}
	if (Place) {
		CSmartPointer<GBuildingNode> place(Place);
		Place = nullptr;
		place->removePostListener(this);
		place->forgetTask(this);
	}
	ListensToPlace = ListensToCargoLayer = false;
}

bool GBuildingTask::onStateDone(CEventNodeStateDone* event)
{
	onNodeStateDone(event->getNode(), event->getStateName());
	// others wait on the same end
	return false;
}

void GBuildingTask::onNodeStateDone(BaseNode*, NameId) {}

void GBuildingTask::postToLevel(CEvent* event) { sendGameEvent(Level, event); }

void GBuildingTask::setPlaceChildrenState(const std::string& name)
{
	if (CSmartPointer<GBuildingNode> place{Place})
		place->setChildrenState(NameId(name), nullptr);
}

// The level's configuration comes first, the place's own is the fallback.
float GBuildingTask::getBuildTimeMultiplier() const
{
	const GLevelConfiguration* configuration = Level ? Level->getLevelConfiguration() : nullptr;
	if (!configuration && Place)
		configuration = Place->getLevelConfiguration();
	return configuration ? configuration->getModifierValues().BuildTimeM : 1.f;
}

void GBuildingTask::showProgressBar(TemplateCollectionNode* templates)
{
	removeProgressBar();
	BaseNode* source = templates && Place ? templates->getTemplate(NameId("ProgressBarOverBuilding")) : nullptr;
	if (!source)
		return;
	// with the place's owner, so that the bar's own template resolves
	BaseNode* clone = source->clone(Place.get(), Place->getOwner());
	BaseProgressBarNode* bar = asBaseProgressBarNode(clone);
	// The clone already hangs under the place, so one of the wrong kind has to be taken off again.
	if (!bar) {
		removeFromParent(clone);
		return;
	}
	ProgressBar = bar;
	bar->setTemplateNameId(bar->getTemplateName());
	bar->setVisible(true);
	bar->setMinValue(0.f);
	bar->setMaxValue(1.f);
	bar->setMinValue(0.f);
	bar->setValue(0.f);
}

void GBuildingTask::setProgressBarValue(float value)
{
	if (ProgressBar)
		ProgressBar->setValue(value);
}

// The local reference keeps the bar alive after the member is cleared, until its parent has let it
// go.
void GBuildingTask::removeProgressBar()
{
	CSmartPointer<BaseProgressBarNode> bar(ProgressBar);
	ProgressBar = nullptr;
	removeFromParent(bar.get());
}

void GBuildingTask::keepClone(BaseNode* clone)
{
	if (clone)
		Clones.emplace_back(clone);
}

// Erasing the list entry may drop the last counted reference but the parent's; the held one keeps
// the pointer valid through the removal. A node that was not kept is still taken off its parent.
void GBuildingTask::removeClone(BaseNode* clone)
{
	CSmartPointer<BaseNode> held(clone);
	auto found = std::find_if(Clones.begin(), Clones.end(),
		[clone](const CSmartPointer<BaseNode>& kept) { return kept.get() == clone; });
	if (found != Clones.end())
		Clones.erase(found);
	removeFromParent(clone);
}

} // namespace quellbay
