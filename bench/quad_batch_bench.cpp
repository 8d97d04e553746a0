// N textured sprites a frame from one atlas texture or from four (in runs of
// 50, as a sorted scene hands them over), drawn through the quad batch against
// one draw2DImage call per sprite (OpenGL only: the null driver's draw2DImage
// is an empty function) and against one indexed draw per sprite through the
// video device (a baseline that draws on every driver). Sprites use the sprite
// nodes' material at whole pixels, one texel per pixel; "shared" runs give
// every sprite of an atlas one material object, "own" runs give each sprite its
// own copy with its key and texel alignment, as sprite nodes have; "whole" runs
// are own copies without either (each material compared whole, bilinear
// filtering: the batch as it was). On the null driver (the CPU cost alone) and
// on OpenGL when a display is there.
// The time is the whole frame; "submit_us" is the part between beginScene and
// endScene. What each way draws is checked once before it is timed:
// "primitives" per frame as the driver counts them and, on OpenGL, the pixels
// "lit" and those "unlike_batch" (against the shared batched frame).
// "process_cpu_us" is the CPU time of all of the process's threads per frame,
// the software rasteriser's included: on a loaded machine it shows the cost of
// filling pixels better than the wall-clock time does. The per-sprite and
// whole runs name the speed-up of the own run over them.
#include "engine/nodes/NodeMaterials.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/TexelAlignment.h"
#include "tests/support/CCountingBatchBackend.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

using namespace korvix;

namespace {

constexpr int AtlasSize = 256;
constexpr int SpriteSize = 32;
constexpr int RunLength = 50;

enum EWay { BATCHED_SHARED, BATCHED_OWN, BATCHED_WHOLE, DRAW_2D_IMAGE, DRAW_EACH };

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

struct SSprite
{
	int Atlas;
	irr::core::position2d<irr::s32> Position;
	irr::core::rect<irr::s32> Source;
};

class CScene
{
public:
	CScene(irr::video::E_DRIVER_TYPE type, int sprites, int atlases)
	{
		if (type != irr::video::EDT_NULL && !std::getenv("DISPLAY"))
			return;
		irr::SIrrlichtCreationParameters parameters;
		parameters.DriverType = type;
		parameters.WindowSize = irr::core::dimension2d<irr::u32>(ScreenWidth, ScreenHeight);
		parameters.Bits = 32;
		parameters.Vsync = false;
		auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDeviceEx(parameters));
		if (!irrlicht)
			return;
		irrlicht->getLogger()->setLogLevel(irr::ELL_NONE);
		Device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
		Backend = std::make_unique<test::CCountingBatchBackend>(Device.get());
		Batch = CSmartPointer<video::CQuadBatch>::adopt(new video::CQuadBatch(Backend.get()));

		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		for (int i = 0; i < atlases; ++i) {
			auto image = CSmartPointer<irr::video::IImage>::adopt(driver->createImage(
				irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(AtlasSize, AtlasSize)));
			image->fill(irr::video::SColor(200, 60 * i, 255 - 60 * i, 128));
			Textures.push_back(Device->createTexture(image.get(), "atlas"));
			irr::video::SMaterial material = makeSpriteMaterial();
			material.setTexture(0, Textures.back());
			Materials.push_back(material);
		}
		std::mt19937 random(7);
		auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
		const int cells = AtlasSize / SpriteSize;
		for (int i = 0; i < sprites; ++i) {
			SSprite sprite;
			sprite.Atlas = (i / RunLength) % atlases;
			sprite.Position.X = pick(0, ScreenWidth - SpriteSize);
			sprite.Position.Y = pick(0, ScreenHeight - SpriteSize);
			const int cell = pick(0, cells * cells - 1);
			const int left = (cell % cells) * SpriteSize, top = (cell / cells) * SpriteSize;
			sprite.Source = irr::core::rect<irr::s32>(left, top, left + SpriteSize, top + SpriteSize);
			Sprites.push_back(sprite);

			// what a sprite node keeps ready
			video::SQuad quad;
			const float x = static_cast<float>(sprite.Position.X), y = static_cast<float>(sprite.Position.Y);
			const float u0 = left / float(AtlasSize), v0 = top / float(AtlasSize);
			const float u1 = (left + SpriteSize) / float(AtlasSize), v1 = (top + SpriteSize) / float(AtlasSize);
			const float corners[4][4] = {{x, y, u0, v0}, {x + SpriteSize, y, u1, v0},
				{x + SpriteSize, y + SpriteSize, u1, v1}, {x, y + SpriteSize, u0, v1}};
			for (int c = 0; c < 4; ++c)
				quad.Vertices[c] = video::SQuadVertex(corners[c][0], corners[c][1], 0, 0, 0, -1,
					irr::video::SColor(255, 255, 255, 255), corners[c][2], corners[c][3]);
			// the null driver's textures are 0 x 0: a sprite node counts the image's pixels then
			quad.TexelAligned = video::isTexelAligned(quad.Vertices, irr::core::dimension2d<irr::u32>(AtlasSize, AtlasSize));
			quad.MaterialKey = video::makeMaterialKey(Materials[sprite.Atlas]);
			Quads.push_back(quad);
			video::SQuad whole = quad;
			whole.TexelAligned = false;
			whole.MaterialKey = video::SMaterialKey();
			WholeQuads.push_back(whole);
			OwnMaterials.push_back(Materials[sprite.Atlas]);
		}
		for (int i = 0; i < 6; ++i)
			QuadIndices[i] = static_cast<uint16_t>(i < 3 ? i : (i == 3 ? 0 : i - 2));
	}

	~CScene()
	{
		for (irr::video::ITexture* texture : Textures)
			Device->releaseTexture(texture);
	}

	bool ready() const { return Device != nullptr; }
	bool isOpenGL() const { return Device->getVideoDriver()->getDriverType() == irr::video::EDT_OPENGL; }
	uint32_t getPrimitivesDrawn() const { return Device->getVideoDriver()->getPrimitiveCountDrawn(0); }

	// One frame; answers the draw calls and adds the submit time. With a
	// picture on OpenGL, the frame is read back before it is shown.
	int64_t draw(EWay way, double& submitSeconds, std::vector<uint32_t>* picture = nullptr)
	{
		irr::video::IVideoDriver* driver = Device->getVideoDriver();
		Backend->Draws = 0;
		driver->beginScene(true, false, irr::video::SColor(255, 0, 0, 0));
		const auto start = std::chrono::steady_clock::now();
		int64_t draws = static_cast<int64_t>(Sprites.size());
		switch (way) {
		case BATCHED_SHARED:
		case BATCHED_OWN:
		case BATCHED_WHOLE: {
			std::vector<video::SQuad>& quads = way == BATCHED_WHOLE ? WholeQuads : Quads;
			Batch->begin();
			for (size_t i = 0; i < quads.size(); ++i) {
				quads[i].Material = way == BATCHED_SHARED ? &Materials[Sprites[i].Atlas] : &OwnMaterials[i];
				Batch->addQuad(quads[i]);
			}
			Batch->end();
			draws = Backend->Draws;
			break;
		}
		case DRAW_2D_IMAGE:
			for (const SSprite& sprite : Sprites)
				driver->draw2DImage(Textures[sprite.Atlas], sprite.Position, sprite.Source, nullptr,
					irr::video::SColor(255, 255, 255, 255), true);
			break;
		case DRAW_EACH:
			Backend->begin2D();
			for (size_t i = 0; i < Quads.size(); ++i) {
				Backend->setMaterial(OwnMaterials[i]);
				Backend->drawIndexed(Quads[i].Vertices, 4, QuadIndices, 2, irr::scene::EPT_TRIANGLES);
			}
			break;
		}
		submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		if (picture && isOpenGL()) {
			picture->assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
			glReadBuffer(GL_BACK);
			glReadPixels(0, 0, ScreenWidth, ScreenHeight, GL_BGRA, GL_UNSIGNED_BYTE, picture->data());
		}
		driver->endScene();
		return draws;
	}

private:
	CSmartPointer<video::CVideoDevice> Device;
	std::unique_ptr<test::CCountingBatchBackend> Backend;
	CSmartPointer<video::CQuadBatch> Batch;
	std::vector<irr::video::ITexture*> Textures;
	std::vector<irr::video::SMaterial> Materials;
	std::vector<irr::video::SMaterial> OwnMaterials;
	std::vector<SSprite> Sprites;
	std::vector<video::SQuad> Quads;
	std::vector<video::SQuad> WholeQuads;
	uint16_t QuadIndices[6];
};

using SKey = std::tuple<int, int64_t, int64_t>;

struct SRates
{
	double Fps = 0;
	double SubmitUs = 0;
	double ProcessCpuUs = 0;
};

double processCpuSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// the batched run with own materials of each driver, count and atlases
std::map<SKey, SRates>& batchedRates()
{
	static std::map<SKey, SRates> rates;
	return rates;
}

void run(benchmark::State& state, irr::video::E_DRIVER_TYPE type, EWay way)
{
	// one scene per driver, count and atlases for the whole program: X servers
	// limit the connections a process may open. Left to the process's end.
	static std::map<SKey, CScene*> scenes;
	const SKey key(static_cast<int>(type), state.range(0), state.range(1));
	CScene*& cached = scenes[key];
	if (!cached)
		cached = new CScene(type, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
	CScene& scene = *cached;
	if (!scene.ready()) {
		state.SkipWithError("no device of this driver (OpenGL needs a display)");
		return;
	}
	// what the way draws, once, before it is timed
	double unused = 0;
	std::vector<uint32_t> batched, picture;
	scene.draw(BATCHED_SHARED, unused, &batched);
	scene.draw(way, unused, &picture);
	state.counters["primitives"] = static_cast<double>(scene.getPrimitivesDrawn());
	if (scene.isOpenGL()) {
		size_t lit = 0, unlike = 0;
		for (size_t i = 0; i < picture.size(); ++i) {
			lit += (picture[i] & 0xffffff) != 0;
			unlike += (picture[i] & 0xffffff) != (batched[i] & 0xffffff);
		}
		state.counters["lit"] = static_cast<double>(lit);
		state.counters["unlike_batch"] = static_cast<double>(unlike);
	}

	int64_t draws = 0;
	double submit = 0;
	const auto start = std::chrono::steady_clock::now();
	const double startCpu = processCpuSeconds();
	for (auto _ : state)
		draws = scene.draw(way, submit);
	const double cpu = processCpuSeconds() - startCpu;
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	SRates rates;
	rates.Fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
	rates.SubmitUs = state.iterations() ? submit * 1e6 / static_cast<double>(state.iterations()) : 0.0;
	state.counters["fps"] = rates.Fps;
	state.counters["submit_us"] = rates.SubmitUs;
	rates.ProcessCpuUs = state.iterations() ? cpu * 1e6 / static_cast<double>(state.iterations()) : 0.0;
	state.counters["process_cpu_us"] = rates.ProcessCpuUs;
	state.counters["draws_per_frame"] = static_cast<double>(draws);
	state.SetItemsProcessed(state.iterations() * state.range(0));
	if (way == BATCHED_OWN)
		batchedRates()[key] = rates;
	else if (way != BATCHED_SHARED && batchedRates().count(key) && rates.Fps > 0) {
		const SRates& batched = batchedRates()[key];
		state.counters["frame_speedup"] = batched.Fps / rates.Fps;
		if (batched.SubmitUs > 0)
			state.counters["submit_speedup"] = rates.SubmitUs / batched.SubmitUs;
		if (batched.ProcessCpuUs > 0)
			state.counters["process_cpu_speedup"] = rates.ProcessCpuUs / batched.ProcessCpuUs;
	}
}

void BM_NullBatchShared(benchmark::State& state) { run(state, irr::video::EDT_NULL, BATCHED_SHARED); }
void BM_NullBatchOwn(benchmark::State& state) { run(state, irr::video::EDT_NULL, BATCHED_OWN); }
void BM_NullBatchWhole(benchmark::State& state) { run(state, irr::video::EDT_NULL, BATCHED_WHOLE); }
void BM_NullDrawEach(benchmark::State& state) { run(state, irr::video::EDT_NULL, DRAW_EACH); }
void BM_OpenGLBatchShared(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, BATCHED_SHARED); }
void BM_OpenGLBatchOwn(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, BATCHED_OWN); }
void BM_OpenGLBatchWhole(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, BATCHED_WHOLE); }
void BM_OpenGLDraw2DImage(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, DRAW_2D_IMAGE); }
void BM_OpenGLDrawEach(benchmark::State& state) { run(state, irr::video::EDT_OPENGL, DRAW_EACH); }

// each driver's own batched run before the runs compared with it
const bool Registered = [] {
	using Function = void (*)(benchmark::State&);
	using Runs = std::vector<std::pair<const char*, Function>>;
	const std::vector<Runs> drivers = {
		{{"BM_NullBatchShared", BM_NullBatchShared}, {"BM_NullBatchOwn", BM_NullBatchOwn},
			{"BM_NullBatchWhole", BM_NullBatchWhole}, {"BM_NullDrawEach", BM_NullDrawEach}},
		{{"BM_OpenGLBatchShared", BM_OpenGLBatchShared}, {"BM_OpenGLBatchOwn", BM_OpenGLBatchOwn},
			{"BM_OpenGLBatchWhole", BM_OpenGLBatchWhole}, {"BM_OpenGLDraw2DImage", BM_OpenGLDraw2DImage},
			{"BM_OpenGLDrawEach", BM_OpenGLDrawEach}}};
	for (const Runs& runs : drivers)
		for (auto [sprites, atlases] : {std::pair<int, int>{1000, 4}, {10000, 1}, {10000, 4}})
			for (const auto& [name, function] : runs)
				benchmark::RegisterBenchmark(name, function)->Args({sprites, atlases})->Unit(benchmark::kMicrosecond);
	return true;
}();

} // namespace
