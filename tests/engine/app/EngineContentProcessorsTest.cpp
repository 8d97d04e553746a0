/*
 * Checks the registry of content processors that the engine builds for itself. The tests look
 * processors up by type code and compare their priority and event mask with a table. They then
 * send the two video device events through the manager and read back which device the drawing
 * processors hold. The events have to be sent in the order destroyed, then created, since the
 * state after the first is the starting point of the second.
 */
#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/CTextureProcessor.h"
#include "engine/content/IContentProcessor.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/CAtlasTextureProcessor.h"
#include "engine/nodes/CFontProcessor.h"
#include "engine/scene/CSceneNodeProcessor.h"
#include "engine/video/CVideoDevice.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

// The engine's own processors come registered, each under its type code.
TEST(EngineContentProcessorsTest, RegistersTheEngineProcessors)
{
	// Null for all four arguments is enough for registration: lookup by type needs no device or
	// file system.
	auto manager = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(nullptr, nullptr, nullptr, nullptr));
	for (ContentTypeCode type : {ECT_TEXTURE, ECT_IMAGE, ECT_SOUND, ECT_SOUND_PACK}) {
		IContentProcessor* processor = manager->findProcessor(type);
		ASSERT_NE(processor, nullptr) << type;
		EXPECT_EQ(processor->getTypeCode(), type);
	}
}

// Every content kind has its processor, with its priority, and the processors
// of drawn content let the video device go (9) and take the new one (10).
TEST(EngineContentProcessorsTest, EveryKindWithItsPriorityAndDeviceEvents)
{
	// Irrlicht's null driver draws nothing, so no window or graphics hardware is needed.
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	auto manager = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(device.get(), nullptr, nullptr, nullptr));
	const struct
	{
		ContentTypeCode Type;
		uint32_t Priority;
		// Whether the processor's category mask contains EEC_DEVICE, that is, whether it asks for
		// device events at all.
		bool DeviceEvents;
	} kinds[] = {{ECT_TEXTURE, 1, true}, {ECT_ATLAS_TEXTURE, 0, true}, {ECT_ATLAS_TEXTURE_COLLECTION, 0, false},
		{ECT_IMAGE, 0, false}, {ECT_SCENE_NODE, 0, true}, {ECT_FONT, 0, true}, {ECT_PARTICLE_COLLECTION, 0, false},
		{ECT_PARTICLE_EMITTER, 0, false}, {ECT_SOUND, 1, true}, {ECT_SOUND_PACK, 0, false}};
	// The equal count makes the table complete: a processor registered without a row here fails
	// the test, as does a row without a processor.
	EXPECT_EQ(manager->getProcessorCount(), std::size(kinds));
	for (const auto& kind : kinds) {
		IContentProcessor* processor = manager->findProcessor(kind.Type);
		ASSERT_NE(processor, nullptr) << kind.Type;
		EXPECT_EQ(processor->getPriority(), kind.Priority) << kind.Type;
		EXPECT_EQ((processor->getCategoryMask() & EEC_DEVICE) != 0, kind.DeviceEvents) << kind.Type;
	}

	// The concrete types are needed because getVideoDevice is read from them. A failed cast gives
	// null and stops the test at the assertion, before devicesHeld follows the pointers.
	auto* textures = dynamic_cast<CTextureProcessor*>(manager->findProcessor(ECT_TEXTURE));
	auto* atlases = dynamic_cast<CAtlasTextureProcessor*>(manager->findProcessor(ECT_ATLAS_TEXTURE));
	auto* fonts = dynamic_cast<CFontProcessor*>(manager->findProcessor(ECT_FONT));
	auto* scenes = dynamic_cast<CSceneNodeProcessor*>(manager->findProcessor(ECT_SCENE_NODE));
	ASSERT_TRUE(textures && atlases && fonts && scenes);
	// Reads the four processors afresh on each call, so the same expression serves before and
	// after an event.
	auto devicesHeld = [&] {
		return std::vector<video::CVideoDevice*>{textures->getVideoDevice(), atlases->getVideoDevice(),
			fonts->getVideoDevice(), scenes->getVideoDevice()};
	};
	EXPECT_EQ(devicesHeld(), std::vector<video::CVideoDevice*>(4, device.get()));
	manager->sendDown(ERM_SELF, CScopedEvent<CEventSystemDeviceVideoDriverDestroyed>().get());
	EXPECT_EQ(devicesHeld(), std::vector<video::CVideoDevice*>(4, nullptr));
	// A second wrapper around the same Irrlicht device has an address of its own, so the last
	// comparison tells the new device from the one let go.
	auto other = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	manager->sendDown(ERM_SELF, CScopedEvent<CEventSystemDeviceVideoDriverCreated>(other.get()).get());
	EXPECT_EQ(devicesHeld(), std::vector<video::CVideoDevice*>(4, other.get()));
}

} // namespace
} // namespace korvix
