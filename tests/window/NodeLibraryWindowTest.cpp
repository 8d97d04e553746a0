/*
 * Renders one scene of texts, sprites and nine-grids in a real window, once through OpenGL and
 * once through Burning's Video, and compares a screenshot with expected colours. Both tests call
 * drawAndCompare, which writes a sheet and a font, loads them, builds the scene and lets
 * CScenePainter render it on draw events until the red sprite is seen. The sheet, the positions in
 * buildScene and the probe table describe one layout, so a change to one must be carried into the
 * others.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CImageRegistry.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/NineGridSpriteNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/FontFixtures.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

using irr::core::vector2df;
using irr::core::vector3df;
using irr::video::SColor;

// See CQuadBatchWindowTest: Mesa's software rasteriser stays loaded and named.
const bool SoftwareRasteriserKept =
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;

const SColor Red(255, 255, 0, 0);
const SColor Green(255, 0, 255, 0);
const SColor Blue(255, 0, 0, 255);
const SColor Yellow(255, 255, 255, 0);
const SColor White(255, 255, 255, 255);

// The pictures of the screen: a sheet with a red and a green block, a picture
// white on its left half only, a white panel with a blue border and a hole,
// and a 30 x 30 frame with coloured 10 x 10 corners.
void writeSheets(const test::CTemporaryFolder& folder)
{
	// Corners are left, top, right, bottom in texels, so "red" is 16 x 8 and "half" 16 x 16. Only
	// this list goes into the collection file, which makes these the names buildScene can ask for.
	std::vector<test::SAtlasRect> named = {
		{"red", 0, 0, 16, 8, Red},
		{"green", 16, 0, 48, 32, Green},
		{"half", 0, 32, 16, 48, SColor(0, 0, 0, 0)},
		{"panel", 64, 0, 128, 64, Blue},
		{"frame", 0, 64, 30, 94, White},
	};
	// The unnamed blocks follow the named ones because they have to end up on top: the panel's
	// white middle and its hole lie inside the blue block.
	std::vector<test::SAtlasRect> painted = named;
	painted.push_back({"", 0, 32, 8, 48, White});
	painted.push_back({"", 68, 4, 124, 60, White});
	painted.push_back({"", 88, 24, 104, 40, SColor(0, 0, 0, 0)});
	painted.push_back({"", 0, 64, 10, 74, Red});
	painted.push_back({"", 20, 64, 30, 74, Green});
	painted.push_back({"", 0, 84, 10, 94, Blue});
	painted.push_back({"", 20, 84, 30, 94, Yellow});
	ASSERT_TRUE(test::writeSheetImage(folder / "sheet.png", 128, 128, painted));
	folder.writeFile("sheet.atxc", test::atlasCollectionXml({"sheet.png"}, named));
	ASSERT_FALSE(test::writeBoxFont(folder.path(), "box").empty());
}

// The application's draw: the scenes through the scene manager, the frames counted.
class CScenePainter : public IEventListener
{
public:
	explicit CScenePainter(SceneManager* scenes) : Scenes(scenes) { CategoryMask = EEC_FLOW; }

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		CApplication* application = getApplication();
		irr::video::IVideoDriver* driver = application->getVideoDriver();
		driver->beginScene(true, true, SColor(255, 0, 0, 0));
		Scenes->render(application->getVideoDevice());
		driver->endScene();
		// Counted after endScene, so whoever waits on Frames sees a frame only once its drawing is
		// finished.
		++Frames;
		return false;
	}

	CSmartPointer<SceneManager> Scenes;
	int Frames = 0;
};

struct SProbe
{
	const char* What;
	int X, Y;
	SColor Colour;
};

// The local reference ends on return, so the raw pointer handed back is usable only as long as the
// parent holds the node.
SpriteNode* addSprite(BaseNode* parent, AtlasTexture* picture, float x, float y)
{
	auto sprite = CSmartPointer<SpriteNode>::adopt(new SpriteNode(ContentId(), parent));
	sprite->setPosition(vector3df(x, y, 0.f));
	sprite->setAtlasTexture(picture);
	return sprite.get();
}

void buildScene(CContentManager* content, SceneNode* scene, const test::CTemporaryFolder& folder)
{
	// The returned pointer lives until the end of the calling statement, so a node given its get()
	// must hold the picture itself. EXPECT is used because ASSERT returns without a value, which a
	// lambda returning one can't do.
	auto picture = [&](const char* name) {
		auto texture = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(name, false));
		EXPECT_TRUE(texture) << name;
		return texture;
	};
	CContent* loaded = content->getContent(ECT_FONT, folder / "box.kfnt", false);
	auto font = CSmartPointer<BaseFont>::adopt(dynamic_cast<BaseFont*>(loaded));
	ASSERT_TRUE(font);

	// "AW" at twice the font's size: A's box from (22, 24) to (38, 44)
	auto title = CSmartPointer<TextNode>::adopt(new TextNode(ContentId(), scene));
	title->setPosition(vector3df(20.f, 20.f, 0.f));
	title->setFontSize(20.f);
	title->setFont(font.get());
	title->setText(L"AW");

	// red stretched to 60 x 30 from (101, 102); green, its tint added, over its right half
	SpriteNode* red = addSprite(scene, picture("red").get(), 100.f, 100.f);
	// Red reaches to about x 161 and green begins near 130. At y 115 the probes therefore meet red
	// alone at x 115, both at 145 and green alone at 175.
	red->setBounds(vector3df(60.f, 30.f, 0.f));
	red->setImageStretchX(SpriteNode::ESTRETCH_BOUNDS);
	red->setImageStretchY(SpriteNode::ESTRETCH_BOUNDS);
	SpriteNode* green = addSprite(scene, picture("green").get(), 130.f, 102.f);
	// Only z changes here, from 0 to 1. The scene manager sorts what it draws, and the overlap
	// probe needs green blended after red, as an opaque red drawn later would cover it.
	green->setPosition(vector3df(130.f, 102.f, 1.f));
	green->setBounds(vector3df(60.f, 30.f, 0.f));
	green->setImageStretchX(SpriteNode::ESTRETCH_BOUNDS);
	green->setImageStretchY(SpriteNode::ESTRETCH_BOUNDS);
	green->setBlendType(1);

	// white on the left half, mirrored: white on the right half of (220, 100)-(284, 164)
	SpriteNode* half = addSprite(scene, picture("half").get(), 220.f, 100.f);
	// Stretching 16 texels to 64 pixels makes the white half 32 wide. Unmirrored it would cover x
	// 220 to 252; flipped it covers 252 to 284, so x 236 is black and 268 white.
	half->setBounds(vector3df(64.f, 64.f, 0.f));
	half->setImageStretchX(SpriteNode::ESTRETCH_BOUNDS);
	half->setImageStretchY(SpriteNode::ESTRETCH_BOUNDS);
	half->setFlipX(true);
	half->updateQuad();

	// the panel at its size at (320, 100), its hole from (344, 124) to (360, 140)
	addSprite(scene, picture("panel").get(), 320.f, 100.f);

	// the frame over (20, 300)-(220, 400), corners kept at 10 x 10
	auto grid = CSmartPointer<NineGridSpriteNode>::adopt(new NineGridSpriteNode(ContentId(), scene));
	// The corners leave 180 x 80 between them to be filled. Corner probes sit 5 pixels in from the
	// outer edges, such as x 215 for 220 - 5.
	grid->setPosition(vector3df(20.f, 300.f, 0.f));
	grid->setBounds(vector3df(200.f, 100.f, 0.f));
	grid->setAtlasTexture(picture("frame").get());

	// "WWW" at twice the size from (400, 304), cut at x 430 by its group
	auto group = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId(), scene));
	// The cut follows from the group's bounds, 400 + 30 = 430, with probes at 427 and 440 on
	// either side. The text has no position of its own and starts at the group's corner.
	group->setPosition(vector3df(400.f, 300.f, 0.f));
	group->setBounds(vector3df(30.f, 60.f, 0.f));
	group->setChildrenClipped(true);
	auto clipped = CSmartPointer<TextNode>::adopt(new TextNode(ContentId(), group.get()));
	clipped->setFontSize(20.f);
	clipped->setFont(font.get());
	clipped->setText(L"WWW");
}

void drawAndCompare(platform::IWindowSystem* windows, irr::video::E_DRIVER_TYPE expectedDriver,
	const std::vector<SProbe>& added, const char* shotName)
{
	test::CTemporaryFolder folder;
	writeSheets(folder);
	const SApplicationParameters parameters = test::windowTestParameters(windows);
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), expectedDriver);
	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	application->addEventListener(content.get(), 1);
	// Loaded before buildScene because names such as "red" are defined only in this collection;
	// the pointer then holds it until the teardown.
	CContent* loaded = content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, folder / "sheet.atxc", false);
	auto collection = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(loaded));
	ASSERT_TRUE(collection);

	auto timers = CSmartPointer<CTimerManager>::adopt(application->createTimerManager());
	application->addEventListener(timers.get(), 2);
	auto scenes = CSmartPointer<SceneManager>::adopt(application->createSceneManager());
	scenes->setTimerManager(timers.get());
	scenes->setSortRenderables(true);
	auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content.get(), "")));
	scene->setBounds(vector3df(640.f, 480.f, 0.f));
	buildScene(content.get(), scene.get(), folder);
	ASSERT_TRUE(scenes->showScene(scene.get()));

	auto painter = CSmartPointer<CScenePainter>::adopt(new CScenePainter(scenes.get()));
	application->addEventListener(painter.get(), 0);
	int originX = 0, originY = 0;
	// The screenshot shows the screen rather than the window alone, so this offset is added to the
	// probes' client coordinates.
	ASSERT_TRUE(windows->getClientOrigin(application->getWindowHandle(), originX, originY));
	application->beginLoop();
	// the screen shows the scene once the red sprite is on it
	auto shot = test::waitForScreen(application.get(), [&] { return painter->Frames; }, folder / "shot.png",
		[&](irr::video::IImage& screen) { return test::isNearColour(screen.getPixel(originX + 115, originY + 115), Red, 16); });
	// EXPECT lets the function carry on, so the painter is detached and released before the ASSERT
	// on the shot can return early.
	EXPECT_TRUE(test::closeWindow(application.get())) << "the window did not close";
	application->removeEventListener(painter.get());
	painter = nullptr;
	ASSERT_TRUE(shot) << "the screen never showed the scene";
	// kept to look at, beside the other window tests' pictures in the build folder
	std::error_code ignored;
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER, ignored);
	std::filesystem::copy_file(folder / "shot.png", std::filesystem::path(WINDOW_SHOTS_FOLDER) / shotName,
		std::filesystem::copy_options::overwrite_existing, ignored);

	std::vector<SProbe> probes = {
		{"text: inside A", 30, 34, White},
		{"text: inside W", 52, 34, White},
		{"text: below", 30, 60, SColor(255, 0, 0, 0)},
		{"red sprite", 115, 115, Red},
		{"flipped: left half", 236, 132, SColor(255, 0, 0, 0)},
		{"flipped: right half", 268, 132, White},
		{"panel: inside", 332, 112, White},
		{"panel: border", 322, 132, Blue},
		{"panel: hole", 352, 132, SColor(255, 0, 0, 0)},
		{"nine-grid: top left", 25, 305, Red},
		{"nine-grid: top right", 215, 305, Green},
		{"nine-grid: bottom left", 25, 395, Blue},
		{"nine-grid: bottom right", 215, 395, Yellow},
		{"nine-grid: top edge", 120, 305, White},
		{"nine-grid: centre", 120, 350, White},
		{"clipped text: first W", 410, 314, White},
		{"clipped text: inside the clip", 427, 314, White},
		{"clipped text: cut away", 440, 314, SColor(255, 0, 0, 0)},
		{"beside everything", 600, 450, SColor(255, 0, 0, 0)},
	};
	probes.insert(probes.end(), added.begin(), added.end());
	for (const SProbe& probe : probes) {
		const SColor got = shot->getImage()->getPixel(originX + probe.X, originY + probe.Y);
		// The channels are checked one by one and alpha is left out. An expected 127 accepts 111
		// to 143, which stays well clear of both 0 and 255.
		const int tolerance = 16;
		EXPECT_NEAR(static_cast<int>(got.getRed()), static_cast<int>(probe.Colour.getRed()), tolerance) << probe.What;
		EXPECT_NEAR(static_cast<int>(got.getGreen()), static_cast<int>(probe.Colour.getGreen()), tolerance)
			<< probe.What;
		EXPECT_NEAR(static_cast<int>(got.getBlue()), static_cast<int>(probe.Colour.getBlue()), tolerance)
			<< probe.What;
	}
	// The scene leaves the manager and the timers are stepped once more while still registered.
	// The test then drops its own holds on the collection and the scene before the content manager
	// releases its content.
	scenes->showScene(nullptr);
	timers->update(1);
	application->removeEventListener(timers.get());
	application->removeEventListener(content.get());
	collection = nullptr;
	scene = nullptr;
	content->releaseAllContent();
}

TEST(NodeLibraryWindow, TextsSpritesAndNineGridsDrawThroughOpenGL)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	// the added colour is the sprite's white tint: the picture shows white over whatever lies beneath
	drawAndCompare(windows.get(), irr::video::EDT_OPENGL,
		{{"green with white added over red", 145, 115, SColor(255, 255, 255, 255)},
			{"green with white added over black", 175, 115, SColor(255, 255, 255, 255)}},
		"node_library_opengl.png");
}

TEST(NodeLibraryWindow, TextsSpritesAndNineGridsDrawThroughBurningsVideo)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CSdlWindowSystemWithoutOpenGL());
	// its additive stand-in adds half the texture's colour, without the vertex colour
	drawAndCompare(windows.get(), irr::video::EDT_BURNINGSVIDEO,
		{{"green added over red", 145, 115, SColor(255, 255, 127, 0)},
			{"green added over black", 175, 115, SColor(255, 0, 127, 0)}},
		"node_library_burnings_video.png");
}

} // namespace
} // namespace korvix
