/*
 * Checks how the manager keeps one processor per type code and how it passes device events on.
 * Stub processors from makeProcessor stand in for real ones; a tag names each stub in the call
 * list they share, so one vector shows both who was reached and in what order. Ownership is
 * checked through reference counts, where the test's own smart pointers account for one reference
 * each.
 */
#include "engine/content/CContentProcessorsManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CStubContentProcessor.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

using test::CStubContentProcessor;

// Type codes no engine processor uses.
constexpr ContentTypeCode TypeA = makeContentTypeCode("tsta");
constexpr ContentTypeCode TypeB = makeContentTypeCode("tstb");

CSmartPointer<CStubContentProcessor> makeProcessor(ContentTypeCode type, const std::string& tag,
	bool deviceEvents = false, std::vector<std::string>* calls = nullptr)
{
	auto processor =
		CSmartPointer<CStubContentProcessor>::adopt(new CStubContentProcessor(type, 0, 0, deviceEvents, calls));
	processor->Tag = tag;
	return processor;
}

TEST(CContentProcessorsManagerTest, FindsTheFirstProcessorOfATypeAndRefusesASecond)
{
	test::CScopedLogCapture log;
	auto manager = CSmartPointer<CContentProcessorsManager>::adopt(
		new CContentProcessorsManager());
	auto first = makeProcessor(TypeA, "first");
	auto second = makeProcessor(TypeA, "second");
	auto other = makeProcessor(TypeB, "other");

	// A null processor is skipped without a log line. The empty-log check below covers this call
	// and the two accepted processors, so it has to run before the duplicate is added.
	manager->addProcessor(nullptr);
	manager->addProcessor(first.get());
	manager->addProcessor(other.get());
	EXPECT_TRUE(log.sink().Lines.empty());
	manager->addProcessor(second.get());

	EXPECT_EQ(manager->findProcessor(TypeA), first.get());
	EXPECT_EQ(manager->findProcessor(TypeB), other.get());
	EXPECT_EQ(manager->findProcessor(makeContentTypeCode("none")), nullptr);
	// the registry holds one reference to each processor it took, none to the refused one
	EXPECT_EQ(first->getReferenceCount(), 2);
	EXPECT_EQ(second->getReferenceCount(), 1);
	ASSERT_EQ(log.sink().Lines.size(), 1u);
	// The type is printed as a number. The four characters are packed with the first in the lowest
	// byte, so "tsta" is 0x61747374, which is 1635021684.
	EXPECT_EQ(log.sink().Lines[0].Text, "IContentProcessor for the type #1635021684 is already present");
	EXPECT_EQ(log.sink().Lines[0].Source, "CContentProcessorsManager");
	EXPECT_EQ(log.sink().Lines[0].Level, ELL_WARNING);

	// Destroying the manager gives back its reference, so the count falls from 2 to the test's own
	// 1.
	manager = nullptr;
	EXPECT_EQ(first->getReferenceCount(), 1);
}

// A device event reaches, in the order of registration, only the processors
// that listen to device events; the manager's own driver follows events 9 and 10.
TEST(CContentProcessorsManagerTest, DeviceEventsGoToDeviceProcessorsAndMoveTheDriver)
{
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
	ASSERT_TRUE(irrlicht);
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), nullptr));
	irr::video::IVideoDriver* driver = device->getVideoDriver();
	auto manager = CSmartPointer<CContentProcessorsManager>::adopt(
		new CContentProcessorsManager(device.get()));
	EXPECT_EQ(manager->getCategoryMask() & EEC_DEVICE, static_cast<uint32_t>(EEC_DEVICE));

	std::vector<std::string> calls;
	auto texture = makeProcessor(makeContentTypeCode("tstt"), "texture", true, &calls);
	// Registered between the two listening stubs with device events off, so a missing filter would
	// show up as an "image" entry in the middle of the list.
	auto image = makeProcessor(makeContentTypeCode("tsti"), "image", false, &calls);
	auto sound = makeProcessor(makeContentTypeCode("tsts"), "sound", true, &calls);
	manager->addProcessor(texture.get());
	manager->addProcessor(image.get());
	manager->addProcessor(sound.get());

	CScopedEvent<CEventSystemDeviceVideoDriverDestroyed> destroyed;
	// route gives false although the manager and two stubs handled the event. After event 9 the
	// manager must no longer hand out the old driver; event 10 carries the device from which it
	// takes the driver again.
	EXPECT_FALSE(manager->route(ERM_SELF_THEN_DOWN, destroyed.get()));
	EXPECT_EQ(manager->getVideoDriver(), nullptr);

	CScopedEvent<CEventSystemDeviceVideoDriverCreated> created(device.get());
	EXPECT_FALSE(manager->route(ERM_SELF_THEN_DOWN, created.get()));
	EXPECT_EQ(manager->getVideoDriver(), driver);

	// an event of another category reaches none of them
	CScopedEvent<CEventSystemFlowDraw> draw;
	manager->sendDown(ERM_SELF_THEN_DOWN, draw.get());

	EXPECT_EQ(calls, (std::vector<std::string>{"texture event 9", "sound event 9", "texture event 10",
						 "sound event 10"}));
}

} // namespace
} // namespace korvix
