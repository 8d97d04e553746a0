/*
 * Puts up a building with three step counters: HelicopterState, BusState and SiteState. Event
 * handlers mostly just record that a stage has ended; the next update acts on the number and
 * starts the following stage. The site works only while isWorkReady allows it, adding to Elapsed.
 * finishBuilding then removes the site, tells the level and may play a star effect, with Phase
 * going from 0 through 1 to 2, or straight to 2. The task is over once Phase is 2 and the
 * helicopter, bus and site are gone.
 */
#include "game/field/GConstructionTask.h"

#include "engine/app/CApplication.h"
#include "engine/core/CRandom.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GFlightPlan.h"
#include "game/field/GGameLevelScene.h"
#include "game/field/GTaskSound.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GConstructionTask, GBuildingTask,
	map.on(CEventSceneChildrenStateEnded::TypeId, &GConstructionTask::onChildrenStateEnded));

namespace {

// These parts keep their own visibility while the site hides the rest of the place's template.
bool isKeptPart(NameId name)
{
	return name == NameId("Selector") || name == NameId("WorkersText") || name == NameId("SmileIcon");
}

// The node is held across the call because a state that ends at once may remove it; null does
// nothing.
void setChildrenOf(BaseNode* node, const std::string& name)
{
	if (CSmartPointer<BaseNode> held{node})
		held->setChildrenState(NameId(name), nullptr);
}

} // namespace

// The task listens to the layer and the place before it starts any figure, so that stages ending
// at once are not lost. Without a bus the workers are shown right away, as no arrival will do it.
GConstructionTask::GConstructionTask(GGameLevelScene* level, GBuildingNode* place,
	GBuildingConfiguration* configuration, BaseNode* cargoLayer, TemplateCollectionNode* templates,
	GLevelPath* carPath, float materials, int32_t workers)
	: GBusVisitTask(level, place, cargoLayer, carPath), Configuration(configuration), Materials(materials),
	  Workers(workers)
{
	listenToCargoLayer();
	listenToPlace();
	startHelicopter(templates);
	if (startBus(templates, 140.f, true)) {
		BusState = 1;
		listenTo(getBus());
	} else {
		BusState = 11;
		if (place)
			place->setWorkersText(Workers);
	}
	swapSelector(templates);
	if (place)
		place->setHighlightColor(irr::video::SColor(0xFF202020));
	startSite(templates);
	BaseNode* star = templates ? templates->getTemplate(NameId("LevelStarEffect")) : nullptr;
	// Cloned now but hidden until finishBuilding; if the template is missing, the finish skips the
	// effect and goes straight to Phase 2.
	if (star && getCargoLayer()) {
		StarEffect = star->clone(getCargoLayer(), nullptr);
		keepClone(StarEffect.get());
		listenTo(StarEffect.get());
		StarEffect->setVisible(false);
	}
	// ExtraTimeMs makes room for the stages after the work, during which Elapsed keeps growing.
	Total = (Configuration ? Configuration->getBuildTime() : 0.f) + ExtraTimeMs;
	if (place)
		setChildrenOf(place, "Done");
}

// The base destructor can no longer reach this class's onLeave, so it has to run here.
GConstructionTask::~GConstructionTask() { onLeave(); }

void GConstructionTask::onLeave()
{
	// the figures' listener lists hold the task: break that ring before they go
	for (BaseNode* node : {static_cast<BaseNode*>(Helicopter.get()), Site.get(), StarEffect.get(),
			 static_cast<BaseNode*>(getBus())})
		if (node)
			node->removePostListener(this);
	Helicopter = nullptr;
	Site = nullptr;
	SiteBar = nullptr;
	Cargo = nullptr;
	StarEffect = nullptr;
	if (CSmartPointer<CSoundCue> sound{HelicopterSound}) {
		HelicopterSound = nullptr;
		sound->stop(1000);
	}
}

void GConstructionTask::startHelicopter(TemplateCollectionNode* templates)
{
	BaseNode* prototype = templates ? templates->getTemplate(NameId("Helicopter")) : nullptr;
	if (!nodeCast<GPathMovableNode>(prototype) || !getCargoLayer() || !getPlace()) {
		// nothing flies: the cargo counts as unloaded
		HelicopterState = 12;
		return;
	}
	// Set before the flight begins, as the "MovingTo" started below may end at once and move it to
	// 3.
	HelicopterState = 1;
	Helicopter = nodeCast<GPathMovableNode>(prototype->clone(getCargoLayer(), nullptr));
	keepClone(Helicopter.get());
	listenTo(Helicopter.get());
	Helicopter->setVisible(true);
	const GFlightPlan plan = GFlightPlan::forPlace(getPlace()->getPosition(), getRandom());
	// Kept because the later stages build their names from it, such as the direction followed by
	// "_Unloading", and the dropped cargo uses it too.
	DirectionName = plan.Direction;
	Helicopter->setPosition(plan.Start);
	setChildrenOf(Helicopter.get(), DirectionName);
	plan.applyTo(Helicopter.get());
	CSmartPointer<GPathMovableNode> helicopter(Helicopter);
	helicopter->setState(NameId("MovingTo"), nullptr, NameId());
	HelicopterSound = playTaskCue("Helicopter");
}

// Without a sprite template or a template root the old selector stays. Otherwise it goes first,
// since the new one takes over its name, and rebindSelector then lets the place pick up the
// replacement.
void GConstructionTask::swapSelector(TemplateCollectionNode* templates)
{
	GBuildingNode* place = getPlace();
	BaseNode* prototype = templates ? templates->getTemplate(NameId("ConstructionSelector")) : nullptr;
	ControlNode* root = place ? place->getTemplateRoot() : nullptr;
	if (!nodeCast<SpriteNode>(prototype) || !root)
		return;
	if (BaseNode* old = root->findChild(NameId("Selector"), 1))
		removeFromParent(old);
	CSmartPointer<SpriteNode> selector(nodeCast<SpriteNode>(prototype->clone(root, nullptr)));
	if (selector) {
		selector->setBlendType(1);
		selector->setState(NameId("Focus"), nullptr, NameId());
		selector->setName(NameId("Selector"));
	}
	place->rebindSelector();
}

void GConstructionTask::startSite(TemplateCollectionNode* templates)
{
	GBuildingNode* place = getPlace();
	BaseNode* prototype = templates ? templates->getTemplate(NameId("Construction")) : nullptr;
	if (!prototype || !place) {
		// With HasSite still false, update finishes the job when both vehicles are gone.
		SiteState = 13;
		return;
	}
	HasSite = true;
	SiteState = 1;
	Site = prototype->clone(place, nullptr);
	keepClone(Site.get());
	listenTo(Site.get());
	Site->setVisible(true);
	// The depth follows the place's X, 0.5 at 500, so sites at different X do not share one.
	Site->setPosition(irr::core::vector3df(0.f, 0.f, place->getPosition().X / 1000.f));
	setChildrenOf(Site.get(), "PreBuild1");
	if (BaseNode* cargo = templates->getTemplate(NameId("Cargo"))) {
		// Not kept as a clone of the task: it is the site's child and goes with it. It stays
		// hidden until the helicopter has unloaded.
		Cargo = cargo->clone(Site.get(), nullptr);
		Cargo->setVisible(false);
	}
	SiteBar = nodeCast<BaseProgressBarNode>(Site->findChild(NameId("ProgressBar"), 1));
	if (SiteBar) {
		CSmartPointer<BaseProgressBarNode> bar(SiteBar);
		bar->onEvent(CScopedEvent<CEventTemplateCollectionChanged>(templates).get());
		bar->setMaxValue(1.f);
		bar->setValue(0.f);
	}
}

// 15000 of 60000 ms gives 0.25; without a configuration or a total the job counts as complete.
float GConstructionTask::getProgress() const { return Configuration && Total > 0.f ? Elapsed / Total : 1.f; }

void GConstructionTask::setHelicopterChildren(const std::string& suffix)
{
	setChildrenOf(Helicopter.get(), DirectionName + suffix);
}

void GConstructionTask::setSiteChildren(const char* name) { setChildrenOf(Site.get(), name); }

// Odd steps are ends reported by the handlers, even ones mean that the stage started here is still
// running. The even number is written before the stage starts: one that ends at once sets the next
// odd number, which a later write would lose.
void GConstructionTask::updateHelicopter()
{
	if (!Helicopter)
		return;
	CSmartPointer<GPathMovableNode> helicopter(Helicopter);
	switch (HelicopterState) {
	case 3:
		HelicopterState = 4;
		setHelicopterChildren("_BeforeUnloading");
		break;
	case 5:
		HelicopterState = 6;
		setHelicopterChildren("_Unloading");
		break;
	case 7:
		HelicopterState = 8;
		setHelicopterChildren("_AfterUnloading");
		// The load changes hands: the helicopter's cargo and shadow vanish in the same step as the
		// site's own cargo appears.
		if (BaseNode* cargo = helicopter->findChild(NameId("Cargo"), 1))
			cargo->setVisible(false);
		if (BaseNode* shadow = helicopter->findChild(NameId("CargoShadow"), 1))
			shadow->setVisible(false);
		if (CSmartPointer<BaseNode> cargo{Cargo}) {
			cargo->setVisible(true);
			cargo->setState(NameId(DirectionName), nullptr, NameId());
		}
		break;
	case 9:
		HelicopterState = 10;
		helicopter->setState(NameId("MovingFrom"), nullptr, NameId());
		break;
	case 11: {
		HelicopterState = 12;
		if (CSmartPointer<CSoundCue> sound{HelicopterSound}) {
			HelicopterSound = nullptr;
			sound->stop(1000);
		}
		// The member is cleared before the removal, so nested calls see no helicopter; the local
		// reference carries it through.
		Helicopter = nullptr;
		removeListened(helicopter.get());
		break;
	}
	default:
		break;
	}
}

void GConstructionTask::updateBus(uint32_t elapsedMs)
{
	CSmartPointer<GPathMovableNode> bus(getBus());
	if (!bus)
		return;
	// The bus moves before its step is looked at, so an arrival in this tick is handled in the
	// same call.
	advanceBus(elapsedMs);
	switch (BusState) {
	case 1:
		// The departure state begins with two points left, before the arrival is reported, which
		// is why the ends can come in either order.
		if (bus->getPointsLeft() <= 2) {
			BusState = 2;
			bus->setState(NameId("MovingFrom"), nullptr, NameId());
		}
		break;
	// The arrival brings the workers; the bus then waits at 10 until its departure ends.
	case 3:
		BusState = 10;
		if (GBuildingNode* place = getPlace())
			place->setWorkersText(Workers);
		break;
	case 11:
		BusState = 12;
		if (CApplication* application = findApplication())
			if (CSoundManager* sounds = application->getSoundManager())
				sounds->stopCue(NameId("Bus"), 0);
		bus->removePostListener(this);
		removeBus();
		break;
	default:
		break;
	}
}

void GConstructionTask::showTemplateParts(bool visible)
{
	ControlNode* root = getPlace() ? getPlace()->getTemplateRoot() : nullptr;
	if (!root)
		return;
	for (uint32_t i = 0; i < root->getChildCount(); ++i)
		if (BaseNode* child = root->getChild(i); child && !isKeptPart(child->getName()))
			child->setVisible(visible);
}

void GConstructionTask::updateSite(uint32_t elapsedMs)
{
	if (!Site)
		return;
	CSmartPointer<GBuildingNode> place(getPlace());
	// Building time is scaled by the level: a 20 ms step at a multiplier of 1.5 counts as 30.
	const float worked = static_cast<float>(elapsedMs) * getBuildTimeMultiplier();
	switch (SiteState) {
	case 2:
		SiteState = 3;
		setSiteChildren("PreBuild2");
		showTemplateParts(false);
		break;
	case 4:
		SiteState = 5;
		setSiteChildren("Build");
		break;
	// The finished site waits here until isWorkReady holds. Step 6 asks again on each tick, so
	// work can also pause.
	case 5:
		if (!isWorkReady())
			break;
		SiteState = 6;
		if (place) {
			place->setWorkersText(Workers);
			setSiteChildren("Working");
			if (place->isFocused())
				place->playActivitySound();
		}
		break;
	case 6:
		if (!isWorkReady())
			break;
		// The overshoot is kept: with a build time of 60000, 59990 plus 30 ends the work at 60020.
		// Without a configuration the first ready tick ends it.
		Elapsed += worked;
		if (!Configuration || Elapsed >= Configuration->getBuildTime())
			SiteState = 7;
		break;
	case 7:
		// Step 10 serves twice as the waiting step: until "PostBuild1" ends and sets 9, then until
		// "PostBuild2" ends and sets 11.
		SiteState = 10;
		setSiteChildren("PostBuild1");
		if (CSmartPointer<BaseNode> cargo{Cargo}) {
			Cargo = nullptr;
			removeFromParent(cargo.get());
		}
		break;
	case 8:
	case 10:
		Elapsed += worked;
		break;
	// The new look goes in while the site still stands in front, so the change comes under
	// "PostBuild2".
	case 9:
		SiteState = 10;
		setSiteChildren("PostBuild2");
		showTemplateParts(true);
		if (place && Configuration) {
			place->setTemplateNameId(Configuration->getName());
			// The new template has not been through the focus change, so a focused place enters
			// "Focus" again.
			if (place->isFocused())
				static_cast<BaseNode*>(place.get())->setState(NameId("Focus"), nullptr, NameId());
			place->setWorkersText(Workers);
			if (StarEffect && Configuration->getType() == 0 && Configuration->getLevel() > 1)
				place->refreshStars(0, -1);
		}
		break;
	case 11:
		SiteState = 13;
		finishBuilding();
		break;
	default:
		break;
	}
}

// The bar and the cargo lie inside the site's tree, so their pointers are dropped with it.
void GConstructionTask::removeSite()
{
	CSmartPointer<BaseNode> site(Site);
	Site = nullptr;
	SiteBar = nullptr;
	Cargo = nullptr;
	removeListened(site.get());
}

// Reached from the site's last step or, without a site, from update.
void GConstructionTask::finishBuilding()
{
	if (Finished)
		return;
	// Set before any handler runs: an abort called from one of them then returns without undoing
	// the building.
	Finished = true;
	CSmartPointer<GBuildingNode> place(getPlace());
	CSmartPointer<IEventListener> self(this);
	if (place)
		place->stopActivitySound();
	removeSite();
	if (place && !HasSite && Configuration) {
		// no site showed the stages: the new look comes with the end
		showTemplateParts(true);
		place->setTemplateNameId(Configuration->getName());
	}
	setChildrenOf(place.get(), "AfterBuild");
	postToLevel(new GConstructionFinishedEvent(place.get(), Configuration.get()));
	// The materials are used up, so 0 comes back with the whole crew; abort returns both.
	postToLevel(new GResourcesReturnedEvent(place.get(), 0.f, Workers));
	if (!place) {
		Phase = 2;
		return;
	}
	place->setWorkersText(0);
	const int32_t level = Configuration ? Configuration->getLevel() : 0;
	// For type 0 above level 1 the effect plays first: level 3 calls refreshStars(2, 2), and the
	// full refresh follows when "Activate" ends.
	if (StarEffect && Configuration && Configuration->getType() == 0 && level > 1) {
		place->refreshStars(level - 1, level - 1);
		// Set before the effect starts, since its end sets Phase to 2 and must not be overwritten.
		Phase = 1;
		CSmartPointer<BaseNode> star(StarEffect);
		star->setVisible(true);
		irr::core::vector3df centre = place->getStarCentre();
		centre.Z = 3000.f;
		star->setPosition(centre);
		star->setChildrenState(NameId("Activate"), nullptr);
	} else {
		place->refreshStars(-1, -1);
		Phase = 2;
	}
}

void GConstructionTask::removeStarEffect()
{
	CSmartPointer<BaseNode> star(StarEffect);
	StarEffect = nullptr;
	removeListened(star.get());
}

void GConstructionTask::listenTo(BaseNode* node)
{
	if (node)
		node->addPostListener(this);
}

// The node's listener list holds a reference to the task, so the task leaves that list before the
// figure goes.
void GConstructionTask::removeListened(BaseNode* node)
{
	if (!node)
		return;
	CSmartPointer<BaseNode> held(node);
	held->removePostListener(this);
	removeClone(held.get());
}

// The vehicles step before the site, so an unloading that ended since the last tick is seen by the
// site's check in this one.
bool GConstructionTask::update(uint32_t elapsedMs)
{
	CSmartPointer<IEventListener> self(this);
	updateHelicopter();
	updateBus(elapsedMs);
	updateSite(elapsedMs);
	// without a site the job ends once both vehicles are gone
	if (!HasSite && Phase == 0 && !Helicopter && !getBus())
		finishBuilding();
	if (CSmartPointer<BaseProgressBarNode> bar{SiteBar})
		bar->setValue(Total > 0.f ? Elapsed / Total : 1.f);
	// Phase 2 alone is not enough: after an abort the vehicles still have to be taken away here.
	return Helicopter || getBus() || Site || Phase != 2;
}

// Ignored when the place has no previous configuration to return to, or when the building is
// already finished.
void GConstructionTask::abort()
{
	CSmartPointer<GBuildingNode> place(getPlace());
	// Held because setConfiguration below may make the place let go of it.
	CSmartPointer<GBuildingConfiguration> previous(place ? place->getPreviousConfiguration() : nullptr);
	if (!previous || Finished)
		return;
	CSmartPointer<IEventListener> self(this);
	// Both vehicles jump to their removal step, so the next update takes them away by the usual
	// path, with their sounds stopped.
	if (Helicopter)
		HelicopterState = 11;
	if (getBus())
		BusState = 11;
	if (SiteState != 0) {
		Finished = true;
		SiteState = 13;
		place->stopActivitySound();
		removeSite();
		showTemplateParts(true);
		place->setConfiguration(previous.get(), true);
		place->setTemplateNameId(previous->getName());
		place->setWorkersText(0);
		place->setState(GBuildingNode::ES_IDLE, nullptr);
		postToLevel(new GResourcesReturnedEvent(place.get(), Materials, Workers));
	}
	Phase = 2;
}

// Does not call the bus visit's version, so VisitState does not follow the bus here; BusState
// does. The comparisons keep a late or repeated end from setting a vehicle back.
void GConstructionTask::onNodeStateDone(BaseNode* node, NameId state)
{
	if (!node)
		return;
	if (node == Helicopter.get()) {
		if (state == NameId("MovingTo") && HelicopterState < 3)
			HelicopterState = 3;
		else if (state == NameId("MovingFrom") && HelicopterState < 11)
			HelicopterState = 11;
	} else if (node == getBus()) {
		// the step never goes back: a departure may end before the arrival
		if (state == NameId("MovingTo") && BusState < 3)
			BusState = 3;
		else if (state == NameId("MovingFrom") && BusState < 11)
			BusState = 11;
	}
}

bool GConstructionTask::onChildrenStateEnded(CEventSceneChildrenStateEnded* event)
{
	BaseNode* node = event->getNode();
	const std::string state = event->getStateName().toString();
	// The names carry a direction in front, hence the search inside them. The leading underscore
	// keeps "_Unloading" from matching "_BeforeUnloading".
	const auto unloadingStep = [&state]() {
		if (state.find("_BeforeUnloading") != std::string::npos)
			return 5;
		if (state.find("_Unloading") != std::string::npos)
			return 7;
		if (state.find("_AfterUnloading") != std::string::npos)
			return 9;
		return 0;
	};
	if (!node)
		return false;
	if (node == Helicopter.get()) {
		if (const int step = unloadingStep())
			HelicopterState = step;
	} else if (node == getBus()) {
		if (const int step = unloadingStep())
			BusState = step;
	} else if (node == Site.get()) {
		if (state == "PreBuild1")
			SiteState = 2;
		else if (state == "PreBuild2")
			SiteState = 4;
		else if (state == "PostBuild1")
			SiteState = 9;
		else if (state == "PostBuild2")
			SiteState = 11;
	} else if (node == getPlace()) {
		// The end of the place's own "Build" also ends the work, even if Elapsed has not reached
		// the build time.
		if (state == "Build" && Site)
			SiteState = 7;
	} else if (node == StarEffect.get()) {
		// The effect is over: the stars are refreshed in full, and Phase 2 lets update end the
		// job.
		if (state == "Activate") {
			if (GBuildingNode* place = getPlace())
				place->refreshStars(-1, -1);
			Phase = 2;
			removeStarEffect();
		}
	}
	return false;
}

} // namespace quellbay
