// One render pass of the scene manager over a scene of 10,000 drawing nodes
// (in groups of 100 at mixed depths), unsorted (tree order) and sorted by
// depth, on the null driver: collection, the optional heap sort, one quad per
// node into the batch and its flushes. Side by side: the same quads from a
// flat array, and a pass that heap-sorts the entries themselves. The moving
// runs change a group's depth every pass, so that the order is sorted anew.
// "Beside flat" runs a flat pass and a sorted pass in turn and names the
// ratio of their times ("pass_over_flat").
// The same passes over 10,000 sprite nodes of one atlas sheet, loaded
// through the application's content manager.
// Counter: passes per second.
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/SMaterialKey.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CTemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <chrono>
#include <vector>

using namespace korvix;

namespace {

constexpr int NodeCount = 10000;
constexpr int GroupSize = 100;

// A node that draws one untextured quad as a sprite does: its own material
// with a key, the quad kept in screen space and made again with the
// absolute transform and tint, handed over as it is, its entry kept for the
// parent to add.
class CQuadNode : public BaseNode
{
public:
	explicit CQuadNode(const ContentId& id) : BaseNode(id)
	{
		Quad.Material = &Material;
		Quad.MaterialKey = video::makeMaterialKey(Material);
	}
	void collectRenderables(RenderList& list) override
	{
		if (prepareRender())
			collectPlainEntry<CQuadNode>(list, true, 0);
	}
	void render(video::CVideoDevice* device, const irr::core::rectf*) override
	{
		device->getQuadBatch()->addQuad(Quad);
	}
	void updateAbsoluteTransform() override
	{
		BaseNode::updateAbsoluteTransform();
		const irr::core::matrix4& m = getAbsoluteTransform();
		for (int c = 0; c < 4; ++c)
			Quad.Vertices[c] = video::SQuadVertex(m[12] + Corners[c][0], m[13] + Corners[c][1], m[14], 0, 0, -1,
				getAbsoluteTint(), Corners[c][0] / 8.f, Corners[c][1] / 8.f);
	}
	void updateAbsoluteTint() override
	{
		BaseNode::updateAbsoluteTint();
		for (video::SQuadVertex& vertex : Quad.Vertices)
			vertex.Color = getAbsoluteTint();
	}
	static constexpr float Corners[4][2] = {{0.f, 0.f}, {8.f, 0.f}, {8.f, 8.f}, {0.f, 8.f}};

private:
	video::SQuad Quad;
	irr::video::SMaterial Material;
};

enum class EPass { Manager, EntryHeapSort, Flat, ManagerBesideFlat };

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
		static const irr::video::SMaterial material;
		quad.Material = &material;
		const auto& corners = CQuadNode::Corners;
		for (int c = 0; c < 4; ++c)
			quad.Vertices[c] = video::SQuadVertex(m[12] + corners[c][0], m[13] + corners[c][1], m[14], 0, 0, -1,
				entries[i].Node->getAbsoluteTint(), corners[c][0] / 8.f, corners[c][1] / 8.f);
		flat.push_back(quad);
	}
	entries.set_used(0);

	video::CQuadBatch* batch = device->getQuadBatch();
	const auto drawFlat = [&] {
		batch->begin();
		for (const video::SQuad& quad : flat)
			batch->addQuad(quad);
		batch->end();
	};
	using Clock = std::chrono::steady_clock;
	Clock::duration flatTime{}, passTime{};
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
			drawFlat();
			break;
		case EPass::ManagerBesideFlat: {
			// one of each in turn, so that a load on the machine falls on both alike
			const auto start = Clock::now();
			drawFlat();
			const auto between = Clock::now();
			manager->render(device.get());
			flatTime += between - start;
			passTime += Clock::now() - between;
			break;
		}
		}
	}
	if (pass == EPass::ManagerBesideFlat && state.iterations() > 0) {
		const double iterations = static_cast<double>(state.iterations());
		state.counters["flat_us"] = std::chrono::duration<double, std::micro>(flatTime).count() / iterations;
		state.counters["pass_us"] = std::chrono::duration<double, std::micro>(passTime).count() / iterations;
		state.counters["pass_over_flat"] = std::chrono::duration<double>(passTime) / std::chrono::duration<double>(flatTime);
	}
	state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["nodes"] = NodeCount;
}

void BM_FlatQuads(benchmark::State& state) { renderPass(state, false, EPass::Flat); }
void BM_RenderPassUnsorted(benchmark::State& state) { renderPass(state, false); }
void BM_RenderPassSorted(benchmark::State& state) { renderPass(state, true); }
void BM_RenderPassSortedMoving(benchmark::State& state) { renderPass(state, true, EPass::Manager, true); }
void BM_EntryHeapSortPass(benchmark::State& state) { renderPass(state, true, EPass::EntryHeapSort); }
void BM_SortedPassBesideFlat(benchmark::State& state) { renderPass(state, true, EPass::ManagerBesideFlat); }
void BM_EntryHeapSortPassMoving(benchmark::State& state) { renderPass(state, true, EPass::EntryHeapSort, true); }

// The sorted pass over sprite nodes: 16 pictures of one sheet, the nodes
// in the same groups and depths as the quad nodes.
void spritePass(benchmark::State& state, bool sorted)
{
	test::CTemporaryFolder folder;
	test::CFakeWindowSystem windows;
	SApplicationParameters parameters;
	parameters.DriverType = EDT_NULL_DRIVER;
	parameters.WindowSystem = &windows;
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	if (!application || !application->getVideoDevice()) {
		state.SkipWithError("no application");
		return;
	}
	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	std::vector<test::SAtlasRect> rects;
	for (int i = 0; i < 16; ++i)
		rects.push_back({"s" + std::to_string(i), (i % 4) * 32, (i / 4) * 32, (i % 4) * 32 + 8, (i / 4) * 32 + 8,
			irr::video::SColor(255, 40, 16 * i, 200)});
	test::writeSheetImage(folder / "sheet.png", 128, 128, rects);
	folder.writeFile("sheet.atxc", test::atlasCollectionXml({"sheet.png"}, rects));
	auto collection = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(
		content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, folder / "sheet.atxc", false)));
	std::vector<CSmartPointer<AtlasTexture>> pictures;
	for (const test::SAtlasRect& rect : rects)
		pictures.push_back(CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(rect.Name, false)));
	{
		auto manager = CSmartPointer<SceneManager>::adopt(application->createSceneManager());
		manager->setSortRenderables(sorted);
		auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content.get(), "")));
		for (int g = 0; g < NodeCount / GroupSize; ++g) {
			auto* group = scene->addNewChild<BaseNode>();
			group->setPosition({static_cast<float>(g * 10 % 800), static_cast<float>(g * 7 % 600), groupDepth(g)});
			for (int i = 0; i < GroupSize; ++i) {
				auto* sprite = group->addNewChild<SpriteNode>();
				sprite->setPosition({static_cast<float>(i % 10) * 9.f, static_cast<float>(i / 10) * 9.f,
					static_cast<float>((i * 13) % 7) * 0.1f});
				sprite->setAtlasTexture(pictures[static_cast<size_t>(i + g) % pictures.size()].get());
			}
		}
		manager->showScene(scene.get());
		video::CVideoDevice* device = application->getVideoDevice();
		manager->render(device);
		for (auto _ : state)
			manager->render(device);
		manager->showScene(nullptr);
	}
	pictures.clear();
	collection = nullptr;
	content->releaseAllContent();
	state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["nodes"] = NodeCount;
}

void BM_SpritePassUnsorted(benchmark::State& state) { spritePass(state, false); }
void BM_SpritePassSorted(benchmark::State& state) { spritePass(state, true); }

} // namespace

BENCHMARK(BM_FlatQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassUnsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassSorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryHeapSortPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedPassBesideFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPassSortedMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryHeapSortPassMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritePassUnsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritePassSorted)->Unit(benchmark::kMicrosecond);
