/*
 * Checks how an XML content file is searched, refused and handed over, against an in-memory file
 * system and a captured log instead of the disk. A test typically stores a text under a name,
 * wraps the opened file in a CXmlContentFile, then looks at the answer, the manager's folder depth
 * or the log lines. The fixture is built anew for each test, so line counts start at zero.
 */
#include "engine/content/CContentManager.h"
#include "engine/content/CXmlContentFile.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CStubContent.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

struct CXmlContentFileTest : public ::testing::Test
{
	CSmartPointer<irr::io::IReadFile> open(const std::string& name, const std::string& text)
	{
		Files->Files[name] = text;
		return CSmartPointer<irr::io::IReadFile>::adopt(Files->openFile(name));
	}

	// Members are built top down and destroyed bottom up: the manager takes the file system in its
	// constructor and goes away before it, and the capture outlasts both.
	test::CScopedLogCapture Log;
	CSmartPointer<test::CMemoryFileSystem> Files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	CSmartPointer<CContentManager> Manager =
		CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, Files.get(), nullptr));
};

TEST_F(CXmlContentFileTest, TheRootIsTheFirstElementAndAnElementIsFoundAtAnyDepth)
{
	// Fonts and Fontx guard against a match on a mere prefix, while Other shows an element that is
	// found without being the root.
	const struct
	{
		const char* Text;
		bool IsRoot;
		bool Found;
	} cases[] = {
		{"", false, false},
		{"just text", false, false},
		{"<Font/>", true, true},
		{"<?xml version=\"1.0\"?>\n<!-- a note --><Font Type=\"Bitmap\"/>", true, true},
		{"<Other><Font/></Other>", false, true},
		{"<Fonts><Fontx/></Fonts>", false, false},
	};
	int serial = 0;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Text);
		const std::string name = "case" + std::to_string(++serial) + ".xml";
		// Both questions read forward through the XML, so each gets its own freshly opened file.
		auto first = open(name, c.Text);
		CXmlContentFile root(Manager.get(), Files.get(), first.get());
		ASSERT_TRUE(root.getReader());
		EXPECT_EQ(root.isRoot(L"Font"), c.IsRoot);
		auto second = open(name, c.Text);
		CXmlContentFile anywhere(Manager.get(), Files.get(), second.get());
		const bool found = anywhere.findElement(L"Font");
		EXPECT_EQ(found, c.Found);
		if (found) {
			EXPECT_EQ(anywhere.getReader()->getNodeName(), L"Font");
		}
	}
}

TEST_F(CXmlContentFileTest, TheFolderIsPushedOnlyWhileTheContentReads)
{
	auto file = open("fonts/big.kfnt", "<Font/>");
	CXmlContentFile xml(Manager.get(), Files.get(), file.get());
	EXPECT_EQ(xml.getFileName(), "fonts/big.kfnt");
	// The callback's own result comes back out of readInFolder, here the depth seen from within: 2
	// while reading, 1 again afterwards.
	const unsigned inside = xml.readInFolder([&] { return Manager->getFolderDepth(); });
	EXPECT_EQ(inside, 2u);
	EXPECT_EQ(Manager->getFolderDepth(), 1u);
	// without a manager there is nothing to push
	CXmlContentFile alone(nullptr, nullptr, file.get());
	EXPECT_TRUE(alone.readInFolder([] { return true; }));
}

TEST_F(CXmlContentFileTest, ARefusalLogsTheReasonWithTheFileAndAnswersNull)
{
	auto file = open("fonts/bad.kfnt", "<Other/>");
	CXmlContentFile xml(Manager.get(), Files.get(), file.get());
	// The null answer lets a loader log and leave in one return statement; without a level the
	// line counts as an error.
	EXPECT_EQ(xml.refuse("Not a bitmap font"), nullptr);
	EXPECT_EQ(xml.refuse("Only a warning", ELL_WARNING), nullptr);
	ASSERT_EQ(Log.sink().Lines.size(), 2u);
	EXPECT_EQ(Log.sink().Lines[0].Text, "Not a bitmap font");
	EXPECT_EQ(Log.sink().Lines[0].Source, "fonts/bad.kfnt");
	EXPECT_EQ(Log.sink().Lines[0].Level, ELL_ERROR);
	EXPECT_EQ(Log.sink().Lines[1].Level, ELL_WARNING);
}

TEST_F(CXmlContentFileTest, ALoadHandsTheOneReferenceOverAndSaysSo)
{
	auto file = open("fonts/good.kfnt", "<Font/>");
	CXmlContentFile xml(Manager.get(), Files.get(), file.get());
	auto made = CSmartPointer<test::CStubContent>::adopt(new test::CStubContent(ContentId(), ECT_FONT, 0));
	test::CStubContent* raw = made.get();
	CContent* handed = xml.loaded(made, "font");
	EXPECT_EQ(handed, raw);
	// The pointer is emptied and the count stays at 1, so the caller now owns the only reference
	// and has to drop it.
	EXPECT_FALSE(made);
	EXPECT_EQ(handed->getReferenceCount(), 1);
	handed->drop();
	ASSERT_EQ(Log.sink().Lines.size(), 1u);
	EXPECT_EQ(Log.sink().Lines[0].Text, "Loaded font");
	EXPECT_EQ(Log.sink().Lines[0].Source, "fonts/good.kfnt");
	EXPECT_EQ(Log.sink().Lines[0].Level, ELL_INFORMATION);
}

TEST_F(CXmlContentFileTest, WithoutAFileThereIsNoReaderNorWriterAndNothingIsLogged)
{
	CXmlContentFile xml(Manager.get(), Files.get(), nullptr);
	EXPECT_FALSE(xml.getReader());
	EXPECT_FALSE(xml.isRoot(L"Font"));
	EXPECT_FALSE(xml.findElement(L"Font"));
	EXPECT_FALSE(createXmlContentWriter(Files.get(), nullptr));
	EXPECT_TRUE(Log.sink().Lines.empty());
}

} // namespace
} // namespace korvix
