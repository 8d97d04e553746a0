/*
 * Drifts a patch of water and drives its two child figures. The children are looked up once on
 * load, the first render pass starts them, and the timer ticks then move the node, use up its life
 * and count down to the next flash. Either child may be missing; blinkStar relies on onTick having
 * tested for the star. LifeTime and StarCountdown hold the milliseconds that remain, so both
 * change while the node runs.
 */
#include "game/actors/GLakeWaveNode.h"

#include "engine/core/CRandom.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectRows.h"

namespace quellbay {

using namespace korvix;

namespace {

GLakeWaveNode& asWave(BaseNode& node) { return static_cast<GLakeWaveNode&>(node); }
const GLakeWaveNode& asWave(const BaseNode& node) { return static_cast<const GLakeWaveNode&>(node); }

const NameId& waveName()
{
	static const NameId name("Wave");
	return name;
}

const NameId& starName()
{
	static const NameId name("Star");
	return name;
}

} // namespace

const irr::core::vector2df GLakeWaveNode::DefaultStarBlinkRange(5000.f, 10000.f);

// The defaults in the file table below, a zero velocity and a LifeTime of -1, repeat the member
// initialisers of the class; change them together.
KORVIX_PROPERTY_TABLE(GLakeWaveNode, BaseNode,
	QUELLBAY_EFFECT_RANGE_ROW(asWave, "StarBlinkRange", getStarBlinkRange, setStarBlinkRange)
	table.push_back({"Velocity",
		[](BaseNode& node, const IPropertyData* value) { asWave(node).setVelocity(propertyToVector3d(value)); },
		[](const BaseNode& node) { return makePropertyData(asWave(node).getVelocity()); }});
	QUELLBAY_EFFECT_INT_ROW(asWave, "LifeTime", getLifeTime, setLifeTime))

KORVIX_PROPERTY_FILE_TABLE(GLakeWaveNode, BaseNode,
	table.push_back({"StarBlinkRange",
		[](const BaseNode& node) { return unlessSame(asWave(node).getStarBlinkRange(), GLakeWaveNode::DefaultStarBlinkRange); },
		[](BaseNode& node, const IPropertyData* value) { asWave(node).setStarBlinkRange(propertyToVector2d(value)); }});
	table.push_back({"Velocity",
		[](const BaseNode& node) { return unlessNear(asWave(node).getVelocity(), irr::core::vector3df(0.f, 0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asWave(node).setVelocity(propertyToVector3d(value)); }});
	QUELLBAY_EFFECT_INT_FILE_ROW(asWave, "LifeTime", getLifeTime, setLifeTime, -1))

GLakeWaveNode::GLakeWaveNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	// Joined last, so that the parent receives a node whose interval is already set.
	if (parent)
		parent->addChild(this);
}

GLakeWaveNode::~GLakeWaveNode()
{
	Wave = nullptr;
	Star = nullptr;
}

void GLakeWaveNode::onLoaded()
{
	Wave = findChild(waveName(), 1);
	Star = findChild(starName(), 1);
}

void GLakeWaveNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { start(); });
}

void GLakeWaveNode::start()
{
	startWave();
	// With the default range the first flash falls 500 to 10000 ms after the start; only the
	// maximum of the range counts here.
	StarCountdown = truncateToInt32(getRandom()->rangeFloat(FirstBlinkMinimumMs, StarBlinkRange.Y));
	if (Star)
		Star->setVisible(false);
}

void GLakeWaveNode::startWave()
{
	if (!Wave)
		return;
	static const NameId normal("Normal");
	Wave->setState(normal, nullptr, NameId());
	const State* state = Wave->getCurrentState();
	if (!state || state->getAnimators().empty())
		return;
	auto* keys = dynamic_cast<KeyFrame*>(state->getAnimators().front().get());
	// A length of 0 would make the remainder below a division by zero, and a single frame leaves
	// nothing to choose.
	if (!keys || keys->getLength() <= 1)
		return;
	// neighbouring waves out of step
	keys->apply(getRandom()->next() % keys->getLength(), true);
}

void GLakeWaveNode::blinkStar()
{
	static const NameId blink("Blink");
	CRandom* random = getRandom();
	Star->setVisible(true);
	Star->setState(blink, nullptr, NameId());
	const float x = random->rangeFloat(0.f, getBounds().X);
	const float y = random->rangeFloat(0.f, getBounds().Y);
	Star->setPosition(irr::core::vector3df(x, y, 1.f));
	// Milliseconds still on the countdown are added to the new gap: 40 left and a draw of 7000
	// give 7040.
	StarCountdown = truncateToInt32(random->rangeFloat(StarBlinkRange.X, StarBlinkRange.Y) + static_cast<float>(StarCountdown));
}

bool GLakeWaveNode::onTick(uint32_t milliseconds)
{
	const int32_t elapsed = static_cast<int32_t>(milliseconds);
	// Velocity is per second: 100 pixels a second over a 60 ms tick moves the node 6 pixels.
	setPosition(getPosition() + WaveVelocity * (static_cast<float>(milliseconds) * 0.001f));
	if (LifeTime > 0) {
		if (LifeTime <= elapsed) {
			if (Star)
				Star->stopAllStates(false);
			detachSelf(*this);
			// gone: the timer ends here, or it would remove the node again
			return false;
		}
		LifeTime -= elapsed;
		// With 750 ms left d is 0.5 and the alpha 127; at exactly 1500 ms the tint is still
		// untouched.
		if (LifeTime < FadeTimeMs) {
			// the node's own tint gives way to white, truncated as it fades
			const float d = static_cast<float>(FadeTimeMs - LifeTime) / static_cast<float>(FadeTimeMs);
			setTintColor(irr::video::SColor(static_cast<irr::u32>(255.f * (1.f - d)), 255, 255, 255));
		}
	}
	if (Star) {
		if (StarCountdown > elapsed)
			StarCountdown -= elapsed;
		else
			blinkStar();
	}
	return true;
}

void GLakeWaveNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GLakeWaveNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// LifeTime is copied as it stands now, so a copy of a half-spent wave gets only the rest of
	// its life. StarCountdown is left out because start draws a new one.
	StarBlinkRange = other->StarBlinkRange;
	WaveVelocity = other->WaveVelocity;
	LifeTime = other->LifeTime;
}

} // namespace quellbay
