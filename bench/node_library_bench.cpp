// A 1024 x 768 screen of the node library: 200 texts in two fonts, 3,000
// sprites from three sheets and 40 nine-grids, drawn by one sorted render
// pass of the scene manager, on the null driver and through OpenGL (under an
// X server; skipped without one). Counters: passes per second, draw calls and
// quads per pass. Then setText on every text of the screen.
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/NineGridSpriteNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CCountingBatchBackend.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/FontFixtures.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <irrlicht.h>

using namespace korvix;

namespace {

// The window size also bounds where the sprites are placed, so a changed size changes the screen
// that is measured.
constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int TextCount = 200;
constexpr int SpriteCount = 3000;
constexpr int NineGridCount = 40;
// The sheet number also goes into the red of the pictures, 60 * sheet + 40, which gives 40, 100
// and 160 for three sheets; a fifth sheet would pass 255.
constexpr int SheetCount = 3;

// The screen: content written to a temporary folder and loaded through the
// application's processors.
class CScreen
{
public:
	// Without an application or video device the constructor returns before Scene is set, and
	// isReady() reports that. The counting backend goes in before any content is loaded, and the
	// scene is shown only once build() has filled it.
	explicit CScreen(bool openGL)
	{
		SApplicationParameters parameters;
		parameters.Width = Width;
		parameters.Height = Height;
		parameters.Bits = 32;
		if (openGL) {
			// The parameters carry only a raw pointer, so the member keeps the window system. It
			// is declared before Application and therefore destroyed after it.
			Windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
			parameters.DriverType = EDT_OPENGL_DRIVER;
		} else {
			Windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CFakeWindowSystem());
			parameters.DriverType = EDT_NULL_DRIVER;
		}
		parameters.WindowSystem = Windows.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		if (!Application || !Application->getVideoDevice())
			return;
		Counter = std::make_unique<test::CCountingBatchBackend>(Application->getVideoDevice());
		// The device gets a raw pointer to the counter, which the destructor has to take back
		// before Counter is destroyed.
		Application->getVideoDevice()->setBatchBackend(Counter.get());
		Content = CSmartPointer<CContentManager>::adopt(Application->createContentManager());
		Scenes = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
		Scenes->setSortRenderables(true);
		Scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(Content.get(), "")));
		build();
		Scenes->showScene(Scene.get());
	}
	// Lets go from the users down to what they use: the scene is taken off the manager, the nodes
	// go before the collections and fonts they were given, and the content manager is emptied
	// while the device still exists. Counter would be destroyed before Application, so the
	// device's backend is cleared here first. After a failed start there is nothing to undo.
	~CScreen()
	{
		if (!Application || !Application->getVideoDevice())
			return;
		Scenes->showScene(nullptr);
		Texts.clear();
		Scene = nullptr;
		Scenes = nullptr;
		Collections.clear();
		Fonts.clear();
		Content->releaseAllContent();
		Application->getVideoDevice()->setBatchBackend(nullptr);
	}
	// Scene is created only after the device check, so a non-null Scene means that the constructor
	// ran to its end.
	bool isReady() const { return Scene != nullptr; }
	// With present the pass is framed by beginScene and endScene, and their cost is then part of
	// the time. The null driver runs leave them out and measure the render pass alone.
	void draw(bool present)
	{
		irr::video::IVideoDriver* driver = Application->getVideoDriver();
		if (present)
			driver->beginScene(true, false, irr::video::SColor(255, 0, 0, 0));
		Scenes->render(Application->getVideoDevice());
		if (present)
			driver->endScene();
	}

	CSmartPointer<platform::IWindowSystem> Windows;
	CSmartPointer<CApplication> Application;
	std::unique_ptr<test::CCountingBatchBackend> Counter;
	CSmartPointer<CContentManager> Content;
	CSmartPointer<SceneManager> Scenes;
	CSmartPointer<SceneNode> Scene;
	std::vector<CSmartPointer<AtlasTextureCollection>> Collections;
	std::vector<CSmartPointer<BaseFont>> Fonts;
	// Plain pointers to nodes that Scene holds; they must be cleared before the scene is released.
	std::vector<TextNode*> Texts;

private:
	// Everything is placed by arithmetic on the index, without random numbers, so each run draws
	// the same screen. Scene and Content must exist before the call.
	void build()
	{
		// Ends up with 48 pictures in sheet order: picture 20 is the fifth of sheet 1. These
		// references last only until the method returns.
		std::vector<CSmartPointer<AtlasTexture>> pictures;
		for (int sheet = 0; sheet < SheetCount; ++sheet) {
			std::vector<test::SAtlasRect> rects;
			// Sixteen 32 pixel squares fill the 128 x 128 sheet in rows of four. Square 6 is
			// column 2, row 1, and so spans (64, 32) to (96, 64).
			for (int i = 0; i < 16; ++i)
				rects.push_back({"s" + std::to_string(sheet) + "_" + std::to_string(i), (i % 4) * 32, (i / 4) * 32,
					(i % 4) * 32 + 32, (i / 4) * 32 + 32,
					irr::video::SColor(255, 60 * sheet + 40, 16 * i, 200)});
			const std::string image = "sheet" + std::to_string(sheet) + ".png";
			test::writeSheetImage(Folder / image, 128, 128, rects);
			const std::string file = "sheet" + std::to_string(sheet) + ".atxc";
			Folder.writeFile(file, test::atlasCollectionXml({image}, rects));
			CContent* content = Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, Folder / file, false);
			Collections.push_back(
				CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(content)));
			// Pictures are asked for by name alone, after their collection is loaded. That is why
			// each name carries its sheet number, as in s1_6: equal names in two sheets could not
			// be told apart.
			for (const test::SAtlasRect& rect : rects)
				pictures.push_back(CSmartPointer<AtlasTexture>::adopt(Content->loadAtlasTexture(rect.Name, false)));
		}
		for (const char* name : {"first", "second"}) {
			CContent* content = Content->getContent(ECT_FONT, test::writeBoxFont(Folder.path(), name), false);
			Fonts.push_back(CSmartPointer<BaseFont>::adopt(dynamic_cast<BaseFont*>(content)));
		}
		// Taking the 32 pixel picture size off the range keeps each sprite inside the window.
		// Sprite 100 lands at x = 3700 % 992 = 724, y = 5300 % 736 = 148, at depth 1.
		for (int i = 0; i < SpriteCount; ++i) {
			auto sprite = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), Scene.get()));
			sprite->setPosition(irr::core::vector3df(static_cast<float>((i * 37) % (Width - 32)),
				static_cast<float>((i * 53) % (Height - 32)), static_cast<float>(i % 3)));
			// Sixteen sprites in a row share a sheet, then the next sheet follows; sprite 48
			// starts again with sheet 0. The depth changes with every sprite, so sorting has to
			// mix these runs.
			sprite->setAtlasTexture(pictures[static_cast<size_t>(i) % pictures.size()].get());
			// 300 of the 3,000 sprites get the other blend type, so the pass also has to deal with
			// material changes within one sheet.
			sprite->setBlendType(i % 10 == 0 ? 1 : 0);
		}
		// The grids sit at depth 3, apart from the sprites at 0 to 2 and the texts at 4. They use
		// the 16 pictures of the first sheet only.
		for (int i = 0; i < NineGridCount; ++i) {
			auto grid = CSmartPointer<NineGridSpriteNode>::adopt(new NineGridSpriteNode(ContentId(), Scene.get()));
			grid->setPosition(irr::core::vector3df(static_cast<float>((i * 97) % 800), static_cast<float>((i * 61) % 600), 3.f));
			grid->setBounds(irr::core::vector3df(180.f, 90.f, 0.f));
			grid->setAtlasTexture(pictures[static_cast<size_t>(i) % 16].get());
		}
		for (int i = 0; i < TextCount; ++i) {
			auto text = CSmartPointer<TextNode>::adopt(new TextNode(ContentId(), Scene.get()));
			text->setPosition(irr::core::vector3df(static_cast<float>((i * 41) % 900), static_cast<float>((i * 29) % 740), 4.f));
			text->setBounds(irr::core::vector3df(200.f, 40.f, 0.f));
			// The remainder is taken first, so the sizes are 10, 14 and 18. With two fonts taken
			// in turn, all six pairs of font and size come round every six texts.
			text->setFontSize(static_cast<float>(10 + i % 3 * 4));
			text->setFont(Fonts[static_cast<size_t>(i) % Fonts.size()].get());
			text->setText(L"AB WAB BAW " + std::to_wstring(i));
			Texts.push_back(text.get());
		}
	}

	// Declared last and so removed first, but only after the destructor's body has released the
	// content loaded from it.
	test::CTemporaryFolder Folder;
};

// The flag chooses the driver and also whether each pass is presented. The display is looked for
// before the screen is built, so that a machine without one skips the run instead of trying to
// open a window.
void renderPass(benchmark::State& state, bool openGL)
{
	if (openGL && !std::getenv("DISPLAY")) {
		state.SkipWithError("no X server");
		return;
	}
	CScreen screen(openGL);
	if (!screen.isReady()) {
		state.SkipWithError("no video device");
		return;
	}
	// One pass outside the timing takes the work that only a first draw does. The counts are
	// zeroed after it, so that dividing by the iterations gives the figures of the timed passes
	// alone.
	screen.draw(openGL);
	screen.Counter->Draws = 0;
	screen.Counter->Quads = 0;
	for (auto _ : state)
		screen.draw(openGL);
	const double passes = static_cast<double>(state.iterations());
	state.counters["passes/s"] = benchmark::Counter(passes, benchmark::Counter::kIsRate);
	state.counters["draws/pass"] = static_cast<double>(screen.Counter->Draws) / passes;
	state.counters["quads/pass"] = static_cast<double>(screen.Counter->Quads) / passes;
}

void BM_ScreenSortedPassNullDriver(benchmark::State& state) { renderPass(state, false); }
void BM_ScreenSortedPassOpenGL(benchmark::State& state) { renderPass(state, true); }

// Every text of the screen set anew: line breaking and quad building.
void BM_SetTextOfAScreen(benchmark::State& state)
{
	CScreen screen(false);
	if (!screen.isReady()) {
		state.SkipWithError("no video device");
		return;
	}
	// The number grows with each iteration, so no text is given the string it already shows; a
	// repeated string could let setText return early. The suffix is made once for all 200 texts,
	// so its cost hardly weighs.
	int64_t round = 0;
	for (auto _ : state) {
		const std::wstring suffix = std::to_wstring(++round);
		for (TextNode* text : screen.Texts)
			text->setText(L"WAB AB BAW " + suffix);
	}
	state.counters["texts/s"] = benchmark::Counter(
		static_cast<double>(state.iterations()) * static_cast<double>(screen.Texts.size()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ScreenSortedPassNullDriver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenSortedPassOpenGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetTextOfAScreen)->Unit(benchmark::kMicrosecond);
