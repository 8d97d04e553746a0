/*
 * Runs a timed game of picking the largest of three numbers. Becoming the active scene resets
 * score, round and clock and deals the first round; from then on each accepted zone click is
 * judged against TopValue, advances Round and deals again, with Round steering how the values are
 * drawn. Ticks count time only in the playing phase, and the game ends when the time passes the
 * limit. ZoneValues is both what a click is judged by and what the next deal must differ from.
 */
#include "game/minigames/GMiniGameAuctionScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CRandom.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CCursorControl.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/State.h"
#include "engine/sound/CSoundManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GTemplateLookup.h"
#include "game/actors/GTextTrailNode.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

BaseNode* childNamed(const BaseNode* parent, const char* name)
{
	return parent ? parent->findChild(NameId(name), 1) : nullptr;
}

void rotateLeft(std::array<int, 3>& values) { std::rotate(values.begin(), values.begin() + 1, values.end()); }

// The state's first animator, when it is a SetProps, shows the picture.
void patchStatePicture(SpriteNode* sprite, const char* stateName, AtlasTexture* picture)
{
	State* state = sprite->getState(NameId(stateName));
	SetProps* setter = state ? castIfKind<SetProps>(state->itemAt(0)) : nullptr;
	if (setter)
		setter->getValues()->set("AtlasTexture", makeAtlasTexturePropertyData(picture));
}

} // namespace

GMiniGameAuctionScene::GMiniGameAuctionScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMiniGameScene(id, parent, owner)
{
	setInterval(TickIntervalMs);
}

CContent* GMiniGameAuctionScene::clone()
{
	auto* copy = new GMiniGameAuctionScene(getContentId(), nullptr, nullptr);
	copy->copyFrom(this, nullptr);
	// The node pointers are not copied, so this must run after copyFrom, to look them up in the
	// copy's own tree.
	copy->onLoaded();
	return copy;
}

void GMiniGameAuctionScene::onLoaded()
{
	GMiniGameScene::onLoaded();
	BaseNode* scene = childNamed(this, "Scene");
	BaseNode* ui = childNamed(scene, "UI");
	TimeLeftText = nodeCast<TextNode>(childNamed(ui, "TimeLeft"));
	LongArrow = childNamed(ui, "LongArrow");
	TimeSector = nodeCast<GEllipseSectorNode>(childNamed(ui, "Ellipse"));
	ScoreText = nodeCast<TextNode>(childNamed(ui, "ScoreText"));
	BaseNode* game = childNamed(scene, "Game");
	static const char* const zoneNames[ZoneCount] = {"Zone1", "Zone2", "Zone3"};
	for (int i = 0; i < ZoneCount; ++i)
		Zones[i] = nodeCast<ControlNode>(childNamed(game, zoneNames[i]));
}

void GMiniGameAuctionScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GMiniGameScene::copyFrom(source, owner);
}

void GMiniGameAuctionScene::readGameElement(io::IXMLReader*) {}

bool GMiniGameAuctionScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	if (GBaseSceneNode::onActiveSceneChanged(event))
		return true;
	if (event->getToScene() != this)
		return false;
	playMiniGameMusic();
	TopValue = 0;
	Round = 0;
	Score = 0;
	Points = PointsPerRightChoice;
	ElapsedTime = 0;
	if (TimeLeftText)
		TimeLeftText->setText(formatMinutesSeconds(static_cast<uint32_t>(std::max(MaxLevelTime, 0))));
	if (LongArrow)
		LongArrow->setRotation(irr::core::vector3df(0, 0, 0));
	if (TimeSector)
		TimeSector->setAngle1(0);
	showScore();
	newRound();
	setIntroPhase(EIP_PROMPT_HIDDEN);
	return true;
}

void GMiniGameAuctionScene::newRound()
{
	CRandom* random = getRandom();
	// The first round has a fixed middle of 2 and so shows 1, 2 and 3 in some order. Later rounds
	// draw the middle, and the tests go from the highest round down so that round 7 does not stop
	// at the test for 1.
	int middle = 2;
	if (Round >= 6)
		middle = random->range(2, 6);
	else if (Round >= 3)
		middle = random->range(3, 5);
	else if (Round >= 1)
		middle = random->range(2, 3);
	int low = middle - 1;
	const int high = middle + 1;
	// From a middle of 5 on, the lowest value may fall further behind: a middle of 5 with a draw
	// of 1 gives 3, 5 and 6.
	if (middle >= 5)
		low -= random->range(0, 2);
	// The three values differ, as low < middle < high. One more turn therefore gives another
	// arrangement, and the loop that avoids the previous round's ends after a single pass at most.
	std::array<int, 3> values{low, middle, high};
	// 0 to 2 turns reach the three cyclic orders; from 1, 2, 3 an order such as 2, 1, 3 never
	// comes up.
	const uint32_t turns = random->nextMT() % 3u;
	for (uint32_t i = 0; i < turns; ++i)
		rotateLeft(values);
	TopValue = high;
	// never the arrangement of the round before
	while (values == ZoneValues)
		rotateLeft(values);
	ZoneValues = values;
	for (int i = 0; i < ZoneCount; ++i)
		showZoneValue(i, ZoneValues[i]);
}

void GMiniGameAuctionScene::showZoneValue(int zone, int value)
{
	if (zone < 0 || zone >= ZoneCount || !Zones[zone])
		return;
	auto* sprite = nodeCast<SpriteNode>(childNamed(Zones[zone], "Obj"));
	if (!sprite)
		return;
	CContentManager* content = getContentId().getOwner();
	const std::string stem = MoneyFolder + std::to_string(value);
	auto plain = CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture(stem + ".png") : nullptr);
	auto pointer = CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture(stem + "over.png") : nullptr);
	sprite->setFlipX((getRandom()->next() & 1u) == 0);
	// the number beside the picture, which may be mirrored
	if (auto* number = nodeCast<TextNode>(childNamed(Zones[zone], "Value")))
		number->setText(std::to_wstring(value));
	// A new round can be dealt under a resting pointer, so the picture for the present moment is
	// set directly; the patched states supply it on later changes.
	sprite->setAtlasTexture(Zones[zone]->isHovered() ? pointer.get() : plain.get());
	patchStatePicture(sprite, "Normal", plain.get());
	patchStatePicture(sprite, "NormalHover", pointer.get());
	patchStatePicture(sprite, "Pressed", plain.get());
}

void GMiniGameAuctionScene::showScore()
{
	if (ScoreText)
		ScoreText->setText(formatThousands(Score, L','));
}

void GMiniGameAuctionScene::leave()
{
	CSmartPointer<BaseNode> self(this);
	const SceneNode* below = getSceneBelow();
	const SceneNode* twoBelow = below ? below->getSceneBelow() : nullptr;
	if (twoBelow && twoBelow->isKindOf(EGT_COMICS_SCENE))
		closeScenes(1, NameId("NavBackFrom"), NameId("NavBackTo"));
	else
		closeScenes(2, NameId("NavBackFrom"), NameId("NavBackTo"));
}

int GMiniGameAuctionScene::zoneIndexOf(const BaseNode* control) const
{
	// The null test matters because a zone missing from the scene is null as well and would match
	// a null control.
	for (int i = 0; i < ZoneCount; ++i)
		if (control && Zones[i] == control)
			return i;
	return -1;
}

void GMiniGameAuctionScene::launchTrail()
{
	BaseNode* game = childNamed(childNamed(this, "Scene"), "Game");
	BaseNode* source = findSceneTemplate(*this, NameId("TextTrailStar"));
	if (!game || !source || !source->isKindOf(EGT_TEXT_TRAIL_NODE))
		return;
	auto* trail = nodeCast<GTextTrailNode>(source->clone(game, nullptr));
	if (!trail)
		return;
	irr::core::vector3df point(0, 0, 0);
	CApplication* application = findApplication();
	if (CCursorControl* cursor = application ? application->getCursorControl() : nullptr) {
		const irr::core::position2d<int> at = cursor->getPosition();
		point = irr::core::vector3df(static_cast<float>(at.X), static_cast<float>(at.Y), 0);
	}
	// The cursor's point is taken through the inverse of the scene's transform so that it shares
	// coordinates with the fixed end of the trail; if there is no inverse, it is used unchanged.
	irr::core::matrix4 inverse;
	if (getAbsoluteTransform().getInverse(inverse))
		inverse.transformVect(point);
	trail->setVelocity(TrailVelocity);
	trail->start({irr::core::vector2df(point.X, point.Y), irr::core::vector2df(TrailEndX, TrailEndY)}, NameId(), false,
		false);
	trail->setText(std::to_wstring(Points));
}

bool GMiniGameAuctionScene::onControlPressed(CEventControlActivated* event)
{
	if (GMiniGameScene::onControlPressed(event))
		return true;
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	if (control && control->getName() == NameId("MenuButton")) {
		leave();
		return true;
	}
	if (!takePlayingAction())
		return false;
	const int zone = zoneIndexOf(control);
	if (zone < 0)
		return false;
	if (ZoneValues[zone] == TopValue) {
		playCue("ObjFound");
		launchTrail();
		Score += Points;
		showScore();
	} else {
		playCue("ButtonMissed");
	}
	// A miss counts as a round too, so the draws move on to the later ranges whether or not the
	// player scores.
	++Round;
	newRound();
	return false;
}

void GMiniGameAuctionScene::showClock()
{
	// signed and wide: a limit of 0 or below has no time left from the start
	const int64_t limit = MaxLevelTime;
	// With a limit of 60000 ms and 15000 used, 45000 are left and the hand stands at 15000 * 360 /
	// 60000 = 90 degrees.
	const int64_t remaining = std::max<int64_t>(limit - static_cast<int64_t>(ElapsedTime), 0);
	const double angle = limit > 0 ? static_cast<double>(ElapsedTime) * 360.0 / static_cast<double>(limit) : 360.0;
	if (TimeLeftText)
		TimeLeftText->setText(formatMinutesSeconds(static_cast<uint32_t>(std::min<int64_t>(remaining, UINT32_MAX))));
	if (LongArrow)
		LongArrow->setRotation(irr::core::vector3df(0, 0, static_cast<float>(angle)));
	if (TimeSector)
		TimeSector->setAngle1(static_cast<int32_t>(std::min(angle, 2147483647.0)));
}

bool GMiniGameAuctionScene::onTick(uint32_t milliseconds)
{
	GMiniGameScene::onTick(milliseconds);
	if (IntroPhase != EIP_PLAYING)
		return true;
	ElapsedTime += milliseconds;
	showClock();
	// Strictly greater: a game of 60000 ms still runs at exactly 60000. The comparison is signed
	// and 64 bits wide, since a negative limit turned unsigned would look like a very long one.
	if (static_cast<int64_t>(ElapsedTime) > static_cast<int64_t>(MaxLevelTime))
		finishGame();
	return true;
}

} // namespace quellbay
