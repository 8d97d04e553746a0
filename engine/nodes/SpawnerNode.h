#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"

#include <set>
#include <vector>
#include <vector2d.h>

namespace korvix {

class CPropertyContainer;

// Keeps making copies of templates of the owner scene manager's collection,
// as its own children, while it is enabled: a 30 ms timer of its scene turns
// the time gathered into objects at a rate drawn from ObjectsPerSecRange, each
// placed, turned and given a LifeTime at random. The spawned nodes end their
// own lives; all randomness comes from getRandom().
class SpawnerNode : public BaseNode, public ITimerListener
{
	KORVIX_NODE_TYPE(SpawnerNode, ENT_SPAWNER_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	// Objects made by one tick at most; the rest of the time is dropped.
	static constexpr int32_t MaxObjectsPerTick = 64;
	// Time kept at most while the rate is 0 or below.
	static constexpr float MaxIdleGatheredMs = 1000.f;

	explicit SpawnerNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SpawnerNode() override;

	// ";"-separated template names.
	void setObjTemplate(const std::string& names);
	std::string getObjTemplate() const;
	// Looks the names up again in the owner's template collection (only when
	// there is one); names without a template are skipped.
	void resolveTemplates();
	uint32_t getTemplateCount() const { return static_cast<uint32_t>(Templates.size()); }

	// Joins (true) or leaves (false) the timer manager of the node's scene.
	void setEnabled(bool enabled);
	bool isEnabled() const { return Enabled; }
	bool isSpawnedObjectGhost() const { return SpawnedObjectGhost; }
	void setSpawnedObjectGhost(bool ghost) { SpawnedObjectGhost = ghost; }
	float getTimeGathered() const { return TimeGathered; }

	const irr::core::vector2df& getStartDelayRange() const { return StartDelayRange; }
	void setStartDelayRange(const irr::core::vector2df& range) { StartDelayRange = range; }
	const irr::core::vector2df& getObjectsPerSecRange() const { return ObjectsPerSecRange; }
	void setObjectsPerSecRange(const irr::core::vector2df& range) { ObjectsPerSecRange = range; }
	const irr::core::vector2df& getLifeTimeRange() const { return LifeTimeRange; }
	void setLifeTimeRange(const irr::core::vector2df& range) { LifeTimeRange = range; }
	const irr::core::vector2df& getXDeltaRange() const { return XDeltaRange; }
	void setXDeltaRange(const irr::core::vector2df& range) { XDeltaRange = range; }
	const irr::core::vector2df& getYDeltaRange() const { return YDeltaRange; }
	void setYDeltaRange(const irr::core::vector2df& range) { YDeltaRange = range; }
	const irr::core::vector2df& getRotationDeltaRange() const { return RotationDeltaRange; }
	void setRotationDeltaRange(const irr::core::vector2df& range) { RotationDeltaRange = range; }
	// Values given to every object; the spawner holds a reference (null: none).
	CPropertyContainer* getObjectsProperties() const { return ObjectsProperties.get(); }
	void setObjectsProperties(CPropertyContainer* properties);

	// Makes n copies of one template picked at random.
	void spawn(int32_t count);

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	// A loaded block draws the start delay anew.
	void onPropertiesLoaded() override { drawStartDelay(); }
	bool onSceneAttached(CEventSceneAttached* event) override;
	bool onTemplateCollectionChanged(CEventTemplateCollectionChanged* event) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	CTimerManager* getSceneTimerManager() const;
	void drawStartDelay();
	void warnOnce(bool& warned, const std::string& text);

	std::vector<NameId> TemplateNames;
	std::vector<CSmartPointer<BaseNode>> Templates;
	float TimeGathered = 0.f;
	bool Enabled = true;
	bool SpawnedObjectGhost = true;
	irr::core::vector2df StartDelayRange{0.f, 0.f};
	irr::core::vector2df ObjectsPerSecRange{1.f, 1.f};
	irr::core::vector2df LifeTimeRange{1000.f, 1000.f};
	irr::core::vector2df XDeltaRange{0.f, 0.f};
	irr::core::vector2df YDeltaRange{0.f, 0.f};
	irr::core::vector2df RotationDeltaRange{0.f, 0.f};
	CSmartPointer<CPropertyContainer> ObjectsProperties;
	bool WarnedIdleRate = false;
	bool WarnedNoTemplate = false;
	bool WarnedCap = false;
	// templates whose class has no "LifeTime" row, named in the log already
	std::set<NameId> WarnedWithoutLifeTime;
};

} // namespace korvix
