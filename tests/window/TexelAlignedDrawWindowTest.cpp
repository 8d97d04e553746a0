#include "engine/app/CApplication.h"
#include "engine/content/CImageRegistry.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/NodeMaterials.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/TexelAlignment.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <iterator>
#include <random>
#include <vector>

namespace korvix {
namespace {

using irr::core::vector2df;
using irr::video::SColor;

// A sprite drawn from texels of one of the two noise textures, through the
// quad batch in a draw of its own.
struct SSprite
{
	const char* Name;
	bool OddTexture;
	// where the top-left texel lands, the size in pixels, the texels shown
	float Left, Top, Width, Height;
	float S0, T0, S1, T1;
	bool QuarterTurn;
	// a quad that is not texel-aligned, drawn as if it were in the second frame
	bool Control;
};

const SSprite Sprites[] = {
	{"whole pixels", false, 20, 20, 32, 32, 0, 0, 32, 32, false, false},
	{"an atlas frame at odd texels", false, 70, 20, 21, 13, 5, 7, 26, 20, false, false},
	{"mirrored both ways", false, 110, 20, 24, 16, 40, 30, 16, 14, false, false},
	{"turned a quarter", false, 160, 20, 20, 28, 3, 9, 23, 37, true, false},
	{"a texture not a power of two", true, 210, 20, 30, 17, 3, 5, 33, 22, false, false},
	{"half a pixel across", false, 20.5f, 80, 32, 32, 0, 0, 32, 32, false, true},
	{"twice the size", false, 70, 80, 64, 64, 8, 8, 40, 40, false, true},
	{"half a texel across", false, 150, 80, 32, 32, 0.5f, 0, 32.5f, 32, false, true},
};

constexpr int Margin = 2;

video::SQuad makeQuad(const SSprite& sprite, const irr::core::dimension2d<irr::u32>& textureSize)
{
	video::SQuad quad;
	const float w = static_cast<float>(textureSize.Width), h = static_cast<float>(textureSize.Height);
	const vector2df uvs[4] = {{sprite.S0 / w, sprite.T0 / h}, {sprite.S1 / w, sprite.T0 / h},
		{sprite.S1 / w, sprite.T1 / h}, {sprite.S0 / w, sprite.T1 / h}};
	vector2df corners[4] = {{0, 0}, {sprite.Width, 0}, {sprite.Width, sprite.Height}, {0, sprite.Height}};
	irr::core::matrix4 place;
	if (sprite.QuarterTurn) {
		// as a node turned by 90 degrees has it, with the rotation's float errors
		place.setRotationDegrees(irr::core::vector3df(0, 0, 90));
		place.setTranslation(irr::core::vector3df(sprite.Left + sprite.Height, sprite.Top, 0));
	} else {
		place.setTranslation(irr::core::vector3df(sprite.Left, sprite.Top, 0));
	}
	for (int i = 0; i < 4; ++i) {
		irr::core::vector3df at(corners[i].X, corners[i].Y, 0);
		place.transformVect(at);
		quad.Vertices[i] = video::SQuadVertex(at.X, at.Y, 0, 0, 0, -1, SColor(255, 255, 255, 255), uvs[i].X, uvs[i].Y);
	}
	return quad;
}

// The sprite's screen rectangle with a margin: left, top, right, bottom.
irr::core::recti area(const SSprite& sprite)
{
	const int left = static_cast<int>(sprite.Left) - Margin, top = static_cast<int>(sprite.Top) - Margin;
	const float width = sprite.QuarterTurn ? sprite.Height : sprite.Width;
	const float height = sprite.QuarterTurn ? sprite.Width : sprite.Height;
	return irr::core::recti(left, top, left + static_cast<int>(width) + 2 * Margin + 1,
		top + static_cast<int>(height) + 2 * Margin + 1);
}

// Far from the sprites: a square whose colour tells which way the frame on
// the screen was drawn.
const irr::core::recti Marker(600, 440, 620, 460);
const SColor BilinearMarker(255, 255, 0, 0);
const SColor PickedMarker(255, 0, 255, 0);

// Draws the sprites bilinearly until Picked, then lets the batch pick the
// filter (nearest for texel-aligned draws, the controls drawn as if aligned);
// the frames are counted.
class CSpritePainter : public IEventListener
{
public:
	CSpritePainter(irr::video::ITexture* noise, irr::video::ITexture* odd)
	{
		CategoryMask = EEC_FLOW;
		Noise = makeSpriteMaterial();
		Noise.setTexture(0, noise);
		Odd = makeSpriteMaterial();
		Odd.setTexture(0, odd);
		for (const SSprite& sprite : Sprites) {
			const irr::video::ITexture* texture = sprite.OddTexture ? odd : noise;
			Quads.push_back(makeQuad(sprite, texture->getSize()));
			Quads.back().Material = sprite.OddTexture ? &Odd : &Noise;
			Aligned.push_back(video::isTexelAligned(Quads.back().Vertices, texture->getSize()));
		}
	}

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		CApplication* application = getApplication();
		irr::video::IVideoDriver* driver = application->getVideoDriver();
		video::CQuadBatch* batch = application->getVideoDevice()->getQuadBatch();
		const bool picked = Picked;
		driver->beginScene(true, true, SColor(255, 0, 0, 0));
		batch->begin();
		for (size_t i = 0; i < Quads.size(); ++i) {
			Quads[i].TexelAligned = picked && (Aligned[i] || Sprites[i].Control);
			batch->addQuad(Quads[i]);
			batch->flush();
		}
		batch->end();
		driver->draw2DRectangle(picked ? PickedMarker : BilinearMarker, Marker);
		driver->endScene();
		++Frames;
		return false;
	}

	irr::video::SMaterial Noise;
	irr::video::SMaterial Odd;
	std::vector<video::SQuad> Quads;
	std::vector<bool> Aligned;
	bool Picked = false;
	int Frames = 0;
};

irr::video::ITexture* makeNoiseTexture(video::CVideoDevice* device, irr::u32 width, irr::u32 height, unsigned seed)
{
	auto image = CSmartPointer<irr::video::IImage>::adopt(getImageRegistry()->getImageFactory()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(width, height)));
	std::mt19937 random(seed);
	for (irr::u32 y = 0; y < height; ++y)
		for (irr::u32 x = 0; x < width; ++x)
			image->setPixel(x, y, SColor(255, random() % 256, random() % 256, random() % 256));
	return device->createTexture(image.get(), "noise");
}

// filterShows: the driver draws bilinear and nearest filtering apart (Burning's
// Video of Irrlicht 1.8 draws the same pixels with either).
void drawBothWaysAndCompare(platform::IWindowSystem* windows, irr::video::E_DRIVER_TYPE expectedDriver, bool filterShows)
{
	test::CTemporaryFolder folder;
	const SApplicationParameters parameters = test::windowTestParameters(windows);
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), expectedDriver);
	video::CVideoDevice* device = application->getVideoDevice();
	irr::video::ITexture* noise = makeNoiseTexture(device, 64, 64, 5);
	irr::video::ITexture* odd = makeNoiseTexture(device, 50, 30, 6);
	ASSERT_TRUE(noise && odd);

	auto painter = CSmartPointer<CSpritePainter>::adopt(new CSpritePainter(noise, odd));
	// texels are counted on the texture the driver made (Burning's Video scales
	// the odd one to a power of two)
	for (size_t i = 0; i < std::size(Sprites); ++i)
		EXPECT_EQ(painter->Aligned[i], !Sprites[i].Control) << Sprites[i].Name;
	application->addEventListener(painter.get(), 0);
	int originX = 0, originY = 0;
	ASSERT_TRUE(windows->getClientOrigin(application->getWindowHandle(), originX, originY));
	application->beginLoop();
	const auto frames = [&] { return painter->Frames; };
	const auto markedBy = [&](SColor marker) {
		return [&, marker](irr::video::IImage& screen) {
			const irr::core::vector2di centre = Marker.getCenter();
			return test::isNearColour(screen.getPixel(originX + centre.X, originY + centre.Y), marker, 16);
		};
	};
	auto bilinear = test::waitForScreen(application.get(), frames, folder / "bilinear.png", markedBy(BilinearMarker));
	painter->Picked = true;
	auto batch = test::waitForScreen(application.get(), frames, folder / "batch.png", markedBy(PickedMarker));
	EXPECT_TRUE(test::closeWindow(application.get())) << "the window did not close";
	application->removeEventListener(painter.get());
	painter = nullptr;
	device->releaseTexture(noise);
	device->releaseTexture(odd);
	ASSERT_TRUE(bilinear) << "the screen never showed the bilinear frame";
	ASSERT_TRUE(batch) << "the screen never showed the frame the batch filtered";
	for (const SSprite& sprite : Sprites) {
		SCOPED_TRACE(sprite.Name);
		const irr::core::recti box = area(sprite);
		int differing = 0, lit = 0;
		for (int y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y) {
			for (int x = box.UpperLeftCorner.X; x < box.LowerRightCorner.X; ++x) {
				const SColor a = bilinear->getImage()->getPixel(originX + x, originY + y);
				const SColor b = batch->getImage()->getPixel(originX + x, originY + y);
				differing += (a.color & 0xffffff) != (b.color & 0xffffff);
				lit += (a.color & 0xffffff) != 0;
			}
		}
		EXPECT_GT(lit, 100) << "nothing drawn";
		if (!sprite.Control) {
			EXPECT_EQ(differing, 0);
		} else if (filterShows) {
			// the second frame was really drawn nearest: what alignment guards against
			EXPECT_GT(differing, 100);
		}
	}
}

TEST(TexelAlignedDrawWindow, NearestFilteringOfAlignedSpritesDrawsTheBilinearPixelsThroughOpenGL)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	drawBothWaysAndCompare(windows.get(), irr::video::EDT_OPENGL, true);
}

TEST(TexelAlignedDrawWindow, NearestFilteringOfAlignedSpritesDrawsTheBilinearPixelsThroughBurningsVideo)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CSdlWindowSystemWithoutOpenGL());
	drawBothWaysAndCompare(windows.get(), irr::video::EDT_BURNINGSVIDEO, false);
}

} // namespace
} // namespace korvix
