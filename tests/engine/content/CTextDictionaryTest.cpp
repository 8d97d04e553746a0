/*
 * Checks a dictionary of wide texts under narrow keys: replacing %key% references, filling #p
 * markers and loading XML files. The fixture fills four entries before each test; the loading
 * tests clear them first, so that size counts only what came from the files. An absent key comes
 * back wrapped in percent signs, which is how the tests tell it from a key with an empty text.
 */
#include "engine/content/CTextDictionary.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

class CTextDictionaryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FileSystem = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem());
		Dictionary = CSmartPointer<CTextDictionary>::adopt(new CTextDictionary(FileSystem.get()));
		Dictionary->set("Name", L"Quellbay");
		Dictionary->set("Nested", L"see %Name%");
		Dictionary->set("Score", L"#p of #p points");
		Dictionary->set("Five", L"#p#p#p#p#p");
	}

	// Declared before Dictionary and therefore destroyed after it, as the dictionary is built on
	// this file system.
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CTextDictionary> Dictionary;
};

TEST_F(CTextDictionaryTest, ResolveReplacesReferencesOnce)
{
	// The text is scanned once from left to right. A replacement is not scanned again, so
	// "%Nested%" stops at "see %Name%", and a percent sign that opens no known reference stays as
	// it is. In "%Name%%Name%" the middle pair closes one reference and opens the next; it is not
	// the "%%" escape.
	const struct
	{
		const wchar_t* Text;
		const wchar_t* Resolved;
	} cases[] = {
		{L"Welcome to %Name%!", L"Welcome to Quellbay!"},
		{L"%Foo%", L"%Foo%"},
		{L"%%", L"%"},
		{L"a%%b", L"a%b"},
		{L"%Nested%", L"see %Name%"},
		{L"50% off", L"50% off"},
		{L"100%", L"100%"},
		{L"%", L"%"},
		{L"%Name%%Name%", L"QuellbayQuellbay"},
		{L"", L""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Dictionary->resolve(c.Text), c.Resolved) << c.Text;
}

TEST_F(CTextDictionaryTest, LookupAndFormat)
{
	EXPECT_EQ(Dictionary->lookup("Name"), L"Quellbay");
	EXPECT_EQ(Dictionary->lookup("Missing"), L"%Missing%");
	EXPECT_EQ(Dictionary->format("Score", L"3", L"10"), L"3 of 10 points");
	// Parameters fill the markers in order, and a marker left without one stays in the text.
	EXPECT_EQ(Dictionary->format("Five", L"1", L"2", L"3", L"4"), L"1234#p");
	// a parameter holding a marker is not filled again
	EXPECT_EQ(Dictionary->format("Score", L"#p", L"x"), L"#p of x points");
}

TEST_F(CTextDictionaryTest, LoadsBothElementFormsAndLaterFilesWin)
{
	test::CTemporaryFolder folder;
	folder.writeFile("a.xml",
		"<?xml version=\"1.0\"?>\n<Dictionary>\n\t<s n=\"Title\">First &amp; best</s>\n"
		"\t<s n=\"\">ignored</s>\n\t<s n=\"Empty\"></s>\n\t<s n=\"Lines\">one&#xA;two</s>\n</Dictionary>\n"
		"<texts>\n\t<phrase tag=\"Hello\" text=\"Hi\"/>\n\t<phrase text=\"no tag\"/>\n</texts>\n");
	folder.writeFile("b.xml", "<Dictionary><s n=\"Title\">Second</s></Dictionary>");
	Dictionary->clear();
	ASSERT_TRUE(Dictionary->load(folder / "a.xml"));
	EXPECT_EQ(Dictionary->lookup("Title"), L"First & best");
	EXPECT_EQ(Dictionary->lookup("Empty"), L"");
	EXPECT_EQ(Dictionary->lookup("Lines"), L"one\ntwo");
	EXPECT_EQ(Dictionary->lookup("Hello"), L"Hi");
	EXPECT_EQ(Dictionary->lookup(""), L"no tag");
	// Title, Empty, Lines, Hello and the empty key from the phrase without a tag make five; the
	// "s" with an empty key adds nothing.
	EXPECT_EQ(Dictionary->size(), 5u);

	// Loading adds to what is there: the same key is overwritten, the others stay.
	ASSERT_TRUE(Dictionary->load(folder / "b.xml"));
	EXPECT_EQ(Dictionary->lookup("Title"), L"Second");
	EXPECT_EQ(Dictionary->lookup("Hello"), L"Hi");
	EXPECT_FALSE(Dictionary->load(folder / "missing.xml"));
}

// Only an "s" with a key takes a text, and only the first text after it: the
// indentation between the elements belongs to no key.
TEST_F(CTextDictionaryTest, TextsGoOnlyToTheKeyThatWaitsForThem)
{
	test::CTemporaryFolder folder;
	folder.writeFile("c.xml",
		"<Dictionary>\n\t\t<s n=\"\">lost</s>\n\t\t<s n=\"Kept\">kept</s>\n\t\t</Dictionary>\n\t\t"
		"<texts><phrase tag=\"In\" text=\"in\"/></texts><phrase tag=\"Out\" text=\"out\"/>");
	Dictionary->clear();
	ASSERT_TRUE(Dictionary->load(folder / "c.xml"));
	EXPECT_EQ(Dictionary->lookup("Kept"), L"kept");
	// "%%" is the empty key between percent signs, so neither "lost" nor any indentation was
	// stored under it.
	EXPECT_EQ(Dictionary->lookup(""), L"%%");
	EXPECT_EQ(Dictionary->lookup("In"), L"in");
	EXPECT_EQ(Dictionary->lookup("Out"), L"%Out%") << "a phrase outside its texts element";
	EXPECT_EQ(Dictionary->size(), 2u);

	auto withoutFiles = CSmartPointer<CTextDictionary>::adopt(new CTextDictionary(nullptr));
	EXPECT_FALSE(withoutFiles->load(folder / "c.xml"));
}

} // namespace
} // namespace korvix
