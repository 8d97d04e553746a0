#include "game/field/GBuildingNode.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CTimerManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/INodeScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundCue.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingTask.h"
#include "game/field/GGameLevelScene.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GBuildingNode& asPlace(BaseNode& node) { return static_cast<GBuildingNode&>(node); }
const GBuildingNode& asPlace(const BaseNode& node) { return static_cast<const GBuildingNode&>(node); }

const irr::video::SColor OpaqueWhite(0xFFFFFFFF);

// Visual states of a place: a child that lacks one skips it.
NameId noSubstitute(NameId) { return NameId(); }

bool isNonZero(const irr::core::vector3df& v)
{
	return std::fabs(v.X) > 1e-6f || std::fabs(v.Y) > 1e-6f || std::fabs(v.Z) > 1e-6f;
}

} // namespace

KORVIX_PROPERTY_TABLE(GBuildingNode, ControlNode,
	table.push_back({"IsOwnedByThePlayer",
		[](BaseNode& node, const IPropertyData* value) { asPlace(node).setOwned(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asPlace(node).isOwned()); }});
	table.push_back({"LuckinessType",
		[](BaseNode& node, const IPropertyData* value) { asPlace(node).setLuckinessType(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asPlace(node).getLuckinessType()); }}))

KORVIX_PROPERTY_FILE_TABLE(GBuildingNode, ControlNode,
	table.push_back({"IsOwnedByThePlayer", [](const BaseNode& node) { return unlessEqual(asPlace(node).isOwned(), false); },
		[](BaseNode& node, const IPropertyData* value) { asPlace(node).setOwned(propertyToBool(value)); }});
	table.push_back({"LuckinessType",
		[](const BaseNode& node) { return unlessEqual(asPlace(node).getLuckinessType(), int32_t(0)); },
		[](BaseNode& node, const IPropertyData* value) { asPlace(node).setLuckinessType(propertyToInt(value)); }}))

GBuildingNode::GBuildingNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: ControlNode(id, nullptr, owner),
	  Configuration(CSmartPointer<GBuildingConfiguration>::adopt(new GBuildingConfiguration()))
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

GBuildingNode::~GBuildingNode()
{
	stopActivitySound();
	ITimerListener::setTimerManager(nullptr);
}

// --- attachment

void GBuildingNode::setLevelConfiguration(GLevelConfiguration* configuration)
{
	LevelConfiguration = configuration;
	recalculateIncomeBonus();
}

void GBuildingNode::detachFromLevel()
{
	Level = nullptr;
	BonusSources.clear();
	ServedBy.clear();
}

void GBuildingNode::setConfiguration(const GBuildingConfiguration* configuration, bool restore)
{
	if (!configuration)
		return;
	PreviousConfiguration = Configuration;
	Configuration = CSmartPointer<GBuildingConfiguration>::adopt(configuration->clone());
	if (restore) {
		Problem = SavedProblem;
		FeatureStates = SavedFeatureStates;
		for (size_t i = 0; i < FeatureStates.size(); ++i) {
			GFeatureState& record = FeatureStates[i];
			record.boostIncome = false;
			record.incomeCountdown = 0;
			if (record.state != GFeatureState::ES_ACTIVE)
				continue;
			showFeatureStop(i);
			stopActivitySound();
			const GActiveFeature* feature = Configuration->getActiveFeature(static_cast<int32_t>(i));
			const double duration = feature ? feature->getDurationTime() : 0;
			const double recharge = feature ? feature->getRechargeTime() : 0;
			// a period of no length counts as used up
			double used = duration > 0 ? 1.0 - record.remaining / duration : 1.0;
			used = std::min(1.0, std::max(0.0, used));
			record.state = GFeatureState::ES_RECHARGING;
			record.remaining = static_cast<int32_t>(std::max(0.0, used * recharge));
			setFeatureIconState(i, "Recharging");
		}
	} else {
		FeatureStates.assign(Configuration->getActiveFeatures().size(), GFeatureState());
		for (size_t i = 0; i < 2; ++i) {
			showFeatureFill(i, 1.f);
			setFeatureIconState(i, "Ready");
		}
	}
	if (Configuration->getType() >= GBuildingConfiguration::ET_RESTORED)
		setProblem(EP_NEEDS_RESTORING);
	else if (LevelConfiguration && LevelConfiguration->isNotOwnedDecorationsDirty() &&
			 Configuration->getType() == GBuildingConfiguration::ET_DECORATION &&
			 Configuration->getServeAreaIncomeBonus() > 0.f && !Owned)
		setProblem(EP_DIRTY);
	refreshStars(-1, -1);
	refreshSmileIcon();
	claimServedBuildings();
}

// --- state and ownership

void GBuildingNode::setOwned(bool owned)
{
	Owned = owned;
	setTintColor(OpaqueWhite);
	if (owned) {
		setChildrenState(NameId("Owned"), &noSubstitute);
		if (ControlNode* root = getTemplateRoot())
			root->setTintColor(OpaqueWhite);
	} else {
		setChildrenState(NameId("NotOwned"), &noSubstitute);
	}
	refreshStars(-1, -1);
	refreshFeatureIcons();
}

void GBuildingNode::setLuckinessType(int32_t type)
{
	LuckinessType = type;
	if (Level && LevelConfiguration)
		recalculateIncomeBonus();
}

void GBuildingNode::setState(int32_t state, GBuildingTask* task)
{
	if (state == ES_DEMOLITION) {
		for (size_t i = 0; i < FeatureStates.size(); ++i)
			if (FeatureStates[i].state == GFeatureState::ES_ACTIVE)
				showFeatureStop(i);
	}
	State = state;
	Task = task;
	refreshStars(-1, -1);
	refreshSmileIcon();
	refreshFeatureIcons();
}

void GBuildingNode::forgetTask(const GBuildingTask* task)
{
	if (task && Task == task)
		Task = nullptr;
}

void GBuildingNode::setProblem(int32_t problem)
{
	if (ProblemIcon) {
		if (BaseNode* parent = ProblemIcon->getParent())
			parent->removeChild(ProblemIcon.get());
		ProblemIcon = nullptr;
	}
	Problem = problem;
	const char* name = problem == EP_BROKEN || problem == EP_NEEDS_SERVICE_5 ? "RepairIcon"
		: problem == EP_DIRTY												  ? "DirtyIcon"
																			  : nullptr;
	if (!name)
		return;
	ProblemIcon = cloneTemplate(name);
	if (!ProblemIcon)
		return;
	ProblemIcon->setVisible(true);
	ProblemIcon->setTintColor(OpaqueWhite);
	ProblemIcon->setState(NameId("Active"), nullptr, NameId());
}

void GBuildingNode::saveStateForTask()
{
	SavedProblem = Problem;
	SavedFeatureStates = FeatureStates;
}

bool GBuildingNode::isOperating() const
{
	if (!isVisible() || Configuration->getLevel() <= 0 || !Owned || ForSale || Problem != EP_NONE)
		return false;
	if (Configuration->getType() == GBuildingConfiguration::ET_HOTEL || Configuration->getActiveFeatures().empty())
		return State == ES_IDLE;
	return State == ES_IDLE || State == ES_SERVING || State == ES_FEATURE;
}

float GBuildingNode::getTaskProgress() const
{
	if (State == ES_IDLE)
		return 1.f;
	return Task ? Task->getProgress() : 0.f;
}

void GBuildingNode::abortTask()
{
	if (Task)
		Task->abort();
}

// --- template

TemplateCollectionNode* GBuildingNode::getTemplates() const
{
	auto* manager = dynamic_cast<SceneManager*>(getOwner());
	return manager ? manager->getTemplateCollection() : nullptr;
}

CContentManager* GBuildingNode::getContent() const
{
	if (gGameApplication && gGameApplication->getContentManager())
		return gGameApplication->getContentManager();
	return getContentId().getOwner();
}

CSmartPointer<BaseNode> GBuildingNode::cloneTemplate(const char* name)
{
	TemplateCollectionNode* templates = getTemplates();
	BaseNode* source = templates ? templates->getTemplate(NameId(name)) : nullptr;
	if (!source)
		return CSmartPointer<BaseNode>();
	return CSmartPointer<BaseNode>(source->clone(this, nullptr));
}

CSmartPointer<TextNode> GBuildingNode::findOrCloneText(const char* name)
{
	const NameId id(name);
	ControlNode* root = getTemplateRoot();
	BaseNode* found = findChild(id, 1);
	if (!found && root)
		found = root->findChild(id, 1);
	if (!found && root) {
		TemplateCollectionNode* templates = getTemplates();
		if (BaseNode* source = templates ? templates->getTemplate(id) : nullptr) {
			found = source->clone(root, nullptr);
			if (found)
				found->setInternal(true);
		}
	}
	return CSmartPointer<TextNode>(nodeCast<TextNode>(found));
}

void GBuildingNode::bindTemplateParts()
{
	// the states sent into the parts may release this place
	CSmartPointer<BaseNode> self(this);
	ControlNode* root = getTemplateRoot();
	if (root) {
		if (LevelConfiguration)
			setChildrenState(NameId("Setting" + std::to_string(LevelConfiguration->getSettingIndex())), &noSubstitute);
		setChildrenState(NameId("Done"), &noSubstitute);
		setOwned(Owned);
	}

	SmileIcon = nullptr;
	if (CSmartPointer<TextNode> smile = findOrCloneText("SmileIcon")) {
		SmileIconHome = smile->getPosition();
		if (LevelConfiguration && LevelConfiguration->isBuildingPlaceLuckinessOn()) {
			SmileIcon = smile;
			smile->setVisible(true);
		} else {
			smile->setVisible(false);
		}
	}

	if (!PhoneIcon) {
		PhoneIcon = cloneTemplate("PhoneIcon");
		if (PhoneIcon) {
			PhoneIcon->setVisible(false);
			PhoneIcon->setInternal(true);
		}
	}

	if (!ForSaleNode) {
		ForSaleNode = findChild(NameId("ForSaleNode"), 1);
		if (!ForSaleNode) {
			ForSaleNode = cloneTemplate("ForSaleNode");
			if (ForSaleNode)
				ForSaleNode->setInternal(true);
		}
		if (ForSaleNode) {
			ForSaleNode->setVisible(false);
			PriceText = nodeCast<TextNode>(ForSaleNode->findChild(NameId("PriceText"), 1));
		}
	}

	rebindSelector();
	if (Selector && isFocused()) {
		Selector->setState(NameId("Focus"), nullptr, NameId());
		root->setTintColor(OpaqueWhite);
	}

	if (!ServeAreaNode) {
		ServeAreaNode = cloneTemplate("ServeArea");
		if (ServeAreaNode)
			ServeAreaNode->setVisible(false);
	}

	StarIcons = nullptr;
	Stars.clear();
	if (root && LevelConfiguration && LevelConfiguration->isBuildingLevelOn()) {
		StarIcons = root->findChild(NameId("StarIcons"), 1);
		if (StarIcons) {
			StarIcons->setVisible(true);
			for (uint32_t i = 0; i < StarIcons->getChildCount(); ++i)
				if (auto* star = nodeCast<SpriteNode>(StarIcons->getChild(i)))
					Stars.push_back(star);
		}
	}

	WorkersText = findOrCloneText("WorkersText");
	if (WorkersText) {
		WorkersTextHome = WorkersText->getPosition();
		WorkersText->setVisible(false);
	}

	if (!Feature1Icon) {
		Feature1Icon = cloneTemplate("Feature1Icon");
		if (Feature1Icon) {
			Feature1Icon->setVisible(false);
			Feature1IconHome = Feature1Icon->getPosition();
		}
	}
	if (!Feature2Icon) {
		Feature2Icon = cloneTemplate("Feature2Icon");
		if (Feature2Icon) {
			Feature2Icon->setVisible(false);
			Feature2IconHome = Feature2Icon->getPosition();
		}
	}
	if (!MoneyBurst) {
		MoneyBurst = cloneTemplate("MoneyBurst");
		if (MoneyBurst)
			MoneyBurst->setVisible(false);
	}

	refreshStars(-1, -1);
	refreshSmileIcon();
	refreshFeatureIcons();
	setForSale(ForSale);
	setBuyRequest(BuyRequest);
	setProblem(Problem);
	followSceneTimers();
}

void GBuildingNode::followSceneTimers()
{
	CTimerManager* timers = getScene() ? getScene()->getSceneTimerManager() : nullptr;
	if (timers != ITimerListener::getTimerManager())
		ITimerListener::setTimerManager(timers);
}

// --- visuals

void GBuildingNode::setChildrenStateNamed(const std::string& name) { setChildrenState(NameId(name), &noSubstitute); }

void GBuildingNode::setHighlightColor(irr::video::SColor colour)
{
	static const char* const skipped[] = {"Selector", "RepairIcon", "DirtyIcon", "UnfinishedIcon", "PhoneIcon",
		"ForSaleNode", "ServeArea", "SmileIcon", "StarIcons", "WorkersText", "Feature1Icon", "Feature2Icon"};
	ControlNode* root = getTemplateRoot();
	if (!root)
		return;
	std::vector<BaseNode*> nodes;
	for (uint32_t i = 0; i < root->getChildCount(); ++i)
		nodes.push_back(root->getChild(i));
	if (root->getTintColor().getAlpha() == 0xFF)
		nodes.push_back(root);
	for (BaseNode* node : nodes) {
		auto* sprite = nodeCast<SpriteNode>(node);
		if (!sprite)
			continue;
		bool skip = false;
		for (const char* name : skipped)
			skip = skip || sprite->getName() == NameId(name);
		if (skip)
			continue;
		sprite->setBlendType(1);
		sprite->setTintColor(colour);
	}
}

void GBuildingNode::previewConfiguration(const GBuildingConfiguration* configuration)
{
	if (configuration) {
		if (Configuration->getLevel() != 0 || configuration->getName() == getTemplateName())
			return;
		setTemplateNameId(configuration->getName());
		if (ControlNode* root = getTemplateRoot())
			root->setTintColor(irr::video::SColor(0xCCFFFFFF));
		if (configuration->getType() == GBuildingConfiguration::ET_HOTEL)
			showServeArea(configuration);
		return;
	}
	if (getTemplateName() == Configuration->getName())
		return;
	setTemplateNameId(Configuration->getName());
	if (ControlNode* root = getTemplateRoot())
		root->setTintColor(OpaqueWhite);
	if (isFocused())
		setChildrenStateNamed("Focus");
}

void GBuildingNode::setWorkersText(int32_t workers)
{
	if (!WorkersText)
		return;
	if (workers > 0) {
		WorkersText->setVisible(true);
		WorkersText->setText(L"x" + std::to_wstring(workers));
	} else {
		WorkersText->setVisible(false);
	}
	placeIcons();
	refreshFeatureIcons();
}

void GBuildingNode::refreshStars(int32_t level, int32_t hiddenStar)
{
	if (!StarIcons)
		return;
	if (level == -1)
		level = State == ES_CONSTRUCTION ? (PreviousConfiguration ? PreviousConfiguration->getLevel() : 0)
										 : Configuration->getLevel();
	if (!Owned || level == 0 || Configuration->getType() != GBuildingConfiguration::ET_HOTEL) {
		StarIcons->setVisible(false);
		return;
	}
	StarIcons->setVisible(true);
	CContentManager* content = getContent();
	for (size_t i = 0; i < Stars.size(); ++i) {
		const int32_t k = static_cast<int32_t>(i) + 1;
		SpriteNode* star = Stars[i];
		if (k == hiddenStar) {
			star->setVisible(false);
			continue;
		}
		star->setVisible(true);
		const char* path = k < level ? "levels/common/Stars/FilledStar.png" : "levels/common/Stars/EmptyStar.png";
		auto texture = CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture(path, false) : nullptr);
		if (texture)
			star->setAtlasTexture(texture.get());
	}
}

irr::core::vector3df GBuildingNode::getStarCentre() const
{
	const int32_t index = Configuration->getLevel() - 2;
	if (!StarIcons || index < 0 || index >= static_cast<int32_t>(Stars.size()))
		return irr::core::vector3df(0.f, 0.f, 0.f);
	const SpriteNode* star = Stars[static_cast<size_t>(index)];
	const irr::core::vector3df centre =
		getPosition() + StarIcons->getPosition() + star->getPosition() + star->getBounds() * 0.5f;
	return irr::core::vector3df(std::trunc(centre.X), std::trunc(centre.Y), 0.f);
}

void GBuildingNode::placeIconAt(BaseNode* icon, const irr::core::vector3df& home)
{
	if (!icon)
		return;
	icon->setPosition(home);
	icon->updateAbsoluteTransform();
}

void GBuildingNode::placeIcons()
{
	if (!isNonZero(SmileIconHome) || !isNonZero(WorkersTextHome))
		return;
	const bool smile = SmileIcon && SmileIcon->isVisible();
	const bool workers = WorkersText && WorkersText->isVisible();
	if (smile && workers) {
		placeIconAt(SmileIcon.get(), SmileIconHome);
		placeIconAt(WorkersText.get(), WorkersTextHome);
	} else if (smile) {
		placeIconAt(SmileIcon.get(), SmileIconHome);
	} else if (workers) {
		placeIconAt(WorkersText.get(), SmileIconHome);
	}
}

BaseNode* GBuildingNode::getFeatureIcon(int32_t index) const
{
	return index == 0 ? Feature1Icon.get() : index == 1 ? Feature2Icon.get() : nullptr;
}

void GBuildingNode::refreshFeatureIcons()
{
	const bool hidden = (WorkersText && WorkersText->isVisible()) || !Owned || !isOperating() ||
		Configuration->getType() == 5;
	bool shown[2] = {false, false};
	for (int32_t i = 0; i < 2; ++i) {
		BaseNode* icon = getFeatureIcon(i);
		if (!icon)
			continue;
		shown[i] = !hidden && Configuration->getActiveFeature(i) && isFeatureUnlocked(i);
		icon->setVisible(shown[i]);
	}
	if (shown[0] && shown[1]) {
		placeIconAt(Feature1Icon.get(), Feature1IconHome);
		placeIconAt(Feature2Icon.get(), Feature2IconHome);
	} else if (shown[0] || shown[1]) {
		placeIconAt(getFeatureIcon(shown[0] ? 0 : 1), (Feature1IconHome + Feature2IconHome) * 0.5f);
	}
}

// --- activity sound

NameId GBuildingNode::chooseActivityCue() const
{
	const bool featureActive = getFeatureState(0) == GFeatureState::ES_ACTIVE ||
		getFeatureState(1) == GFeatureState::ES_ACTIVE;
	const NameId name = Configuration->getName();
	if (featureActive) {
		if (name == NameId("TruckStation"))
			return NameId("FeatureFactory");
		if (name == NameId("REAgency"))
			return NameId("FeatureREAgency");
		if (name == NameId("PRAgency"))
			return NameId("FeaturePRAgency");
		return Configuration->getSelectedSoundCueName();
	}
	switch (State) {
	case ES_IDLE:
		return Configuration->getSelectedSoundCueName();
	case ES_CONSTRUCTION:
		return NameId(Configuration->getLevel() > 1 ? "Upgrading" : "Building");
	case ES_DEMOLITION:
		return NameId("Destroying");
	case ES_WORK:
		return NameId(Configuration->getType() == 1 || Configuration->getType() == 2 ? "CleaningDecoration" : "Building");
	default:
		return NameId();
	}
}

void GBuildingNode::playActivitySound()
{
	const NameId cue = chooseActivityCue();
	if (ActivitySound && ActivitySound->getState() != 0 && ActivitySound->getName() == cue)
		return;
	stopActivitySound();
	CApplication* application = findApplication();
	CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
	if (sounds && cue != NameId())
		ActivitySound = sounds->playCue(cue, false, 0);
}

void GBuildingNode::stopActivitySound()
{
	if (!ActivitySound)
		return;
	ActivitySound->stop(1000);
	ActivitySound = nullptr;
}

void GBuildingNode::playCue(const char* name) const
{
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(name), false, 0);
}

// --- tick, input, visual states

bool GBuildingNode::isPaused() const { return Level && Level->isPaused(); }

bool GBuildingNode::onTick(uint32_t milliseconds)
{
	if (isPaused())
		return true;
	CSmartPointer<BaseNode> self(this);
	const int32_t elapsed = static_cast<int32_t>(milliseconds);
	TimeSinceLetter += elapsed;
	TimeSinceWork += elapsed;
	updateSale(elapsed);
	updateFeatures(elapsed);
	return true;
}

bool GBuildingNode::onMouseDown(CEventSystemMouseLeftDown* event)
{
	const irr::core::vector3df point(static_cast<float>(event->getX()), static_cast<float>(event->getY()), 0.f);
	if (!isEnabled() || !findNodeAt(point))
		return false;
	if (!isClickPending())
		setPressed(true);
	return true;
}

bool GBuildingNode::onMouseUp(CEventSystemMouseLeftUp* event) { return ControlNode::onMouseUp(event); }

void GBuildingNode::playPressState() { setChildrenStateNamed("Press"); }

void GBuildingNode::onHoverChanged()
{
	if (isHovered())
		setChildrenStateNamed(isFocused() ? "FocusHover" : "NormalHover");
	else
		setChildrenStateNamed(isFocused() ? "FocusKillHover" : "NormalKillHover");
}

void GBuildingNode::refreshFocusState()
{
	if (isPressed() || isClickPending())
		return;
	setChildrenStateNamed(isFocused() ? "Focus" : "KillFocus");
}

bool GBuildingNode::hasKeyboardFocus() const { return isFocused(); }

bool GBuildingNode::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	BaseNode* node = event->getNode();
	const NameId state = event->getStateName();
	if (node && node->getName() == NameId("MoneyLetter") &&
		(state == NameId("Disappear") || state == NameId("DisappearHit"))) {
		if (BaseNode* parent = node->getParent())
			parent->removeChild(node);
		return true;
	}
	return ControlNode::onChildrenStateDone(event);
}

// --- copying

void GBuildingNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const auto* place = nodeCast<GBuildingNode>(const_cast<BaseNode*>(source));
	if (!place || place == this)
		return;
	Owned = place->Owned;
	LuckinessType = place->LuckinessType;
	Configuration = place->Configuration;
}

void GBuildingNode::rebindSelector()
{
	ControlNode* root = getTemplateRoot();
	Selector = root ? root->findChild(NameId("Selector"), 1) : nullptr;
}

} // namespace quellbay
