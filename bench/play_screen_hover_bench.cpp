// The pointer over the play screen on the null driver, a level of 200
// owned building places: moving from place to place (each change hides the
// bubble, shows it again over the new place and lights every place with the
// serve area's preview), beside pointing at a plain button; and the HUD
// refresh with a costs tooltip open, which shows the tooltip again.
#include "engine/core/CScopedEvent.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneEvents.h"
#include "game/field/GBuildingNode.h"
#include "tests/game/support/CPlayScreenBed.h"
#include "tests/support/CTemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace korvix;
using quellbay::GBuildingNode;
using quellbay::GGamePlayScene;

// The places fill ten rows of twenty. The first benchmark compares the loaded level with this
// number, so a level that lost places is not measured.
constexpr int PlaceCount = 200;

// A bed with the level of 200 places written for it, its play screen open.
struct SHoverBed
{
	// The level's files are written and their folder mounted before start() is called, because
	// start() loads the level from them. Screen stays null when the level does not open, and each
	// benchmark checks for that.
	SHoverBed()
	{
		std::string places;
		for (int i = 0; i < PlaceCount; ++i) {
			// A step of 48 leaves 4 pixels between places 44 wide. Place 25 is column 5, row 1, at
			// (260, 128); the last one, 199, is at (932, 512). The depth repeats y, so it grows
			// from row to row.
			const int x = 20 + (i % 20) * 48;
			const int y = 80 + (i / 20) * 48;
			places += "<SceneNode Type=\"GBuildingNode\"><Properties><string Name=\"Name\" Value=\"Place" + std::to_string(i) +
				"\"/><vector3d Name=\"Position\" Value=\"" + std::to_string(x) + ";" + std::to_string(y) + ";" +
				std::to_string(y) +
				"\"/><vector3d Name=\"Bounds\" Value=\"44;44;0\"/><bool Name=\"IsOwnedByThePlayer\" Value=\"true\"/>"
				"<string Name=\"TemplateName\" Value=\"Camping1\"/></Properties></SceneNode>";
		}
		Pack.writeFile("levels/hover/Level.kscn",
			"<?xml version=\"1.0\"?>\n<SceneNode Type=\"GGameLevelScene\"><Properties><vector3d Name=\"Bounds\" "
			"Value=\"1024;768;0\"/></Properties><SceneNode Type=\"ControlNode\"><Properties><string Name=\"Name\" "
			"Value=\"Buildings\"/><vector3d Name=\"Bounds\" Value=\"1024;768;0\"/></Properties>" +
				places +
				"</SceneNode><SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"CargosNode\"/>"
				"</Properties></SceneNode></SceneNode>\n");
		Pack.writeFile("levels/hover/LevelConfiguration.xml",
			"<?xml version=\"1.0\"?>\n<Level><Properties><stringw Name=\"Name\" Value=\"9\"/><float Name=\"InitMoney\" "
			"Value=\"50000\"/><int Name=\"InitWorkersCount\" Value=\"3\"/><bool Name=\"IsRatingOn\" Value=\"true\"/>"
			"</Properties><Objectives><Objective Type=\"Workers\" Value=\"40\"/></Objectives></Level>\n");
		Pack.writeFile("levels/hover/LevelPaths.xml", "<?xml version=\"1.0\"?>\n<LevelPaths/>\n");
		Bed.application()->getFileSystem()->addArchive(Pack.path());
		Screen = Bed.start("levels/hover/");
	}

	// The node entered is the second argument here and the node left is the first in unhover().
	// The null needs its cast to have the type of a node pointer. The event is a temporary that
	// lives until onEvent() has returned.
	bool hover(BaseNode* node) const
	{
		return Screen->onEvent(CScopedEvent<CEventControlHovered>(static_cast<BaseNode*>(nullptr), node).get());
	}
	bool unhover(BaseNode* node) const
	{
		return Screen->onEvent(CScopedEvent<CEventControlUnhovered>(node, static_cast<BaseNode*>(nullptr)).get());
	}

	// Declared before Bed, so the folder is still there while the bed that mounted it is taken
	// down.
	korvix::test::CTemporaryFolder Pack;
	quellbay::test::CPlayScreenBed Bed;
	// Lent by the bed and valid only as long as it is.
	GGamePlayScene* Screen = nullptr;
};

void BM_PointerFromPlaceToPlace(benchmark::State& state)
{
	SHoverBed bed;
	if (!bed.Screen || bed.Screen->getLevel()->getBuildings().size() != PlaceCount) {
		state.SkipWithError("the play screen did not open the level of 200 places");
		return;
	}
	const auto& places = bed.Screen->getLevel()->getBuildings();
	size_t next = 0;
	// An iteration enters and leaves one place, then moves on and wraps from 199 to 0, so the
	// pointer never returns to the place it has just left.
	for (auto _ : state) {
		GBuildingNode* place = places[next].get();
		bed.hover(place);
		bed.unhover(place);
		next = (next + 1) % places.size();
	}
	// Two events per iteration, so the rate counts single events and compares directly with the
	// button's.
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerFromPlaceToPlace)->Unit(benchmark::kMicrosecond);

void BM_PointerOverAPlainButton(benchmark::State& state)
{
	SHoverBed bed;
	if (!bed.Screen) {
		state.SkipWithError("the play screen did not open the level of 200 places");
		return;
	}
	// The button is not added to the screen; the events alone name it. The same level of 200
	// places is open, so the difference between the two benchmarks comes from the node pointed at.
	auto button = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId(bed.Bed.game()->getContentManager(), "")));
	button->setName(NameId("MenuButton"));
	for (auto _ : state) {
		bed.hover(button.get());
		bed.unhover(button.get());
	}
	state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerOverAPlainButton)->Unit(benchmark::kMicrosecond);

void BM_HudRefreshWithATooltipOpen(benchmark::State& state)
{
	SHoverBed bed;
	if (!bed.Screen) {
		state.SkipWithError("the play screen did not open the level of 200 places");
		return;
	}
	// Opened once, outside the timing, so that each refresh finds the tooltip open.
	bed.Screen->showMaterialsWorkersTooltip(irr::core::vector3df(300, 632, 0), L"%Hint_UpgradeBuildingTitle%", 40, 2);
	for (auto _ : state)
		benchmark::DoNotOptimize(bed.Screen->refreshHud());
}
BENCHMARK(BM_HudRefreshWithATooltipOpen)->Unit(benchmark::kMicrosecond);

} // namespace
