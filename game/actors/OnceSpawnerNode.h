#pragma once

#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector>

namespace quellbay {

// Rolls once, on its first render pass: with a chance of ShowLevelPercent
// (rolls 1 to 98) it makes, as an internal child, a copy of a random
// template of ObjTemplateIDs in a random state of ObjState. A spawned car
// stays where its route ends.
class OnceSpawnerNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(OnceSpawnerNode, EGT_ONCE_SPAWNER_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr int32_t DefaultShowLevelPercent = 50;

	explicit OnceSpawnerNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	bool isPending() const { return Pending; }
	int32_t getShowLevelPercent() const { return ShowLevelPercent; }
	void setShowLevelPercent(int32_t percent) { ShowLevelPercent = percent; }
	// ";"-separated names
	std::string getObjStates() const;
	void setObjStates(const std::string& names);
	std::string getObjTemplateIds() const;
	void setObjTemplateIds(const std::string& names);
	// The child made by the roll; null when nothing was made.
	korvix::BaseNode* getSpawnedObject() const;

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

private:
	void roll();

	bool Pending = true;
	int32_t ShowLevelPercent = DefaultShowLevelPercent;
	std::vector<korvix::NameId> ObjStates;
	std::vector<korvix::NameId> ObjTemplateIds;
	// a child of this node, compared only
	korvix::BaseNode* Spawned = nullptr;
};

} // namespace quellbay
