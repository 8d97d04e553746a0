#pragma once

#include "engine/scene/PropertyTable.h"
#include "game/frontend/GMainMenuFigureNode.h"

namespace quellbay {

// A walker of the menu's town, either way along a way for both: "Up" or
// "Down", growing and quickening towards the front, unseen above y = 668.
// The process's first 24 walkers begin part-way along their way.
class GMainMenuPedestrianNode : public GMainMenuFigureNode
{
	KORVIX_NODE_TYPE(GMainMenuPedestrianNode, EGT_MAIN_MENU_PEDESTRIAN_NODE, GMainMenuFigureNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
public:
	static constexpr int StartedAheadLimit = 24;

	explicit GMainMenuPedestrianNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void setDirection(const irr::core::vector2df& heading) override;
	bool isWalkingDown() const { return WalkingDown; }

protected:
	int getMenuDistance() const override { return 5; }
	GLevelPath* chooseRoute(GLevelPaths& paths) const override;
	bool takesWaysBackwards() const override { return true; }
	void startOnRoute(const std::vector<irr::core::vector2df>& points) override;
	void tickUpdate() override;

private:
	bool WalkingDown = false;
};

} // namespace quellbay
