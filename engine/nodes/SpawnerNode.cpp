/*
 * Turns elapsed timer time into cloned child nodes. Drawing the node inside a scene joins it to
 * that scene's timer manager, each tick adds to TimeGathered, and onTick spends that time on
 * copies made by spawn, which picks from Templates. TemplateNames holds what was asked for and
 * Templates what the owner's collection had at the last lookup, so the lookup runs again when the
 * names, the scene or the collection change. A negative TimeGathered serves as the start delay.
 * Copies can run handlers that detach the spawner, so onTick and spawn hold references while they
 * work.
 */
#include "engine/nodes/SpawnerNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/core/CTimerManager.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/INodeScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"

#include <cmath>

namespace korvix {

namespace {

// The cast is unchecked, so the node must really be a SpawnerNode; the rows of the two tables
// below rely on that.
SpawnerNode& asSpawner(BaseNode& node) { return static_cast<SpawnerNode&>(node); }
const SpawnerNode& asSpawner(const BaseNode& node) { return static_cast<const SpawnerNode&>(node); }

// A range is a pair, not a point: X is one end and Y the other.
float randomIn(const irr::core::vector2df& range) { return getRandom()->rangeFloat(range.X, range.Y); }


} // namespace

// These rows go through the setters, so a change acts at once: Enabled joins or leaves the timer,
// ObjTemplate looks the names up. A new start delay range is only stored and counts from the next
// drawStartDelay. ObjectsProperties has a row in the file table only.
KORVIX_PROPERTY_TABLE(SpawnerNode, BaseNode,
	table.push_back({"ObjTemplate",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjTemplate(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getObjTemplate()); }});
	table.push_back({"Enabled",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setEnabled(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).isEnabled()); }});
	table.push_back({"IsSpawnedObjectGhost",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setSpawnedObjectGhost(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).isSpawnedObjectGhost()); }});
	table.push_back({"ObjectsSpawnStartDelayRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setStartDelayRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getStartDelayRange()); }});
	table.push_back({"ObjectsPerSecRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjectsPerSecRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getObjectsPerSecRange()); }});
	table.push_back({"ObjectsLifeTimeRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setLifeTimeRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getLifeTimeRange()); }});
	table.push_back({"ObjectsXDeltaRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setXDeltaRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getXDeltaRange()); }});
	table.push_back({"ObjectsYDeltaRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setYDeltaRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getYDeltaRange()); }});
	table.push_back({"ObjectsRotationDeltaRange",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setRotationDeltaRange(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getRotationDeltaRange()); }}))

// the templates, the switch and the ghost flag are loaded once the ranges are in place
KORVIX_PROPERTY_FILE_TABLE(SpawnerNode, BaseNode,
	using irr::core::vector2df;
	table.push_back({"ObjTemplate",
		[](const BaseNode& node) { return valueIf(!asSpawner(node).TemplateNames.empty(), asSpawner(node).getObjTemplate()); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjTemplate(propertyToString(value)); }, true});
	table.push_back({"IsSpawnedObjectGhost",
		[](const BaseNode& node) { return unlessEqual(asSpawner(node).SpawnedObjectGhost, true); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).SpawnedObjectGhost = propertyToBool(value); }, true});
	table.push_back({"Enabled", [](const BaseNode& node) { return unlessEqual(asSpawner(node).Enabled, true); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setEnabled(propertyToBool(value)); }, true});
	table.push_back({"ObjectsSpawnStartDelayRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).StartDelayRange, vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).StartDelayRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsPerSecRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).ObjectsPerSecRange, vector2df(1.f, 1.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).ObjectsPerSecRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsLifeTimeRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).LifeTimeRange, vector2df(1000.f, 1000.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).LifeTimeRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsXDeltaRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).XDeltaRange, vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).XDeltaRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsYDeltaRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).YDeltaRange, vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).YDeltaRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsRotationDeltaRange",
		[](const BaseNode& node) { return unlessSame(asSpawner(node).RotationDeltaRange, vector2df(0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).RotationDeltaRange = propertyToVector2d(value); }});
	table.push_back({"ObjectsProperties",
		[](const BaseNode& node) {
			// Without a container the row gives an empty pointer instead of data made from null.
			CPropertyContainer* properties = asSpawner(node).ObjectsProperties.get();
			return properties ? makePropertyData(properties) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).ObjectsProperties = propertyToContainer(value); }}))

SpawnerNode::SpawnerNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	// Only the interval is set here. Enabled starts as true, but no timer manager is joined until
	// the node is drawn in a scene or setEnabled is called there.
	setInterval(TickIntervalMs);
	// joined only now, so that the parent sees a whole spawner
	if (parent)
		parent->addChild(this);
}

// The templates are released before the properties; plain member destruction would run the other
// way, from the last declared member to the first.
SpawnerNode::~SpawnerNode()
{
	Templates.clear();
	ObjectsProperties = nullptr;
}

// --- templates

void SpawnerNode::setObjTemplate(const std::string& names)
{
	// The names are kept even when none can be resolved yet, so that a later lookup can still find
	// them.
	TemplateNames = splitList(names);
	resolveTemplates();
}

std::string SpawnerNode::getObjTemplate() const
{
	std::string joined;
	for (const NameId& name : TemplateNames) {
		// The separator goes in front of every name but the first, so the names a and b give "a;b"
		// with none at the end.
		if (!joined.empty())
			joined += ';';
		joined += name.toString();
	}
	return joined;
}

void SpawnerNode::resolveTemplates()
{
	// A null owner, or one that is no SceneManager, ends up as a null collection. The return then
	// comes before the clear, so templates found earlier stay usable.
	auto* manager = dynamic_cast<SceneManager*>(getOwner());
	TemplateCollectionNode* collection = manager ? manager->getTemplateCollection() : nullptr;
	if (!collection)
		return;
	Templates.clear();
	// A name that occurs twice in TemplateNames fills two slots, which weights the random pick: a,
	// a, b yields a in about two of three draws.
	for (const NameId& name : TemplateNames) {
		if (BaseNode* found = collection->getTemplate(name))
			Templates.emplace_back(found);
	}
}

bool SpawnerNode::onSceneAttached(CEventSceneAttached*)
{
	// Names set while the owner had no collection are still unresolved, so they are looked up
	// again here.
	resolveTemplates();
	return false;
}

bool SpawnerNode::onTemplateCollectionChanged(CEventTemplateCollectionChanged*)
{
	// Templates keeps references to the nodes found before; without a new lookup the spawner would
	// go on cloning those.
	resolveTemplates();
	return false;
}

// The container is shared, not cloned, so a later change to it shows in the objects spawned after
// that.
void SpawnerNode::setObjectsProperties(CPropertyContainer* properties) { ObjectsProperties = properties; }

// --- running

CTimerManager* SpawnerNode::getSceneTimerManager() const
{
	return getScene() ? getScene()->getSceneTimerManager() : nullptr;
}

// The delay is stored as negative time that the ticks must first fill up. A draw of 500 gives
// -500, and at 30 ms a tick the 17th tick reaches 10 and ends the wait. Time gathered before is
// overwritten.
void SpawnerNode::drawStartDelay() { TimeGathered = -randomIn(StartDelayRange); }

void SpawnerNode::setEnabled(bool enabled)
{
	// The flag is stored even without a scene; the manager is null then, and collectRenderables
	// joins later. Inside a scene this joins directly and draws no start delay, so the time
	// gathered before a pause still counts.
	Enabled = enabled;
	setTimerManager(enabled ? getSceneTimerManager() : nullptr);
}

void SpawnerNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// A node that already has a timer manager returns here on each further draw; otherwise the
	// start delay would be drawn again every frame and never run out.
	if (!Enabled || getTimerManager())
		return;
	CTimerManager* timers = getSceneTimerManager();
	if (!timers)
		return;
	// The delay is set before joining, so the first tick already counts against it.
	drawStartDelay();
	setTimerManager(timers);
}

void SpawnerNode::warnOnce(bool& warned, const std::string& text)
{
	// Each kind of warning has its own flag, so one does not silence another. The flags are not
	// copied by copyFrom, so a copied spawner warns for itself.
	if (warned)
		return;
	warned = true;
	getLogger()->log(("Spawner \"" + getName().toString() + "\" " + text).c_str(), ELL_WARNING);
}

bool SpawnerNode::onTick(uint32_t milliseconds)
{
	// the tick may remove the spawner from its parent
	CSmartPointer<BaseNode> self(this);
	// a spawner that left its scene stops; the next draw in a scene starts it again
	if (getSceneTimerManager() != getTimerManager())
		return false;
	// Time counts up from the negative start delay, and nothing is made until it is above 0. The
	// negated test also stops on a NaN.
	TimeGathered += static_cast<float>(milliseconds);
	if (!(TimeGathered > 0.f))
		return true;
	// The rate is drawn anew on each tick and applied to all the time gathered. With 400 ms
	// gathered, a rate of 2 needs 500 ms and makes nothing, while a rate of 3 needs about 333 ms
	// and makes one object.
	const float rate = randomIn(ObjectsPerSecRange);
	if (!(rate > 0.f)) {
		// A range may reach below 0, so a later tick can still draw a positive rate. The limit
		// keeps a long idle stretch from ending in a burst: 1000 ms at a rate of 5 pays for five
		// objects.
		TimeGathered = std::fmin(TimeGathered, MaxIdleGatheredMs);
		warnOnce(WarnedIdleRate, "has an objects-per-second rate of 0 or below and makes nothing");
		return true;
	}
	const float period = 1000.f / rate;
	const float count = std::floor(TimeGathered / period);
	if (!(count > 0.f))
		return true;
	// The comparison is made in float, before the cast, because converting a float too large for
	// int32_t is undefined. A rate of 5000 asks for about 150 objects in 30 ms; 64 are made and
	// the time is cleared, so no backlog builds up.
	if (count > static_cast<float>(MaxObjectsPerTick)) {
		warnOnce(WarnedCap, "makes at most " + std::to_string(MaxObjectsPerTick) + " objects per tick");
		TimeGathered = 0.f;
		spawn(MaxObjectsPerTick);
		return true;
	}
	// Only whole periods are paid for and the rest carries over. At a rate of 50 the period is 20
	// ms: a 30 ms tick makes one object and keeps 10 ms, the next has 40 ms and makes two. The
	// time is taken off before spawn runs handlers.
	TimeGathered -= count * period;
	spawn(static_cast<int32_t>(count));
	return true;
}

void SpawnerNode::spawn(int32_t count)
{
	// This return also protects the modulo below, which must not divide by a size of 0.
	if (Templates.empty()) {
		if (count > 0)
			warnOnce(WarnedNoTemplate, "has no template for \"" + getObjTemplate() + "\"");
		return;
	}
	CSmartPointer<BaseNode> self(this);
	// One pick serves the whole call, so all objects of a tick share a template. The reference is
	// a copy, because a handler may cause a new lookup that clears Templates during the loop.
	const CSmartPointer<BaseNode> model = Templates[getRandom()->next() % Templates.size()];
	const INodeScene* scene = getScene();
	const bool hasLifeTime = findPropertyRow(model->getPropertyTable(), "LifeTime") >= 0;
	// The insert reports true only for a name not seen before, which limits the warning to one per
	// template name.
	if (!hasLifeTime && WarnedWithoutLifeTime.insert(model->getName()).second) {
		getLogger()->log(("Spawner \"" + getName().toString() + "\": template \"" + model->getName().toString() +
							 "\" has no LifeTime; its copies live until something removes them")
							 .c_str(),
			ELL_WARNING);
	}
	// Held for the whole loop, so a handler that replaces ObjectsProperties neither frees this
	// container nor changes what the remaining copies get.
	const CSmartPointer<CPropertyContainer> properties = ObjectsProperties;
	for (int32_t i = 0; i < count; ++i) {
		// a handler of an earlier copy took the spawner out of its scene
		if (getScene() != scene)
			return;
		// The reference keeps the copy alive through the setters below, even if one of them leads
		// to its removal.
		const CSmartPointer<BaseNode> copy(model->clone(this, nullptr));
		const float x = randomIn(XDeltaRange);
		const float y = randomIn(YDeltaRange);
		// X and Y are replaced by the random offsets, so the template's own values do not count;
		// only its Z is kept.
		copy->setPosition(irr::core::vector3df(x, y, copy->getPosition().Z));
		copy->setRotation(irr::core::vector3df(0.f, 0.f, randomIn(RotationDeltaRange)));
		if (SpawnedObjectGhost)
			copy->setInternal(true);
		copy->setVisible(true);
		// Applied after position, rotation, ghost flag and visibility, so a value in the container
		// wins over those.
		if (properties) {
			for (int k = 0; k < properties->getCount(); ++k)
				copy->setPropertyByName(properties->getNameAt(k), properties->getPropertyDataAt(k));
		}
		// LifeTime is set last, so the random value wins over a LifeTime in the container. The
		// fraction is dropped: 1500.7 becomes 1500.
		const auto lifeTime = makePropertyData(truncateToInt32(randomIn(LifeTimeRange)));
		copy->setPropertyByName("LifeTime", lifeTime.get());
	}
}

// --- copy, save, load

void SpawnerNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	// The const_cast only serves nodeCast, which takes a plain pointer; the source is read, not
	// changed.
	const SpawnerNode* other = nodeCast<SpawnerNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	SpawnedObjectGhost = other->SpawnedObjectGhost;
	StartDelayRange = other->StartDelayRange;
	// Needs the range copied just above. The source's gathered time is not taken over, so the copy
	// waits out a delay of its own.
	drawStartDelay();
	ObjectsPerSecRange = other->ObjectsPerSecRange;
	LifeTimeRange = other->LifeTimeRange;
	XDeltaRange = other->XDeltaRange;
	YDeltaRange = other->YDeltaRange;
	RotationDeltaRange = other->RotationDeltaRange;
	TemplateNames = other->TemplateNames;
	// The lookup uses this node's owner, not the source's, so the same names may lead to other
	// templates.
	resolveTemplates();
	// Goes through the setter so that the timer follows the flag; a copy outside a scene joins no
	// timer here.
	setEnabled(other->Enabled);
	// Source and copy share one container afterwards.
	ObjectsProperties = other->ObjectsProperties;
}

} // namespace korvix
