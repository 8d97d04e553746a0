#include "tests/content/CContentCheckBed.h"
#include "tests/support/CRecordingBatchBackend.h"

#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

bool driverHolds(irr::video::IVideoDriver* driver, irr::video::ITexture* texture)
{
	for (irr::u32 i = 0; i < driver->getTextureCount(); ++i) {
		if (driver->getTextureByIndex(i) == texture)
			return true;
	}
	return false;
}

// The demo shown and the device made again: the next frame draws with
// textures of the new driver only, the particle pictures among them. Under
// the sanitizers a texture of the old driver that is still drawn is an error.
TEST(DemoDevice, TheFrameAfterANewDeviceDrawsWithTheNewDriversTextures)
{
	CContentCheckBed bed(BUILT_ASSETS_FOLDER, L"");
	ASSERT_TRUE(bed.LoadedFirst.load("LoadFirst.xml"));
	auto content = CSmartPointer<CContent>::adopt(bed.Content->getContent(ECT_SCENE_NODE, "demo/EngineDemo.kscn", false));
	CSmartPointer<SceneNode> scene(dynamic_cast<SceneNode*>(content.get()));
	ASSERT_TRUE(scene);
	ASSERT_TRUE(bed.Scenes->showScene(scene.get()));
	auto* sparks = nodeCast<ParticleSystemNode>(scene->findChild(NameId("Sparks"), 1));
	auto* rain = nodeCast<ParticleSystemNode>(scene->findChild(NameId("Rain"), 1));
	ASSERT_TRUE(sparks && rain);
	// a few frames, so that the particle systems have particles to draw
	for (int frame = 0; frame < 20; ++frame) {
		bed.Scenes->render(bed.Application->getVideoDevice());
		scene->getSceneTimerManager()->update(30);
	}
	ASSERT_GT(sparks->getParticles().getCount(), 0u);
	ASSERT_GT(rain->getParticles().getCount(), 0u);

	ASSERT_TRUE(bed.Application->recreateDevice(bed.Application->getParameters()));
	video::CVideoDevice* device = bed.Application->getVideoDevice();
	ASSERT_TRUE(device);
	CRecordingBatchBackend backend;
	device->setBatchBackend(&backend);
	bed.Scenes->render(device);
	device->setBatchBackend(nullptr);

	irr::video::IVideoDriver* driver = device->getVideoDriver();
	ASSERT_FALSE(backend.Draws.empty());
	for (size_t i = 0; i < backend.Draws.size(); ++i) {
		irr::video::ITexture* texture = backend.Draws[i].Material.TextureLayer[0].Texture;
		ASSERT_TRUE(texture) << "draw " << i;
		EXPECT_TRUE(driverHolds(driver, texture)) << "draw " << i << " uses a texture of the old driver";
	}
	for (ParticleSystemNode* particles : {sparks, rain}) {
		irr::video::ITexture* picture = particles->getAtlasTexture()->getTextureContent()->getTexture();
		ASSERT_TRUE(picture);
		bool drawn = false;
		for (const auto& draw : backend.Draws)
			drawn |= draw.Material.TextureLayer[0].Texture == picture &&
				draw.PrimitiveCount == 2 * particles->getParticles().getCount();
		EXPECT_TRUE(drawn) << particles->getName().toString();
	}
	bed.Scenes->showScene(nullptr);
}

} // namespace
} // namespace korvix::test
