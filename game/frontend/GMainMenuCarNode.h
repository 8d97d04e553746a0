#pragma once

#include "engine/scene/PropertyTable.h"
#include "game/frontend/GMainMenuFigureNode.h"

namespace quellbay {

// A car of the menu's town on a "Path" way, either direction of a way for
// both: smaller and slower towards the horizon ("Up1".."Up6", "Down1"..
// "Down6" by size), sounding once in its life as it drives off or comes near.
// The process's first four cars begin part-way along their way.
class GMainMenuCarNode : public GMainMenuFigureNode
{
	KORVIX_NODE_TYPE(GMainMenuCarNode, EGT_MAIN_MENU_CAR_NODE, GMainMenuFigureNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
public:
	static constexpr int StartedAheadLimit = 4;

	explicit GMainMenuCarNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void setDirection(const irr::core::vector2df& heading) override;
	bool isDrivingDown() const { return DrivingDown; }
	bool isSoundPlayed() const { return SoundPlayed; }

protected:
	int getMenuDistance() const override { return 5; }
	GLevelPath* chooseRoute(GLevelPaths& paths) const override;
	bool takesWaysBackwards() const override { return true; }
	void startOnRoute(const std::vector<irr::core::vector2df>& points) override;
	void tickUpdate() override;
	bool drawsChildrenFirst() const override { return false; }

private:
	bool DrivingDown = false;
	bool SoundPlayed = false;
};

} // namespace quellbay
