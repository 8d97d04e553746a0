#include "game/minigames/GMiniGameHiddenScene.h"

#include "engine/app/CApplication.h"
#include "engine/core/CRandom.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/level/GLevelPaths.h"
#include "game/minigames/GHintPathsFile.h"
#include "game/minigames/GStarBurst.h"

#include <cmath>
#include <vector>

namespace quellbay {

using namespace korvix;

GMiniGameHiddenScene::GMiniGameHiddenScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMiniGameScene(id, parent, owner), HintPaths(CSmartPointer<GLevelPaths>::adopt(new GLevelPaths()))
{
	setInterval(TickIntervalMs);
}

GMiniGameHiddenScene::~GMiniGameHiddenScene() = default;

CContent* GMiniGameHiddenScene::clone()
{
	auto* copy = new GMiniGameHiddenScene(getContentId(), nullptr, nullptr);
	copy->copyFrom(this, nullptr);
	copy->onLoaded();
	return copy;
}

void GMiniGameHiddenScene::onLoaded()
{
	GMiniGameScene::onLoaded();
	Nodes = SHiddenObjectNodes::find(*this);
	HintParticles = nodeCast<GHOHintParticlesNode>(hiddenObjectChild(Nodes.BgObjects, "HintParticles"));
}

void GMiniGameHiddenScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GMiniGameScene::copyFrom(source, owner);
}

void GMiniGameHiddenScene::readGameElement(io::IXMLReader* reader)
{
	if (reader->getNodeName() != L"HintPaths")
		return;
	loadHintPathsOf(reader, *HintPaths);
}

bool GMiniGameHiddenScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	if (GBaseSceneNode::onActiveSceneChanged(event))
		return true;
	if (event->getToScene() != this)
		return false;
	playMiniGameMusic();
	ElapsedTime = 0;
	showTime(Nodes.TimeCurrText, MaxLevelTime);
	if (Nodes.HitObjects)
		showCount(Nodes.ObjCountText, Nodes.HitObjects->getChildCount());
	setIntroPhase(EIP_PROMPT_HIDDEN);
	return true;
}

bool GMiniGameHiddenScene::sendDown(int mode, CEvent* event)
{
	if (event && event->isKindOf(CEventSystemMouseLeftDown::TypeId)) {
		CSmartPointer<BaseNode> self(this);
		onClick(*static_cast<CEventSystemMouse*>(event));
	}
	return GMiniGameScene::sendDown(mode, event);
}

bool GMiniGameHiddenScene::onClick(const CEventSystemMouse& event)
{
	if (IntroPhase == EIP_PROMPT_SHOWN) {
		setIntroPhase(EIP_PLAYING);
		return false;
	}
	if (IntroPhase != EIP_PLAYING || !Nodes.HitObjects)
		return false;
	CSmartPointer<BaseNode> self(this);
	const irr::core::vector3df point(static_cast<float>(event.getX()), static_cast<float>(event.getY()), 0.f);
	for (uint32_t i = 0; i < Nodes.HitObjects->getChildCount(); ++i) {
		BaseNode* object = Nodes.HitObjects->getChild(i);
		if (object->findNodeAt(point)) {
			found(object);
			break;
		}
	}
	if (Nodes.HitObjects->getChildCount() == 0) {
		Score = ExpertScore;
		finishGame();
	}
	return false;
}

void GMiniGameHiddenScene::found(BaseNode* object)
{
	// the last reference may be the one "HitObjects" gives up
	const CSmartPointer<BaseNode> hold(object);
	if (HintedObject.get() == object) {
		HintedObject = nullptr;
		HintCountdown = -1;
		if (HintParticles)
			HintParticles->setState(NameId("HintOff"), nullptr, NameId());
		if (Nodes.HintTrail)
			Nodes.HintTrail->stop();
	}
	burstStarsAt(Nodes.FoundSpawner, *object);
	Nodes.HitObjects->removeChild(object);
	showCount(Nodes.ObjCountText, Nodes.HitObjects->getChildCount());
	playCue("ObjFound");
}

bool GMiniGameHiddenScene::onControlPressed(CEventControlActivated* event)
{
	if (GMiniGameScene::onControlPressed(event))
		return true;
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	const NameId name = control ? control->getName() : NameId();
	if (name == NameId("MenuButton")) {
		closeScenes(2, NameId("NavBackFrom"), NameId("NavBackTo"));
		return true;
	}
	if (name == NameId("HintButton")) {
		giveHint();
		return true;
	}
	return false;
}

void GMiniGameHiddenScene::giveHint()
{
	playCue("HOHint");
	const uint32_t count = Nodes.HitObjects ? Nodes.HitObjects->getChildCount() : 0;
	if (count == 0)
		return;
	if (!HintedObject)
		HintedObject = Nodes.HitObjects->getChild(getRandom()->next() % count);
	if (HintCountdown > 0)
		return;
	HintCountdown = HintCountdownMs;
	lightHintParticles(*HintedObject);
	sendHintTrail(*HintedObject);
}

void GMiniGameHiddenScene::lightHintParticles(const BaseNode& object)
{
	if (!HintParticles)
		return;
	const irr::core::vector3df& bounds = object.getBounds();
	HintParticles->setPosition(object.getPosition() + irr::core::vector3df(bounds.X / 2.f, bounds.Y / 2.f, bounds.Z / 2.f));
	GHOHintParticlesNode::SSettings& settings = HintParticles->editSettings();
	settings.EmitRadiusXRange = irr::core::vector2df(bounds.X / 2.f, bounds.X / 2.f);
	settings.EmitRadiusYRange = irr::core::vector2df(bounds.Y / 2.f, bounds.Y / 2.f);
	// bounds are at most a few thousand pixels: the root of the area fits
	settings.PPS = static_cast<int32_t>(std::sqrt(std::trunc(std::fmin(bounds.X * bounds.Y, 1e18f))));
	HintParticles->clear();
	HintParticles->setState(NameId("HintOn"), nullptr, NameId());
}

void GMiniGameHiddenScene::sendHintTrail(const BaseNode& object)
{
	if (!Nodes.HintTrail)
		return;
	const GLevelPath* path = HintPaths->getRandomCarPath(object.getName());
	if (!path)
		return;
	std::vector<irr::core::vector2df> route;
	for (const GLevelPathPoint& point : path->getPoints())
		route.emplace_back(point.X, point.Y);
	Nodes.HintTrail->setVelocity(HintTrailVelocity);
	Nodes.HintTrail->start(route, NameId("HintFinished"), false, false);
}

bool GMiniGameHiddenScene::onTick(uint32_t milliseconds)
{
	GMiniGameScene::onTick(milliseconds);
	// the prompt's time counts too; a finished game's clock stands
	if (IntroPhase != EIP_FINISHED)
		ElapsedTime += milliseconds;
	showTime(Nodes.TimeTargText, ElapsedTime);
	if (HintCountdown > 0) {
		HintCountdown -= static_cast<int32_t>(milliseconds);
		if (HintCountdown <= 0 && HintParticles)
			HintParticles->setState(NameId("HintOff"), nullptr, NameId());
	}
	if (Nodes.HintTrail)
		Nodes.HintTrail->advance(milliseconds);
	return true;
}

} // namespace quellbay
