// The main menu's town with 200 moving figures (50 each of bicycles, cars,
// walkers and clouds, copied from the content's templates) on the null
// driver: one 30 ms tick of every figure, and one render pass of the main
// scene manager over the menu and its figures. Figures whose way ended are
// replaced between runs, outside the timing, so that 200 move in each.
// Counter: figures per run.
#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CSmartPointer.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GMainMenuFigureNode.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/game/support/CGameBed.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

constexpr int FiguresPerKind = 50;

BaseNode* childAt(BaseNode* root, const std::vector<const char*>& names)
{
	BaseNode* node = root;
	for (const char* name : names)
		node = node ? node->findChild(NameId(name), 1) : nullptr;
	return node;
}

// The menu shown with a player, and the places its figures hang from.
class CTownBench
{
public:
	CTownBench()
	{
		// as after the start-up loading: its classes, sounds, templates and the menu's atlas
		Bed.init();
		registerStartupNodeClasses(CNodeFactory::getInstance());
		Bed.loadSoundPack();
		getProfileManager()->addProfile(L"Ann");
		getProfileManager()->setActiveProfile(0);
		CContentManager* content = Bed.game()->getContentManager();
		Templates = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, "scenes/TemplateCollection.kscn", true));
		Bed.game()->getMainSceneManager()->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(Templates.get()));
		Atlas = CSmartPointer<CContent>::adopt(content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, "atlases/MainMenu.xml", true));
		auto menuContent = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, "scenes/MainMenuScene.kscn", false));
		Menu = CSmartPointer<GMainMenuScene>(dynamic_cast<GMainMenuScene*>(menuContent.get()));
		if (!Menu)
			return;
		Bed.game()->getMainSceneManager()->showScene(Menu.get(), NameId("NavTo"));
		Bed.advance(600);
		auto* templates = dynamic_cast<BaseNode*>(Templates.get());
		BaseNode* bikeModel = childAt(Menu.get(), {"BgScene", "Traffic", "Bikes", "Bike1"});
		Kinds = {{childAt(Menu.get(), {"BgScene", "Traffic", "Bikes"}), bikeModel, {}},
			{childAt(Menu.get(), {"BgScene", "Traffic", "Street", "CarSpawner"}), childAt(templates, {"MenuCar"}), {}},
			{childAt(Menu.get(), {"BgScene", "Traffic", "Street", "WalkerSpawner"}), childAt(templates, {"MenuWalker"}), {}},
			{childAt(Menu.get(), {"BgScene", "Traffic", "Street", "CloudSpawner"}), childAt(templates, {"MenuCloud"}), {}}};
		// the spawners' own figures would change the count
		for (const SKind& kind : Kinds) {
			if (auto* spawner = nodeCast<ControlNode>(kind.Parent))
				spawner->setEnabled(false);
		}
		refill();
	}

	bool ready() const
	{
		for (const SKind& kind : Kinds) {
			if (!kind.Parent || !kind.Model)
				return false;
		}
		return Menu != nullptr;
	}

	// Back to 50 moving figures of each kind, started by a pass.
	void refill()
	{
		for (SKind& kind : Kinds) {
			kind.Figures.erase(std::remove_if(kind.Figures.begin(), kind.Figures.end(),
								   [](const CSmartPointer<GMainMenuFigureNode>& figure) { return !figure->getParent(); }),
				kind.Figures.end());
			while (static_cast<int>(kind.Figures.size()) < FiguresPerKind) {
				// lent: the parent holds it
				BaseNode* copy = kind.Model->clone(kind.Parent, nullptr);
				kind.Figures.emplace_back(dynamic_cast<GMainMenuFigureNode*>(copy));
			}
		}
		render();
	}

	bool anyEnded() const
	{
		for (const SKind& kind : Kinds) {
			for (const auto& figure : kind.Figures) {
				if (!figure->isMoving())
					return true;
			}
		}
		return false;
	}

	void tick()
	{
		for (SKind& kind : Kinds) {
			for (const auto& figure : kind.Figures)
				figure->onTick(GMainMenuFigureNode::TickIntervalMs);
		}
	}

	void render() { Bed.game()->getMainSceneManager()->render(Bed.application()->getVideoDevice()); }

private:
	struct SKind
	{
		BaseNode* Parent = nullptr;
		BaseNode* Model = nullptr;
		std::vector<CSmartPointer<GMainMenuFigureNode>> Figures;
	};

	quellbay::test::CGameBed Bed;
	CSmartPointer<CContent> Templates;
	CSmartPointer<CContent> Atlas;
	CSmartPointer<GMainMenuScene> Menu;
	std::vector<SKind> Kinds;
};

void BM_TownTick(benchmark::State& state)
{
	CTownBench town;
	if (!town.ready()) {
		state.SkipWithError("the main menu or its templates did not load");
		return;
	}
	for (auto _ : state) {
		town.tick();
		state.PauseTiming();
		if (town.anyEnded())
			town.refill();
		state.ResumeTiming();
	}
	state.counters["figures"] = 4 * FiguresPerKind;
}
BENCHMARK(BM_TownTick);

void BM_TownRenderPass(benchmark::State& state)
{
	CTownBench town;
	if (!town.ready()) {
		state.SkipWithError("the main menu or its templates did not load");
		return;
	}
	for (auto _ : state)
		town.render();
	state.counters["figures"] = 4 * FiguresPerKind;
}
BENCHMARK(BM_TownRenderPass);

} // namespace
