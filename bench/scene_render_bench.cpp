// One render pass of the scene manager over a scene of 10,000 drawing nodes
// (in groups of 100 at mixed depths), unsorted (tree order) and sorted by
// depth, on the null driver: collection, the optional heap sort, one quad per
// node into the batch and its flushes. Side by side: the same quads from a
// flat array, and a pass that heap-sorts the entries themselves. The moving
// runs change a group's depth every pass, so that the order is sorted anew.
// Counter: passes per second.
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <vector>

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

enum class EPass { Manager, EntryHeapSort, Flat };

float groupDepth(int group) { return static_cast<float>((group * 37) % 11); }

void renderPass(benchmark::State& state, bool sorted, EPass pass = EPass::Manager, bool moving = false)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	auto manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	manager->setSortRenderables(sorted);
	auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
	std::vector<BaseNode*> groups;
	for (int g = 0; g < NodeCount / GroupSize; ++g) {
		auto* group = scene->addNewChild<BaseNode>();
		group->setPosition({static_cast<float>(g * 10 % 800), static_cast<float>(g * 7 % 600), groupDepth(g)});
		groups.push_back(group);
		for (int i = 0; i < GroupSize; ++i) {
			auto* node = group->addNewChild<CQuadNode>();
			node->setPosition({static_cast<float>(i % 10) * 9.f, static_cast<float>(i / 10) * 9.f,
				static_cast<float>((i * 13) % 7) * 0.1f});
		}
	}
	manager->showScene(scene.get());
	manager->render(device.get());

	// what the quad nodes hand the batch, ready in an array
	std::vector<video::SQuad> flat;
	RenderList entries;
	scene->collectRenderables(entries);
	for (uint32_t i = 0; i < entries.size(); ++i) {
		const irr::core::matrix4& m = entries[i].Node->getAbsoluteTransform();
		video::SQuad quad;
		quad.Material = &CQuadNode::Material();
		const float corners[4][2] = {{0.f, 0.f}, {8.f, 0.f}, {8.f, 8.f}, {0.f, 8.f}};
		for (int c = 0; c < 4; ++c)
			quad.Vertices[c] = video::SQuadVertex(m[12] + corners[c][0], m[13] + corners[c][1], m[14], 0, 0, -1,
				entries[i].Node->getAbsoluteTint(), corners[c][0] / 8.f, corners[c][1] / 8.f);
		flat.push_back(quad);
	}
	entries.set_used(0);

	video::CQuadBatch* batch = device->getQuadBatch();
	int frame = 0;
	for (auto _ : state) {
		if (moving) {
			BaseNode* group = groups[static_cast<size_t>(frame++) % groups.size()];
			const irr::core::vector3df position = group->getPosition();
			group->setPosition({position.X, position.Y, position.Z == 0.f ? 3.f : 0.f});
		}
		switch (pass) {
		case EPass::Manager:
			manager->render(device.get());
			break;
		case EPass::EntryHeapSort:
			// the pass as the manager drew it, sorting the entries themselves
			scene->collectRenderables(entries);
			if (sorted)
				entries.sort();
			batch->flush();
			batch->begin();
			for (uint32_t i = 0; i < entries.size(); ++i)
				entries[i].Node->render(device.get(), nullptr);
			batch->end();
			entries.set_used(0);
			break;
		case EPass::Flat:
			batch->begin();
			for (const video::SQuad& quad : flat)
				batch->addQuad(quad);
			batch->end();
			break;
		}
	}
	state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["nodes"] = NodeCount;
}

void BM_FlatQuads(benchmark::State& state) { renderPass(state, false, EPass::Flat); }
void BM_RenderPassUnsorted(benchmark::State& state) { renderPass(state, false); }
void BM_RenderPassSorted(benchmark::State& state) { renderPass(state, true); }
void BM_RenderPassSortedMoving(benchmark::State& state) { renderPass(state, true, EPass::Manager, true); }
void BM_EntryHeapSortPass(benchmark::State& state) { renderPass(state, true, EPass::EntryHeapSort); }
void BM_EntryHeapSortPassMoving(benchmark::State& state) { renderPass(state, true, EPass::EntryHeapSort, true); }

} // namespace

BENCHMARK(BM_FlatQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassUnsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassSorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryHeapSortPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassSortedMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryHeapSortPassMoving)->Unit(benchmark::kMicrosecond);
