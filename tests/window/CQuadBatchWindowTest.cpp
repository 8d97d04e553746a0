#include "engine/content/CImageRegistry.h"
#include "engine/app/CApplication.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <dlfcn.h>
#include <vector>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

using irr::video::SColor;

// Mesa's software rasteriser is loaded and unloaded again for windows that end
// up without an OpenGL driver; its leaks then come from a module that is gone,
// which no suppression can name. Kept loaded for the whole program, it stays
// named (tools/lsan.supp).
const bool SoftwareRasteriserKept =
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE) != nullptr;

struct SDrawnQuad
{
	int Left, Top;
	irr::video::E_MATERIAL_TYPE Type;
	SColor Colour;
};

// Each quad 80 x 80 pixels, over a black screen, of a mid-grey texture.
const SDrawnQuad Quads[] = {
	{100, 100, video::EMT_TRANS_ALPHACH_VERTEXALPHA, SColor(255, 255, 0, 0)},
	// black added leaves the picture as the plain material draws it beside
	{300, 100, video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD, SColor(255, 0, 0, 0)},
	{500, 100, video::EMT_TRANS_ALPHACH_VERTEXALPHA, SColor(255, 255, 255, 255)},
	// half the vertex alpha: half the colour over black
	{100, 300, video::EMT_TRANS_ALPHACH_VERTEXALPHA, SColor(128, 0, 0, 255)},
	// a dark grey added brightens every channel by as much
	{300, 300, video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD, SColor(255, 0x20, 0x20, 0x20)},
	// the added colour, then half of it all over black
	{500, 300, video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD, SColor(128, 0x7f, 0, 0)},
};

// Draws the quads through the batch on every draw event and counts the frames.
class CQuadPainter : public IEventListener
{
public:
	explicit CQuadPainter(irr::video::ITexture* texture)
	{
		CategoryMask = EEC_FLOW;
		for (irr::video::SMaterial* material : {&Blend, &Add}) {
			material->setTexture(0, texture);
			material->Lighting = false;
			material->ZWriteEnable = false;
			material->ZBuffer = irr::video::ECFN_NEVER;
			material->TextureLayer[0].BilinearFilter = true;
		}
		Blend.MaterialType = video::EMT_TRANS_ALPHACH_VERTEXALPHA;
		Add.MaterialType = video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD;
	}

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		CApplication* application = getApplication();
		irr::video::IVideoDriver* driver = application->getVideoDriver();
		video::CQuadBatch* batch = application->getVideoDevice()->getQuadBatch();
		driver->beginScene(true, true, SColor(255, 0, 0, 0));
		batch->begin();
		for (const SDrawnQuad& quad : Quads) {
			const float l = static_cast<float>(quad.Left), t = static_cast<float>(quad.Top);
			const irr::core::vector2df corners[4] = {{l, t}, {l + 80, t}, {l + 80, t + 80}, {l, t + 80}};
			const irr::core::vector2df uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
			batch->addQuadFromCorners(
				quad.Type == Blend.MaterialType ? &Blend : &Add, corners, uvs, 0.0f, quad.Colour);
		}
		batch->end();
		driver->endScene();
		++Frames;
		return false;
	}

	irr::video::SMaterial Blend;
	irr::video::SMaterial Add;
	int Frames = 0;
};

struct SExpected
{
	int X, Y;
	int Red, Green, Blue;
};

// Around the quads: the clear colour.
const SExpected Outside[] = {
	{250, 140, 0, 0, 0},
	{140, 250, 0, 0, 0},
	{95, 140, 0, 0, 0},
	{185, 140, 0, 0, 0},
	{140, 95, 0, 0, 0},
	{500, 420, 0, 0, 0},
};

void drawAndCompare(platform::IWindowSystem* windows, irr::video::E_DRIVER_TYPE expectedDriver,
	const std::vector<SExpected>& inside)
{
	test::CTemporaryFolder folder;
	const SApplicationParameters parameters = test::windowTestParameters(windows);
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), expectedDriver);

	// a grey texture whose alpha is 255: room to both scale and raise it
	auto image = CSmartPointer<irr::video::IImage>::adopt(getImageRegistry()->getImageFactory()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(16, 16)));
	image->fill(SColor(255, 128, 128, 128));
	video::CVideoDevice* device = application->getVideoDevice();
	irr::video::ITexture* texture = device->createTexture(image.get(), "grey");
	ASSERT_TRUE(texture);

	auto painter = CSmartPointer<CQuadPainter>::adopt(new CQuadPainter(texture));
	application->addEventListener(painter.get(), 0);
	int originX = 0, originY = 0;
	ASSERT_TRUE(windows->getClientOrigin(application->getWindowHandle(), originX, originY));
	application->beginLoop();
	// the screen shows the frames once the first quad is on it
	auto shot = test::waitForScreen(application.get(), [&] { return painter->Frames; }, folder / "shot.png",
		[&](irr::video::IImage& screen) {
			return test::isNearColour(screen.getPixel(originX + 140, originY + 140), SColor(255, 128, 0, 0), 12);
		});
	EXPECT_TRUE(test::closeWindow(application.get())) << "the window did not close";
	application->removeEventListener(painter.get());
	painter = nullptr;
	device->releaseTexture(texture);
	ASSERT_TRUE(shot) << "the screen never showed the quads";
	auto pixel = [&](int x, int y) { return shot->getImage()->getPixel(originX + x, originY + y); };
	std::vector<SExpected> expected(inside);
	expected.insert(expected.end(), std::begin(Outside), std::end(Outside));
	for (const SExpected& entry : expected) {
		const SColor got = pixel(entry.X, entry.Y);
		const int tolerance = 12;
		EXPECT_NEAR(static_cast<int>(got.getRed()), entry.Red, tolerance) << entry.X << ", " << entry.Y;
		EXPECT_NEAR(static_cast<int>(got.getGreen()), entry.Green, tolerance) << entry.X << ", " << entry.Y;
		EXPECT_NEAR(static_cast<int>(got.getBlue()), entry.Blue, tolerance) << entry.X << ", " << entry.Y;
	}
	// the edges land where they were drawn
	EXPECT_GT(pixel(101, 140).getRed(), 100u);
	EXPECT_LT(pixel(98, 140).getRed(), 30u);
	EXPECT_GT(pixel(178, 140).getRed(), 100u);
	EXPECT_LT(pixel(182, 140).getRed(), 30u);
}

TEST(QuadBatchWindow, BothBlendMaterialsDrawWhereTheQuadsAreThroughOpenGL)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	drawAndCompare(windows.get(), irr::video::EDT_OPENGL,
		{{140, 140, 128, 0, 0}, {340, 140, 128, 128, 128}, {540, 140, 128, 128, 128}, {140, 340, 0, 0, 64},
			{340, 340, 160, 160, 160}, {540, 340, 127, 64, 64}});
}

TEST(QuadBatchWindow, BothBlendMaterialsDrawWhereTheQuadsAreThroughBurningsVideo)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CSdlWindowSystemWithoutOpenGL());
	// its stand-ins for the two types lose the vertex alpha, and the vertex
	// colour of added quads (half the texture's colour is added)
	drawAndCompare(windows.get(), irr::video::EDT_BURNINGSVIDEO,
		{{140, 140, 127, 0, 0}, {340, 140, 63, 63, 63}, {540, 140, 127, 127, 127}, {140, 340, 0, 0, 127},
			{340, 340, 63, 63, 63}, {540, 340, 63, 63, 63}});
}

} // namespace
} // namespace korvix
