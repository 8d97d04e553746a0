#pragma once

#include "engine/scene/PropertyTable.h"
#include "game/frontend/GMainMenuFigureNode.h"

namespace quellbay {

// A bicycle going round the "Bike" loop of the menu's town for ever: its
// picture (24 headings) turns 10 degrees a tick towards the way it goes, it
// slows on steep stretches and shrinks towards the back.
class GMainMenuBikeNode : public GMainMenuFigureNode
{
	KORVIX_NODE_TYPE(GMainMenuBikeNode, EGT_MAIN_MENU_BIKE_NODE, GMainMenuFigureNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
public:
	explicit GMainMenuBikeNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void setDirection(const irr::core::vector2df& heading) override;
	float getSpeedFactor() const { return SpeedFactor; }
	const irr::core::vector2df& getTargetHeading() const { return TargetHeading; }
	const irr::core::vector2df& getShownHeading() const { return ShownHeading; }

protected:
	int getMenuDistance() const override { return 4; }
	GLevelPath* chooseRoute(GLevelPaths& paths) const override;
	void startOnRoute(const std::vector<irr::core::vector2df>& points) override;
	void tickUpdate() override;

private:
	void showHeading(const irr::core::vector2df& heading);

	float SpeedFactor = 1.f;
	irr::core::vector2df TargetHeading{0.f, 0.f};
	irr::core::vector2df ShownHeading{0.f, 0.f};
};

} // namespace quellbay
