// Handing materials to the driver allocates nothing: the OpenGL driver copies
// each material and asks the copy for every layer's texture matrix, so the
// device hands it one copy whose layers all hold their matrices.
#include "engine/video/CVideoDevice.h"
#include "tests/engine/alloc/AllocationCounter.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

TEST(VideoDeviceAllocation, ChangesOfMaterialAllocateNothing)
{
	irr::IrrlichtDevice* irrlicht = irr::createDevice(irr::video::EDT_NULL);
	ASSERT_TRUE(irrlicht);
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht, nullptr));
	irrlicht->drop();
	irr::video::SMaterial plain;
	irr::video::SMaterial shifted;
	irr::core::matrix4 translation;
	translation.setTextureTranslate(0.5f, 0.f);
	shifted.setTextureMatrix(0, translation);
	// the first hand-over may set things up
	device->setMaterial(plain);

	test::CAllocationCounter counter;
	counter.start();
	for (int i = 0; i < 10; ++i) {
		device->setMaterial(shifted);
		device->setMaterial(plain);
	}
	EXPECT_EQ(counter.stop().Count, 0u);
}

} // namespace
} // namespace korvix
