/*
 * Drives the XML writer against a fixed block of memory and compares the bytes it leaves there
 * with literal UTF-16LE text. The fixture links three parts: the writer encodes into a memory
 * file, the file stores into a string, and the tests read that string up to the file's position. A
 * last test passes the output to a reader and compares the nodes, so escaping is checked by
 * meaning as well as by bytes.
 */
#include "engine/io/CXMLWriter.h"

#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/XmlNodes.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

// UTF-16LE bytes of text whose characters are all in the basic plane, built
// here independently of the writer's own encoder.
std::string basicPlaneLE(const std::wstring& text)
{
	std::string bytes;
	for (wchar_t c : text) {
		bytes += static_cast<char>(c & 0xFF);
		bytes += static_cast<char>((c >> 8) & 0xFF);
	}
	return bytes;
}

// The member order matters: File gets Buffer's address and Writer gets File, and members are
// constructed in declaration order and destroyed in reverse. Buffer must not be resized during a
// test, because File goes on writing to its original storage.
class CXMLWriterFixture : public ::testing::Test
{
protected:
	CXMLWriterFixture()
	    : Buffer(1 << 16, '\0'),
	      File(CSmartPointer<CMemoryFile>::adopt(
	          new CMemoryFile(Buffer.data(), static_cast<long>(Buffer.size()), "out.xml", false))),
	      Writer(CSmartPointer<IXMLWriter>::adopt(createXMLWriter(File.get())))
	{
	}

	// The file position serves as the count of bytes written, which keeps the unused zero bytes of
	// Buffer out of the comparison.
	std::string written() const { return Buffer.substr(0, static_cast<size_t>(File->getPos())); }

	std::string Buffer;
	CSmartPointer<CMemoryFile> File;
	CSmartPointer<IXMLWriter> Writer;
};

TEST_F(CXMLWriterFixture, WritesTheExactBytes)
{
	Writer->writeXMLHeader();
	// The arguments after the flag are name and value pairs. A pair with a null name or a null
	// value is left out, while an empty value is still written.
	Writer->writeElement(L"Scene", false, L"Name", L"a\"<b", L"Skipped", nullptr, nullptr, L"x", L"Empty", L"");
	Writer->writeLineBreak();
	// Three names meet two values, so C has no partner and is dropped.
	Writer->writeElement(L"Node", true, {L"A", L"B", L"C"}, {L"1", L"2"});
	Writer->writeLineBreak();
	Writer->writeElement(L"Text");
	Writer->writeText(L"x & y\r\n'>");
	Writer->writeClosingTag(L"Text");
	Writer->writeLineBreak();
	Writer->writeElement(L"Group");
	Writer->writeLineBreak();
	Writer->writeElement(L"Leaf", true);
	Writer->writeLineBreak();
	Writer->writeClosingTag(L"Group");
	Writer->writeLineBreak();
	Writer->writeComment(L"note");
	Writer->writeLineBreak();
	Writer->writeClosingTag(L"Scene");
	Writer->writeLineBreak();

	const std::string bytes = written();
	ASSERT_GE(bytes.size(), 4u);
	EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
	EXPECT_EQ(bytes, "\xFF\xFE" + basicPlaneLE(L"<?xml version=\"1.0\"?>\r\n"
	                                           L"<Scene Name=\"a&quot;&lt;b\" Empty=\"\">\r\n"
	                                           L"\t<Node A=\"1\" B=\"2\" />\r\n"
	                                           L"\t<Text>x &amp; y&#xD;&#xA;&apos;&gt;</Text>\r\n"
	                                           L"\t<Group>\r\n"
	                                           L"\t\t<Leaf />\r\n"
	                                           L"\t</Group>\r\n"
	                                           L"<!--note-->\r\n"
	                                           L"</Scene>\r\n"));
}

TEST_F(CXMLWriterFixture, CharactersOutsideTheBasicPlaneAreSurrogatePairs)
{
	// U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00, low
	// byte first in the file. No byte order mark is expected, as the header was not written.
	Writer->writeText(L"\U0001F600\u00E9");
	EXPECT_EQ(written(), std::string("\x3D\xD8\x00\xDE\xE9\x00", 6));
}

TEST_F(CXMLWriterFixture, RefusesNamesThatWouldNotReadBack)
{
	test::CScopedLogCapture log;
	Writer->writeElement(L"a b");
	Writer->writeElement(L"!x", true);
	Writer->writeElement(L"", true);
	Writer->writeClosingTag(L"a b");
	EXPECT_EQ(written(), "");
	EXPECT_TRUE(log.contains("XML name refused, it would not read back: \"a b\"", ELL_ERROR));

	// A bad attribute name costs only its own pair. The missing tab before the element also shows
	// that the refused calls above left no indentation behind.
	Writer->writeElement(L"ok", true, L"x=y", L"1", L"v", L"2");
	EXPECT_EQ(written(), basicPlaneLE(L"<ok v=\"2\" />"));
	EXPECT_TRUE(log.contains("XML name refused, it would not read back: \"x=y\"", ELL_ERROR));

	const struct
	{
		const wchar_t* Name;
		bool Writable;
	} names[] = {{L"Scene", true}, {L"\u00E9t\U0001F600", true}, {L"a:b-c.d_1", true}, {L"", false},
	             {L"a\tb", false}, {L"a<", false},   {L"a>", false}, {L"a&amp;", false},
	             {L"a\"", false},  {L"a'", false},   {L"a/", false}, {L"?x", false}, {L"!x", false},
	             {L"a\rb", false}, {L"a\nb", false}};
	for (const auto& n : names)
		EXPECT_EQ(CXMLWriter::isWritableName(n.Name), n.Writable) << testing::PrintToString(std::wstring(n.Name));
}

TEST_F(CXMLWriterFixture, NullArgumentsWriteNothing)
{
	Writer->writeElement(nullptr, true, L"a", L"b");
	Writer->writeClosingTag(nullptr);
	Writer->writeText(nullptr);
	Writer->writeComment(nullptr);
	EXPECT_EQ(written(), "");

	CSmartPointer<IXMLWriter> noFile = CSmartPointer<IXMLWriter>::adopt(createXMLWriter(nullptr));
	noFile->writeXMLHeader();
	noFile->writeElement(L"a", false, L"k", L"v");
	noFile->writeText(L"t");
	noFile->writeClosingTag(L"a");
	noFile->writeLineBreak();
}

TEST_F(CXMLWriterFixture, ClosingTagAfterTextIsNotIndented)
{
	Writer->writeElement(L"r");
	Writer->writeElement(L"a");
	// Even empty text counts as text. With r still open, the closing tag would otherwise take one
	// tab, as Group's does in the first test.
	Writer->writeText(L"");
	Writer->writeClosingTag(L"a");
	Writer->writeClosingTag(L"r");
	EXPECT_EQ(written(), basicPlaneLE(L"<r>\t<a></a></r>"));
}

TEST_F(CXMLWriterFixture, WriteThenReadGivesTheSameTree)
{
	// The carriage return and line feed have to be written as character references, because an XML
	// parser normalises literal line ends and the text would come back changed.
	const wchar_t* tricky = L"\u00E9\U0001F600 & <tag> \"q\" 'a' \r\n end";
	Writer->writeXMLHeader();
	Writer->writeElement(L"Root", false, L"Value", tricky, L"\u00DCml\U00010348", L"\U00010348");
	Writer->writeLineBreak();
	Writer->writeElement(L"Child", true, L"k", L"");
	Writer->writeLineBreak();
	Writer->writeElement(L"Text");
	Writer->writeText(tricky);
	Writer->writeClosingTag(L"Text");
	Writer->writeLineBreak();
	Writer->writeClosingTag(L"Root");
	Writer->writeLineBreak();

	const std::wstring text = tricky;
	// Breaks followed by a tab appear as text nodes, the bare breaks after Text and Root do not,
	// and the end of Root is listed twice.
	const std::vector<std::wstring> expected = {
	    L"?:",
	    L"El:Root Value=" + text + L" \u00DCml\U00010348=\U00010348",
	    L"T:\r\n\t",
	    L"Em:Child k=",
	    L"T:\r\n\t",
	    L"El:Text",
	    L"T:" + text,
	    L"End:Text",
	    L"End:Root",
	    L"End:Root",
	};
	EXPECT_EQ(test::readNodes(written()), expected);
}

} // namespace
} // namespace korvix::io
