#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/TextNode.h"
#include "game/app/GBaseSceneNode.h"

#include <string>

namespace quellbay {

// A statistics overlay for a scene file's root: the frame rate, the last
// update step and the primitives drawn, refreshed on every update.
class GDebugStatsScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GDebugStatsScene, EGT_DEBUG_STATS_SCENE, GBaseSceneNode)
public:
	static constexpr const char* FontPath = "scenes/fonts/arial_14_crisp.kfnt";

	explicit GDebugStatsScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GDebugStatsScene() override;

	// The three lines for the figures (the driver counts two primitives a quad).
	static std::wstring makeStatsText(int framesPerSecond, int stepMs, uint32_t primitivesDrawn);

	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onTick(uint32_t milliseconds) override;

	korvix::TextNode* getStatsText() const { return StatsText.get(); }

private:
	korvix::CSmartPointer<korvix::TextNode> StatsText;
};

} // namespace quellbay
