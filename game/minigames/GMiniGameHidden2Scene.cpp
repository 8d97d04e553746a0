/*
 * Runs a search in which one object at a time is wanted, in a shuffled order. Loading finds the
 * nodes and deals SearchOrder; CurrentItem is the place in it, and running past its end is what
 * finishes the game. Mouse events are read in sendDown on their way to the child nodes, a hit
 * moves CurrentItem on, and showWantedItem brings up the next preview. Hints run a trail along a
 * path looked up by the wanted object's name, started by the button or by the pointer on the
 * object, one trail at a time.
 */
#include "game/minigames/GMiniGameHidden2Scene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/actors/GPathMovableNode.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GPathComponent.h"
#include "game/minigames/GHintPathsFile.h"
#include "game/minigames/GStarBurst.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

GMiniGameHidden2Scene::GMiniGameHidden2Scene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMiniGameScene(id, parent, owner), HintPaths(CSmartPointer<GLevelPaths>::adopt(new GLevelPaths()))
{
	setInterval(TickIntervalMs);
}

GMiniGameHidden2Scene::~GMiniGameHidden2Scene() = default;

CContent* GMiniGameHidden2Scene::clone()
{
	auto* copy = new GMiniGameHidden2Scene(getContentId(), nullptr, nullptr);
	copy->copyFrom(this, nullptr);
	copy->onLoaded();
	return copy;
}

void GMiniGameHidden2Scene::onLoaded()
{
	GMiniGameScene::onLoaded();
	CurrentItem = 0;
	Nodes = SHiddenObjectNodes::find(*this);
	PreviewImage = nodeCast<SpriteNode>(hiddenObjectChild(Nodes.UI, "PrevewImage"));
	dealSearchOrder();
	if (PreviewImage) {
		PreviewImage->setImageStretchX(SpriteNode::ESTRETCH_FOLLOW);
		PreviewImage->setImageStretchY(SpriteNode::ESTRETCH_FOLLOW);
	}
}

void GMiniGameHidden2Scene::dealSearchOrder()
{
	SearchOrder.clear();
	if (!Nodes.HitObjects)
		return;
	std::vector<CSmartPointer<BaseNode>> left;
	for (uint32_t i = 0; i < Nodes.HitObjects->getChildCount(); ++i)
		left.emplace_back(Nodes.HitObjects->getChild(i));
	while (!left.empty()) {
		// The picked slot is filled with the last entry and the list shortened, so each object
		// comes up exactly once: from A, B, C a pick of 0 takes A and leaves C, B.
		const size_t k = getRandom()->nextMT() % left.size();
		SearchOrder.push_back(left[k]);
		left[k] = left.back();
		left.pop_back();
	}
}

void GMiniGameHidden2Scene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GMiniGameScene::copyFrom(source, owner);
}

void GMiniGameHidden2Scene::readGameElement(io::IXMLReader* reader)
{
	const std::wstring& name = reader->getNodeName();
	if (name == L"ItemsToFind") {
		readItemsToFind(reader);
	} else if (name == L"HintPaths") {
		loadHintPathsOf(reader, *HintPaths);
	} else if (name == L"HintTrailVelocity") {
		HintTrailVelocity = reader->getAttributeValueAsFloat(L"Value", 0.f);
	} else if (name == L"HintTrailPPS") {
		HintTrailPPS = reader->getAttributeValueAsInt(L"Value", 0);
	}
}

void GMiniGameHidden2Scene::readItemsToFind(io::IXMLReader* reader)
{
	PreviewFiles.clear();
	// An empty element has no end tag, so the loop below would miss its stop and read on through
	// the rest of the file.
	if (reader->isEmptyElement())
		return;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"ItemsToFind")
			return;
		if (type != io::EXML_ELEMENT || reader->getNodeName() != L"Item")
			continue;
		const NameId item(toUtf8(reader->getAttributeValue(L"Name")));
		const std::string file = toUtf8(reader->getAttributeValue(L"Filename"));
		// a preview's file name becomes a path component; none at all shows no preview
		if (!file.empty() && !isPlainPathComponent(file)) {
			getLogger()->logWithSource("Refused a preview file name that leaves its folder", file.c_str(), ELL_ERROR);
			// An earlier entry of the same name goes too, so a refused item shows no preview
			// rather than an old one.
			PreviewFiles.erase(item);
			continue;
		}
		PreviewFiles[item] = file;
	}
}

bool GMiniGameHidden2Scene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	if (GBaseSceneNode::onActiveSceneChanged(event))
		return true;
	if (event->getToScene() != this)
		return false;
	CSmartPointer<BaseNode> self(this);
	playMiniGameMusic();
	ElapsedTime = 0;
	CurrentItem = 0;
	showTime(Nodes.TimeCurrText, MaxLevelTime);
	showCount(Nodes.ObjCountText, 0);
	// nothing to find ends the game at the first tick: the results cannot open
	// over a scene that is still being opened itself
	FinishPending = !wantedItem();
	if (!FinishPending)
		showWantedItem();
	setIntroPhase(EIP_PROMPT_HIDDEN);
	return true;
}

BaseNode* GMiniGameHidden2Scene::wantedItem() const
{
	// Null once the last object is found, and from the start when there are none.
	return CurrentItem < SearchOrder.size() ? SearchOrder[CurrentItem].get() : nullptr;
}

// False without a trail node, so callers need not tell a missing trail from a busy one: they start
// no hint either way.
bool GMiniGameHidden2Scene::trailIdle() const { return Nodes.HintTrail && !Nodes.HintTrail->isMoving(); }

void GMiniGameHidden2Scene::showWantedItem()
{
	BaseNode* wanted = wantedItem();
	if (!wanted) {
		Score = ExpertScore;
		finishGame();
		return;
	}
	// The wanted object counts as still to find: of 10 objects with CurrentItem at 3, this shows
	// 7.
	showCount(Nodes.ObjCountText, static_cast<uint32_t>(SearchOrder.size() - CurrentItem));
	if (PreviewImage) {
		const auto entry = PreviewFiles.find(wanted->getName());
		const std::string file = entry != PreviewFiles.end() ? entry->second : std::string();
		CContentManager* content = getContentId().getOwner();
		auto picture = CSmartPointer<AtlasTexture>::adopt(
			content && !file.empty() ? content->loadAtlasTexture(PreviewFolder + file + ".png") : nullptr);
		PreviewImage->setAtlasTexture(picture.get());
		PreviewImage->updateAbsoluteTransform();
		PreviewImage->updateAbsoluteTint();
		// Read after the new picture is set and the updates are made, so that the pivot is not
		// that of the previous one. It is half the size rounded to a whole number: a width of 101
		// gives 51, and 100 gives 50.
		const irr::core::vector3df& bounds = PreviewImage->getBounds();
		PreviewImage->setPivotPoint(
			irr::core::vector2df(std::floor(bounds.X / 2.f + 0.5f), std::floor(bounds.Y / 2.f + 0.5f)));
	}
	// The flag belonged to the previous object; kept, it would let the next tick start a trail for
	// an object the pointer may not be on.
	PointerOverItem = false;
}

bool GMiniGameHidden2Scene::sendDown(int mode, CEvent* event)
{
	// Handled here without using the event up: it still goes on to the base class, so the same
	// click can also press a button.
	if (event && event->isKindOf(CEventSystemMouseLeftDown::TypeId)) {
		CSmartPointer<BaseNode> self(this);
		onClick(*static_cast<CEventSystemMouse*>(event));
	} else if (event && event->isKindOf(CEventSystemMouseMove::TypeId)) {
		CSmartPointer<BaseNode> self(this);
		onPointerMove(*static_cast<CEventSystemMouse*>(event));
	}
	return GMiniGameScene::sendDown(mode, event);
}

bool GMiniGameHidden2Scene::onClick(const CEventSystemMouse& event)
{
	// The click that dismisses the prompt only starts play; it finds nothing even if it lands on
	// the wanted object.
	if (IntroPhase == EIP_PROMPT_SHOWN) {
		setIntroPhase(EIP_PLAYING);
		return false;
	}
	BaseNode* wanted = wantedItem();
	if (IntroPhase != EIP_PLAYING || !wanted)
		return false;
	const irr::core::vector3df point(static_cast<float>(event.getX()), static_cast<float>(event.getY()), 0.f);
	if (!wanted->findNodeAt(point))
		return false;
	CSmartPointer<BaseNode> self(this);
	// The running trail belongs to the object just found; stopping it leaves the trail node free
	// for the next one.
	if (Nodes.HintTrail)
		Nodes.HintTrail->stop();
	burstStarsAt(Nodes.FoundSpawner, *wanted);
	wanted->setVisible(false);
	// Advanced first, since showWantedItem reads the new position and finishes the game when
	// nothing is left there.
	++CurrentItem;
	showWantedItem();
	playCue("ObjFound");
	return false;
}

bool GMiniGameHidden2Scene::onPointerMove(const CEventSystemMouse& event)
{
	BaseNode* wanted = wantedItem();
	if (!wanted)
		return false;
	const irr::core::vector3df point(static_cast<float>(event.getX()), static_cast<float>(event.getY()), 0.f);
	const bool hit = wanted->findNodeAt(point) != nullptr;
	if (hit && !PointerOverItem && trailIdle())
		startHintTrail(wanted, 1);
	PointerOverItem = hit;
	return false;
}

void GMiniGameHidden2Scene::startHintTrail(BaseNode* object, uint32_t repetitions)
{
	if (!Nodes.HintTrail || !object)
		return;
	const GLevelPath* path = HintPaths->getRandomCarPath(object->getName());
	if (!path)
		return;
	// Repetitions are laid end to end in one route: a path of 5 points taken twice gives 10.
	std::vector<irr::core::vector2df> route;
	route.reserve(path->getPoints().size() * repetitions);
	for (uint32_t i = 0; i < repetitions; ++i)
		for (const GLevelPathPoint& point : path->getPoints())
			route.emplace_back(point.X, point.Y);
	auto* particles = nodeCast<ParticleSystemNode>(hiddenObjectChild(Nodes.HintTrail, "Particles"));
	if (BaseEmitter* emitter = particles ? particles->getEmitter() : nullptr) {
		const float rate = static_cast<float>(HintTrailPPS);
		emitter->setPPSRange(irr::core::vector2df(rate, rate));
	}
	Nodes.HintTrail->setVelocity(HintTrailVelocity);
	Nodes.HintTrail->start(route, NameId("HintFinished"), false, false);
}

bool GMiniGameHidden2Scene::onControlPressed(CEventControlActivated* event)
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
		playCue("HOHint");
		BaseNode* wanted = wantedItem();
		if (wanted && trailIdle())
			startHintTrail(wanted, ButtonHintRepetitions);
		return true;
	}
	return false;
}

bool GMiniGameHidden2Scene::onTick(uint32_t milliseconds)
{
	GMiniGameScene::onTick(milliseconds);
	if (FinishPending) {
		// Cleared first so that the game is finished once, not on each tick.
		FinishPending = false;
		showWantedItem();
	}
	// Time runs from the opening of the scene, prompts included, and stops when the game is
	// finished.
	if (IntroPhase != EIP_FINISHED)
		ElapsedTime += milliseconds;
	showTime(Nodes.TimeTargText, ElapsedTime);
	// Moved before trailIdle is asked, so a trail that ends in this tick can start again at once
	// under a resting pointer.
	if (Nodes.HintTrail)
		Nodes.HintTrail->advance(milliseconds);
	BaseNode* wanted = wantedItem();
	if (PointerOverItem && wanted && trailIdle())
		startHintTrail(wanted, 1);
	return true;
}

} // namespace quellbay
