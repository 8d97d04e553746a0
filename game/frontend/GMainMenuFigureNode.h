#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/PropertyFileTable.h"
#include "game/actors/GPathMovableNode.h"

#include <vector2d.h>
#include <vector>

namespace quellbay {

class GLevelPath;
class GLevelPaths;

// What the figures of the main menu's town share: on their first draw inside
// the menu (a fixed number of parents up) they take a route of the menu's
// paths, draw their speed from "InitialVelocityRange" and join the scene's
// timer manager with their own 30 ms timer (a base, so the node has one
// count). Each tick moves them on; at the end of the route "Body" stops and
// the figure leaves its parent. A figure without route leaves at its first tick.
class GMainMenuFigureNode : public GPathMovableNode, public korvix::ITimerListener
{
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;

	~GMainMenuFigureNode() override;

	const irr::core::vector2df& getInitialVelocityRange() const { return InitialVelocityRange; }
	void setInitialVelocityRange(const irr::core::vector2df& range) { InitialVelocityRange = range; }
	const irr::core::vector2df& getDefaultVelocityRange() const { return DefaultVelocityRange; }
	float getBaseVelocity() const { return BaseVelocity; }
	korvix::BaseNode* getBody() const { return Body.get(); }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

	// How many of the process's first cars, clouds and walkers began part-way.
	static int getCarsStartedAhead();
	static int getCloudsStartedAhead();
	static int getPedestriansStartedAhead();
	// Test hook: the counters as at program start, so a test sees the first
	// figures of a process. The game never calls it.
	static void resetStartedAheadCounters();

protected:
	GMainMenuFigureNode(const korvix::ContentId& id, korvix::BaseNode* parent, korvix::INodeOwner* owner,
		const irr::core::vector2df& defaultVelocityRange);

	// The main menu is this many parents up.
	virtual int getMenuDistance() const = 0;
	virtual GLevelPath* chooseRoute(GLevelPaths& paths) const = 0;
	// A way for both directions may be taken backwards.
	virtual bool takesWaysBackwards() const { return false; }
	// Starts on the points with the base velocity drawn.
	virtual void startOnRoute(const std::vector<irr::core::vector2df>& points) = 0;
	// Each tick while under way.
	virtual void tickUpdate() {}
	virtual bool keepsBody() const { return true; }
	// The car draws its children after its start, the others before.
	virtual bool drawsChildrenFirst() const { return true; }

	void setBaseVelocity(float velocity) { BaseVelocity = velocity; }
	// Enters the state on the children unless it is the one they last entered:
	// entering it again would restart its animation on every tick.
	void showBodyState(korvix::NameId state);
	float getY() const { return getPosition().Y; }
	// A count of figures started ahead; below the limit it is counted and true.
	static bool countStartedAhead(int& counter, int limit);
	static int CarsStartedAhead;
	static int CloudsStartedAhead;
	static int PedestriansStartedAhead;

private:
	void startFromMenu();

	irr::core::vector2df InitialVelocityRange;
	irr::core::vector2df DefaultVelocityRange;
	float BaseVelocity = 0.f;
	korvix::NameId ShownBodyState;
	korvix::CSmartPointer<korvix::BaseNode> Body;
};

} // namespace quellbay
