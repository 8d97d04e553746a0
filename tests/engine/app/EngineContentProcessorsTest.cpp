#include "engine/app/EngineContentProcessors.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/IContentProcessor.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// The engine's own processors come registered, each under its type code.
TEST(EngineContentProcessorsTest, RegistersTheEngineProcessors)
{
	auto manager = CSmartPointer<CContentProcessorsManager>::adopt(
		createEngineContentProcessors(nullptr, nullptr, nullptr, nullptr));
	for (ContentTypeCode type : {ECT_TEXTURE, ECT_IMAGE, ECT_SOUND, ECT_SOUND_PACK}) {
		IContentProcessor* processor = manager->findProcessor(type);
		ASSERT_NE(processor, nullptr) << type;
		EXPECT_EQ(processor->getTypeCode(), type);
	}
}

} // namespace
} // namespace korvix
