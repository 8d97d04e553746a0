/*
 * Draws boxes, ellipse sectors, a grid and a timer dial loaded from the built assets in an OpenGL
 * window, then checks pixels of a screenshot. The test adds the dial to the shapes from buildScene
 * and runs the application's loop; CShapePainter renders on draw events, takes the picture at the
 * tenth frame and asks the window to close, which ends the loop. The comparison works on the saved
 * picture afterwards, so the probe positions must follow the geometry set while building the
 * scene.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CImageRegistry.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GRectangleNode.h"
#include "game/actors/GSelectGridNode.h"
#include "game/actors/GTimerDial.h"
#include "game/frontend/GameNodeClasses.h"
#include "engine/scene/CNodeFactory.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;
using irr::core::vector2df;
using irr::core::vector3df;
using irr::video::SColor;

// See CQuadBatchWindowTest: Mesa's software rasteriser stays loaded and named.
const bool SoftwareRasteriserKept =
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;

// The shapes and the probes share these colours. The closest two, Sand and White, still lie 74
// apart in blue, far beyond the tolerance of 16 used in the comparison.
const SColor Black(255, 0, 0, 0);
const SColor Sea(255, 30, 136, 200);
const SColor Sand(255, 244, 227, 181);
const SColor Grass(255, 93, 187, 99);
const SColor White(255, 255, 255, 255);
const SColor Navy(255, 20, 40, 120);

// Draws the scenes, takes a picture of the X server's screen after some
// frames, then closes the window.
class CShapePainter : public IEventListener
{
public:
	CShapePainter(SceneManager* scenes, std::string shot) : Scenes(scenes), Shot(std::move(shot))
	{
		CategoryMask = EEC_FLOW;
	}

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		CApplication* application = getApplication();
		irr::video::IVideoDriver* driver = application->getVideoDriver();
		driver->beginScene(true, true, Black);
		Scenes->render(application->getVideoDevice());
		driver->endScene();
		// Testing for equality makes this happen once, even if more frames are drawn before the
		// close takes effect. The command is waited for, so the window is still open while the
		// picture is taken.
		if (++Frames == 10) {
			Captured = std::system(("import -window root " + Shot).c_str()) == 0;
			// Sent whether or not the picture succeeded, since the test sits in run() until the
			// window closes; a failed command shows up later through Captured.
			application->getWindowSystem()->sendMessage(
				application->getWindowHandle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE);
		}
		return false;
	}

	CSmartPointer<SceneManager> Scenes;
	std::string Shot;
	int Frames = 0;
	bool Captured = false;
};

// A pixel and the colour it must have; with Spread, any pixel within that
// many of it may have it (a one-pixel line on a pixel edge lights either side).
struct SProbe
{
	const char* What;
	int X, Y;
	SColor Colour;
	int Spread = 0;
};

void buildScene(SceneNode* scene)
{
	// a box at (40, 40): its fill from (41, 41) to (160, 120), a one-pixel border
	auto box = CSmartPointer<GRectangleNode>::adopt(new GRectangleNode(ContentId(), scene));
	box->setPosition(vector3df(40.f, 40.f, 0.f));
	box->setBounds(vector3df(120.f, 80.f, 0.f));
	box->setFillColor(Sea);
	box->setBorderColor(Sand);

	// the upper right quarter of a circle about (260, 100), radius 60
	auto sector = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId(), scene));
	sector->setPosition(vector3df(200.f, 40.f, 0.f));
	// Half the bounds puts the centre at (260, 100). The probe at (290, 70) is about 42 from it
	// and inside the radius of 60, while (310, 50) is about 71 away and stays black.
	sector->setBounds(vector3df(120.f, 120.f, 0.f));
	sector->setFillColor(Grass);
	sector->setAngle2(90);

	// three quarters of an ellipse about (420, 330), radii 60 and 30, from the left round past the top
	auto dial = CSmartPointer<GEllipseSectorNode>::adopt(new GEllipseSectorNode(ContentId(), scene));
	dial->setPosition(vector3df(360.f, 300.f, 0.f));
	dial->setBounds(vector3df(120.f, 60.f, 0.f));
	dial->setFillColor(White);
	// Angles run clockwise from the top, so -90 is the left and 180 the bottom, which leaves out
	// the lower left quarter. The probe at (380, 350) lies within the full ellipse, as (40/60)² +
	// (20/30)² is about 0.89, so only the angles can make it black.
	dial->setAngle1(-90);
	dial->setAngle2(180);

	// a grid over (360, 40)-(520, 160): lines every 40 on a navy ground
	auto grid = CSmartPointer<GSelectGridNode>::adopt(new GSelectGridNode(ContentId(), scene));
	grid->setPosition(vector3df(360.f, 40.f, 0.f));
	grid->setBounds(vector3df(160.f, 120.f, 0.f));
	// Vertical lines fall at x 360, 400, 440, 480 and 520. The last one is on the right edge of
	// the bounds and has a probe of its own.
	grid->setCellSize(vector2df(40.f, 40.f));
	grid->setFillColor(Navy);
	grid->setGridColor(White);

	// a box whose tint hides it
	auto hidden = CSmartPointer<GRectangleNode>::adopt(new GRectangleNode(ContentId(), scene));
	hidden->setPosition(vector3df(40.f, 300.f, 0.f));
	hidden->setBounds(vector3df(100.f, 100.f, 0.f));
	hidden->setFillColor(White);
	// The fill is opaque white, so a black pixel at (90, 350) can only come from the tint's zero
	// alpha.
	hidden->setTintColor(SColor(0, 255, 255, 255));
}

TEST(ShapeNodesWindow, SectorsBoxesAndTheGridDrawThroughOpenGL)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	test::CTemporaryFolder folder;
	const SApplicationParameters parameters = test::windowTestParameters(windows.get());
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);
	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	application->addEventListener(content.get(), 1);
	auto timers = CSmartPointer<CTimerManager>::adopt(application->createTimerManager());
	application->addEventListener(timers.get(), 2);
	auto scenes = CSmartPointer<SceneManager>::adopt(application->createSceneManager());
	scenes->setTimerManager(timers.get());
	scenes->setSortRenderables(true);
	auto scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content.get(), "")));
	scene->setBounds(vector3df(640.f, 480.f, 0.f));
	buildScene(scene.get());

	// the content's timer dial at twice its size, 60 % gone: face, sector and hand about (248, 348)
	ASSERT_TRUE(application->getFileSystem()->addArchive(BUILT_ASSETS_FOLDER));
	// The node classes and the atlas come before the dial's scene file, which is built from them.
	registerStartupNodeClasses(CNodeFactory::getInstance());
	auto atlas = CSmartPointer<CContent>::adopt(
		content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, "atlases/Buildings.xml", false));
	ASSERT_TRUE(atlas);
	auto loadedDial = CSmartPointer<CContent>::adopt(
		content->getContent(ECT_SCENE_NODE, "levels/common/TimerDial.kscn", false));
	// A borrowed pointer: loadedDial keeps the node alive until the teardown.
	auto* dial = dynamic_cast<BaseNode*>(loadedDial.get());
	ASSERT_TRUE(dial);
	scene->addChild(dial);
	dial->setPosition(vector3df(200.f, 300.f, 0.f));
	dial->setScale(vector3df(2.f, 2.f, 1.f));
	// The hand stands at 0.6 x 360 = 216 degrees clockwise from the top. About 17 pixels out from
	// (248, 348) that is (238, 362), the hand's probe; the sector covers the way there, including
	// (268, 348) on the right.
	showTimerDial(dial, 0.6f);
	ASSERT_TRUE(scenes->showScene(scene.get()));

	const std::string shot = folder / "shot.png";
	auto painter = CSmartPointer<CShapePainter>::adopt(new CShapePainter(scenes.get(), shot));
	application->addEventListener(painter.get(), 0);
	int originX = 0, originY = 0;
	// Asked for before run(), because the window is closed by the time the pixels are read.
	ASSERT_TRUE(windows->getClientOrigin(application->getWindowHandle(), originX, originY));
	application->run();
	application->removeEventListener(painter.get());
	ASSERT_TRUE(painter->Captured) << "no screenshot";
	painter = nullptr;
	std::error_code ignored;
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER, ignored);
	std::filesystem::copy_file(shot, std::string(WINDOW_SHOTS_FOLDER) + "/shape_nodes_opengl.png",
		std::filesystem::copy_options::overwrite_existing, ignored);

	auto file = CSmartPointer<irr::io::IReadFile>::adopt(application->getFileSystem()->openFile(shot));
	ASSERT_TRUE(file) << "no screenshot";
	auto picture = CSmartPointer<ImageContent>::adopt(getImageRegistry()->loadImage(file.get(), ContentId()));
	ASSERT_TRUE(picture);
	const std::vector<SProbe> probes = {
		{"box: fill", 100, 80, Sea},
		{"box: top border", 100, 41, Sand, 1},
		{"box: left border", 41, 80, Sand, 1},
		{"box: right border", 160, 80, Sand, 1},
		{"box: bottom border", 100, 120, Sand, 1},
		{"box: outside", 100, 130, Black},
		{"sector: upper right", 290, 70, Grass},
		{"sector: near the top", 264, 48, Grass},
		{"sector: upper left", 230, 70, Black},
		{"sector: lower right", 290, 130, Black},
		{"sector: beyond the radius", 310, 50, Black},
		{"three quarters: upper left", 390, 320, White},
		{"three quarters: top", 425, 310, White},
		{"three quarters: lower right", 450, 345, White},
		{"three quarters: the missing quarter", 380, 350, Black},
		{"grid: a cell", 380, 60, Navy},
		{"grid: a vertical line", 400, 60, White, 1},
		{"grid: a horizontal line", 380, 80, White, 1},
		{"grid: the last line", 520, 140, White, 1},
		{"grid: outside", 540, 60, Black},
		{"tint of alpha 0", 90, 350, Black},
		// yellow to red by 0.2
		{"dial: the sector", 268, 348, SColor(255, 255, 204, 0)},
		{"dial: the face past the sector", 236, 340, White},
		{"dial: the hand", 238, 362, SColor(255, 43, 43, 43), 1},
		{"dial: the rim", 248, 307, Sand, 1},
	};
	const auto near = [](SColor a, SColor b) {
		const int tolerance = 16;
		// The channels are unsigned, so without the casts a smaller value minus a larger one would
		// wrap around.
		return std::abs(static_cast<int>(a.getRed()) - static_cast<int>(b.getRed())) <= tolerance &&
			std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())) <= tolerance &&
			std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(b.getBlue())) <= tolerance;
	};
	for (const SProbe& probe : probes) {
		bool found = false;
		SColor seen;
		// A Spread of 0 reads one pixel and 1 reads up to nine, stopping at the first match. If
		// none matches, seen holds the last pixel read, and that is the colour the message prints.
		for (int dy = -probe.Spread; dy <= probe.Spread && !found; ++dy) {
			for (int dx = -probe.Spread; dx <= probe.Spread && !found; ++dx) {
				seen = picture->getImage()->getPixel(originX + probe.X + dx, originY + probe.Y + dy);
				found = near(seen, probe.Colour);
			}
		}
		EXPECT_TRUE(found) << probe.What << ": " << std::hex << seen.color << " for " << probe.Colour.color;
	}
	scenes->showScene(nullptr);
	timers->update(1);
	application->removeEventListener(timers.get());
	application->removeEventListener(content.get());
	// The scene goes first, then the dial, then the atlas it draws from, and only after these
	// holds are gone is the content released.
	scene = nullptr;
	loadedDial = nullptr;
	atlas = nullptr;
	content->releaseAllContent();
}

} // namespace
} // namespace quellbay
