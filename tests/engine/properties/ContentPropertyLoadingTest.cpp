#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/properties/CPropertyDataFont.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CStubContentProcessor.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// A content-valued property names its content relative to the file being
// read and loads it through the real content manager.
TEST(ContentPropertyLoading, TextLoadsThroughTheManagerAndWritesBackRelative)
{
	auto files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	files->Files["scenes/fonts/big.kfnt"] = "font";
	// a bare registry: the engine's own font processor would take the place of the stub
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager());
	auto fonts = CSmartPointer<test::CStubContentProcessor>::adopt(new test::CStubContentProcessor(ECT_FONT, ECF_SHARED));
	processors->addProcessor(fonts.get());
	auto manager =
		CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, files.get(), processors.get()));

	manager->pushFolder("scenes/Main.kscn");
	auto font = CSmartPointer<CPropertyDataFont>::adopt(new CPropertyDataFont(nullptr, manager.get()));
	font->fromString("fonts/big.kfnt");
	EXPECT_EQ(fonts->Loads, 1);
	EXPECT_EQ(font->toString(), "fonts/big.kfnt");

	// no name asks for nothing and keeps the value
	font->fromString("");
	EXPECT_EQ(fonts->Loads, 1);
	EXPECT_EQ(font->toString(), "fonts/big.kfnt");

	// a name that does not load clears the value
	font->fromString("fonts/missing.kfnt");
	EXPECT_EQ(font->toString(), "");
	manager->popFolder();
}

} // namespace
} // namespace korvix
