// N textured sprites a frame from a few atlas textures, drawn through the quad
// batch against one draw2DImage call per sprite: on the null driver (the CPU
// cost alone) and on OpenGL when a display is there. Counters: frames per
// second, draw calls per frame, and for the per-sprite runs the batch's
// speed-up over them.
#include "engine/video/CVideoDevice.h"
#include "engine/video/MaterialTypes.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <map>
#include <memory>
#include <vector>

using namespace korvix;

namespace {

constexpr int AtlasCount = 4;
constexpr int AtlasSize = 256;
constexpr int SpriteSize = 32;
// sprites come in runs from one atlas, as a sorted scene hands them over
constexpr int RunLength = 50;

// Counts the batch's draw calls on their way to the device.
class CCountingBackend : public video::IQuadBatchBackend
{
public:
	explicit CCountingBackend(video::CVideoDevice* device) : Device(device) {}
	void begin2D() override { Device->begin2D(); }
	void setMaterial(const irr::video::SMaterial& material) override { Device->setMaterial(material); }
	void drawIndexed(const video::SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
		uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type) override
	{
		++Draws;
		Device->drawIndexed(vertices, vertexCount, indices, primitiveCount, type);
	}
	uint32_t getMaximalPrimitiveCount() const override { return Device->getMaximalPrimitiveCount(); }
	void setWorldTransform(const irr::core::matrix4& transform) override { Device->setWorldTransform(transform); }

	video::CVideoDevice* Device;
	int64_t Draws = 0;
};

struct SSprite
{
	int Atlas;
	irr::core::position2d<irr::s32> Position;
	irr::core::rect<irr::s32> Source;
};

class CScene
{
public:
	CScene(irr::video::E_DRIVER_TYPE type, int sprites)
	{
		if (type != irr::video::EDT_NULL && !std::getenv("DISPLAY"))
			return;
		irr::SIrrlichtCreationParameters parameters;
		parameters.DriverType = type;
		parameters.WindowSize = irr::core::dimension2d<irr::u32>(1024, 768);
		parameters.Bits = 32;
		parameters.Vsync = false;
		auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDeviceEx(parameters));
		if (!irrlicht)
			return;
		irrlicht->getLogger()->setLogLevel(irr::ELL_NONE);
		Device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
		Backend = std::make_unique<CCountingBackend>(Device.get());
		Batch = CSmartPointer<video::CQuadBatch>::adopt(new video::CQuadBatch(Backend.get()));

		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		for (int i = 0; i < AtlasCount; ++i) {
			auto image = CSmartPointer<irr::video::IImage>::adopt(driver->createImage(
				irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(AtlasSize, AtlasSize)));
			image->fill(irr::video::SColor(200, 60 * i, 255 - 60 * i, 128));
			Textures.push_back(Device->createTexture(image.get(), "atlas"));
			irr::video::SMaterial material;
			material.MaterialType = video::EMT_TRANS_ALPHACH_VERTEXALPHA;
			material.setTexture(0, Textures.back());
			material.Lighting = false;
			material.ZWriteEnable = false;
			material.ZBuffer = irr::video::ECFN_NEVER;
			Materials.push_back(material);
		}
		std::mt19937 random(7);
		auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
		const int cells = AtlasSize / SpriteSize;
		for (int i = 0; i < sprites; ++i) {
			SSprite sprite;
			sprite.Atlas = (i / RunLength) % AtlasCount;
			sprite.Position.X = pick(0, 1024 - SpriteSize);
			sprite.Position.Y = pick(0, 768 - SpriteSize);
			const int cell = pick(0, cells * cells - 1);
			const int left = (cell % cells) * SpriteSize, top = (cell / cells) * SpriteSize;
			sprite.Source = irr::core::rect<irr::s32>(left, top, left + SpriteSize, top + SpriteSize);
			Sprites.push_back(sprite);

			// what a sprite node keeps ready
			video::SQuad quad;
			quad.Material = nullptr;
			const float x = static_cast<float>(sprite.Position.X), y = static_cast<float>(sprite.Position.Y);
			const float u0 = left / float(AtlasSize), v0 = top / float(AtlasSize);
			const float u1 = (left + SpriteSize) / float(AtlasSize), v1 = (top + SpriteSize) / float(AtlasSize);
			const float corners[4][4] = {{x, y, u0, v0}, {x + SpriteSize, y, u1, v0},
				{x + SpriteSize, y + SpriteSize, u1, v1}, {x, y + SpriteSize, u0, v1}};
			for (int c = 0; c < 4; ++c)
				quad.Vertices[c] = video::SQuadVertex(corners[c][0], corners[c][1], 0, 0, 0, -1,
					irr::video::SColor(255, 255, 255, 255), corners[c][2], corners[c][3]);
			Quads.push_back(quad);
		}
		for (size_t i = 0; i < Quads.size(); ++i)
			Quads[i].Material = &Materials[Sprites[i].Atlas];
	}

	~CScene()
	{
		for (irr::video::ITexture* texture : Textures)
			Device->releaseTexture(texture);
	}

	bool ready() const { return Device != nullptr; }

	int64_t drawBatched()
	{
		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		Backend->Draws = 0;
		driver->beginScene(true, false, irr::video::SColor(255, 0, 0, 0));
		Batch->begin();
		for (const video::SQuad& quad : Quads)
			Batch->addQuad(quad);
		Batch->end();
		driver->endScene();
		return Backend->Draws;
	}

	int64_t drawOneByOne()
	{
		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		driver->beginScene(true, false, irr::video::SColor(255, 0, 0, 0));
		for (const SSprite& sprite : Sprites)
			driver->draw2DImage(Textures[sprite.Atlas], sprite.Position, sprite.Source, nullptr,
				irr::video::SColor(255, 255, 255, 255), true);
		driver->endScene();
		return static_cast<int64_t>(Sprites.size());
	}

private:
	CSmartPointer<video::CVideoDevice> Device;
	std::unique_ptr<CCountingBackend> Backend;
	CSmartPointer<video::CQuadBatch> Batch;
	std::vector<irr::video::ITexture*> Textures;
	std::vector<irr::video::SMaterial> Materials;
	std::vector<SSprite> Sprites;
	std::vector<video::SQuad> Quads;
};

// frames per second of the batched run, by driver and sprite count
std::map<std::pair<int, int64_t>, double>& batchedRates()
{
	static std::map<std::pair<int, int64_t>, double> rates;
	return rates;
}

void run(benchmark::State& state, irr::video::E_DRIVER_TYPE type, bool batched)
{
	// one scene per driver and count for the whole program: the benchmark calls
	// this function several times, and X servers limit the connections a
	// process may open. Left to the process's end on purpose.
	static std::map<std::pair<int, int64_t>, CScene*> scenes;
	CScene*& cached = scenes[std::make_pair(static_cast<int>(type), state.range(0))];
	if (!cached)
		cached = new CScene(type, static_cast<int>(state.range(0)));
	CScene& scene = *cached;
	if (!scene.ready()) {
		state.SkipWithError("no device of this driver (OpenGL needs a display)");
		return;
	}
	int64_t draws = 0;
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
		draws = batched ? scene.drawBatched() : scene.drawOneByOne();
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	const double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
	state.counters["fps"] = fps;
	state.counters["draws_per_frame"] = static_cast<double>(draws);
	state.SetItemsProcessed(state.iterations() * state.range(0));
	// the batched run of the same driver and count ran just before this one
	const auto key = std::make_pair(static_cast<int>(type), state.range(0));
	if (batched)
		batchedRates()[key] = fps;
	else if (batchedRates().count(key) && fps > 0)
		state.counters["batch_speedup"] = batchedRates()[key] / fps;
}

void BM_NullBatch(benchmark::State& state) { run(state, irr::video::EDT_NULL, true); }
void BM_NullDraw2DImage(benchmark::State& state) { run(state, irr::video::EDT_NULL, false); }
void BM_OpenGLBatch(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, true); }
void BM_OpenGLDraw2DImage(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, false); }

} // namespace

// each batched run before the per-sprite run it is compared with
BENCHMARK(BM_NullBatch)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullDraw2DImage)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullBatch)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NullDraw2DImage)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGLBatch)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGLDraw2DImage)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGLBatch)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGLDraw2DImage)->Arg(10000)->Unit(benchmark::kMicrosecond);
