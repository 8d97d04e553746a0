#pragma once

#include "game/frontend/GMainMenuFigureNode.h"

namespace quellbay {

// A cloud over the menu's town on a "Clouds" way: faster the higher it
// starts, never changing size or picture. The process's first twelve clouds
// begin part-way along their way.
class GMainMenuCloudNode : public GMainMenuFigureNode
{
	KORVIX_NODE_TYPE(GMainMenuCloudNode, EGT_MAIN_MENU_CLOUD_NODE, GMainMenuFigureNode)
public:
	static constexpr int StartedAheadLimit = 12;

	explicit GMainMenuCloudNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// A cloud shows no heading.
	void setDirection(const irr::core::vector2df&) override {}

protected:
	int getMenuDistance() const override { return 5; }
	GLevelPath* chooseRoute(GLevelPaths& paths) const override;
	void startOnRoute(const std::vector<irr::core::vector2df>& points) override;
	bool keepsBody() const override { return false; }
};

} // namespace quellbay
