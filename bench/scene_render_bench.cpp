// One render pass of the scene manager over a scene of 10,000 drawing nodes
// (in groups of 100 at mixed depths), unsorted (tree order) and sorted by
// depth, on the null driver: collection, the optional heap sort, one quad per
// node into the batch and its flushes. Counter: passes per second.
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

using namespace korvix;

namespace {

constexpr int NodeCount = 10000;
constexpr int GroupSize = 100;

// A node that draws one untextured quad, as a sprite would.
class CQuadNode : public BaseNode
{
public:
	using BaseNode::BaseNode;
	void collectRenderables(RenderList& list) override
	{
		if (prepareRender())
			addRenderEntry(list, 0);
	}
	void render(video::CVideoDevice* device, const irr::core::rectf*) override
	{
		const irr::core::matrix4& m = getAbsoluteTransform();
		const irr::core::vector2df corners[4] = {{m[12], m[13]}, {m[12] + 8.f, m[13]}, {m[12] + 8.f, m[13] + 8.f},
			{m[12], m[13] + 8.f}};
		static const irr::core::vector2df uv[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
		device->getQuadBatch()->addQuadFromCorners(&Material(), corners, uv, m[14], getAbsoluteTint());
	}
	static const irr::video::SMaterial& Material()
	{
		static irr::video::SMaterial material;
		return material;
	}
};

void renderPass(benchmark::State& state, bool sorted)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	auto manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	manager->setSortRenderables(sorted);
	auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
	for (int g = 0; g < NodeCount / GroupSize; ++g) {
		auto* group = scene->addNewChild<BaseNode>();
		group->setPosition({static_cast<float>(g * 10 % 800), static_cast<float>(g * 7 % 600),
			static_cast<float>((g * 37) % 11)});
		for (int i = 0; i < GroupSize; ++i) {
			auto* node = group->addNewChild<CQuadNode>();
			node->setPosition({static_cast<float>(i % 10) * 9.f, static_cast<float>(i / 10) * 9.f,
				static_cast<float>((i * 13) % 7) * 0.1f});
		}
	}
	manager->showScene(scene.get());
	for (auto _ : state)
		manager->render(device.get());
	state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["nodes"] = NodeCount;
}

void BM_RenderPassUnsorted(benchmark::State& state) { renderPass(state, false); }
void BM_RenderPassSorted(benchmark::State& state) { renderPass(state, true); }

} // namespace

BENCHMARK(BM_RenderPassUnsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassSorted)->Unit(benchmark::kMicrosecond);
