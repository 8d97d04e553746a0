/*
 * Checks the XML reader from raw bytes to reported nodes, including how it treats broken input.
 * Most tests pass a table of documents through readNodes, which turns each node into a short
 * string, and compare the whole sequence. Others hand createXMLReader a file with scripted
 * answers, to check sizes, start positions and logged warnings. The fixture keeps one reader open
 * so that attribute lookups can be tested between calls to read(). The entity list is shared by
 * all readers, so an entry added in one test is still there for later ones.
 */
#include "engine/io/CXMLReaderImpl.h"

#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/XmlNodes.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvix::io {
namespace {

using test::readNodes;
using Nodes = std::vector<std::wstring>;

// In Expected, El is an element, Em an empty element, End a closing tag, T a text, C a comment, D
// a CDATA section and ?: an unknown node. The name or data follows the colon, then the attributes
// as name=value. A lone "-" stands for a read that succeeded without giving any node.
struct SDocumentCase
{
	const char* Name;
	std::string Bytes;
	Nodes Expected;
};

// A literal with a 0 character inside would be cut there when converted from const char*, so the
// two halves are joined around it.
std::string withNul(const char* before, const char* after) { return std::string(before) + '\0' + after; }

TEST(CXMLReaderImplTest, NodeSequence)
{
	// Some results are easy to misread. Any <! construct is cut like a comment, losing two
	// characters at each end: <!DOCTYPE x [<!ENTITY y 'z'>]> loses "DO" and ">]". In <r></r>\r\n
	// the two trailing blanks are too short for a text, yet read() succeeds once more with the
	// state unchanged, so End:r appears twice. The same happens with "tail" after the last tag.
	const SDocumentCase cases[] = {
	    {"empty element, slash after the name", "<a/>", {L"Em:a"}},
	    {"empty element, blank before the slash", "<a />", {L"Em:a"}},
	    {"empty element, blank after the slash", "<a/ >", {L"Em:a"}},
	    {"element and end", "<a></a>", {L"El:a", L"End:a"}},
	    {"closing tag keeps its blank", "<a></a >", {L"El:a", L"End:a "}},
	    {"quotes of both kinds, in document order", "<a x='1\"2' y=\"3\"/>", {L"Em:a x=1\"2 y=3"}},
	    {"blanks around the equals sign", "<a x = '1'\ty=\"2\"\r\n/>", {L"Em:a x=1 y=2"}},
	    {"duplicate attributes are kept", "<a k=\"1\" k=\"2\"/>", {L"Em:a k=1 k=2"}},
	    {"two blanks are no node", "<a>  </a>", {L"El:a", L"End:a"}},
	    {"three blanks are a text", "<a>   </a>", {L"El:a", L"T:   ", L"End:a"}},
	    {"one letter is a text", "<a>x</a>", {L"El:a", L"T:x", L"End:a"}},
	    {"text is not trimmed", "<a> x </a>", {L"El:a", L"T: x ", L"End:a"}},
	    {"declaration is an unknown node", "<?xml version=\"1.0\"?><a/>", {L"?:", L"Em:a"}},
	    {"unknown node keeps the previous name", "<a/><?pi x?>", {L"Em:a", L"?:a"}},
	    {"comment", "<!-- hi --><a/>", {L"C: hi ", L"Em:a"}},
	    {"comment holding a less-than sign", "<!-- a < b --><a/>", {L"C: a < b ", L"Em:a"}},
	    {"comment holding a greater-than sign", "<!-- a > b --><a/>", {L"C: a > b ", L"Em:a"}},
	    {"other <! construct nests", "<!DOCTYPE x [<!ENTITY y 'z'>]><a/>", {L"C:CTYPE x [<!ENTITY y 'z'", L"Em:a"}},
	    {"CDATA is unchanged", "<![CDATA[x<y &amp;]]><a/>", {L"D:x<y &amp;", L"Em:a"}},
	    {"line breaks are layout", "<r>\r\n<a/>\r\n</r>", {L"El:r", L"Em:a", L"End:r"}},
	    {"a line break and a tab are a text", "<r>\r\n\t<a/></r>", {L"El:r", L"T:\r\n\t", L"Em:a", L"End:r"}},
	    {"trailing line break repeats the last node", "<r></r>\r\n", {L"El:r", L"End:r", L"End:r"}},
	    {"text after the last tag is never reported", "<a/>tail", {L"Em:a", L"Em:a"}},
	    {"text without any tag", "just text", {L"-"}},
	    {"empty document", "", {}},
	    {"a 0 character ends the document", withNul("<a>", "</a>"), {L"El:a"}},
	    {"a 0 character inside a text", withNul("<a>x", "</a>"), {L"El:a", L"El:a"}},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

TEST(CXMLReaderImplTest, MalformedInputEndsTheDocument)
{
	// A construct cut by the end of input is still reported once, with whatever was gathered. In
	// <b/><a x="1" the attribute is kept but the name a is not, so the previous name shows and the
	// node reads El:b x=1. A CDATA section without its end gives empty data, while an open comment
	// keeps its text.
	const SDocumentCase cases[] = {
	    {"\"<![\" at the end", "<![", {L"D:"}},
	    {"CDATA never closed", "<a/><![CDATA[abc", {L"Em:a", L"D:"}},
	    {"CDATA closing inside its opening", "<![CDATA]]><a/>", {L"D:"}},
	    {"\"<!>\"", "<!><a/>", {L"C:", L"Em:a"}},
	    {"\"<!a>\"", "<!a><a/>", {L"C:", L"Em:a"}},
	    {"\"<!-->\"", "<!--><a/>", {L"C:", L"Em:a"}},
	    {"\"<!\" at the end", "<!", {L"C:"}},
	    {"comment never closed", "<!-- open", {L"C: open"}},
	    {"lone less-than sign", "<", {L"El:"}},
	    {"element never closed", "<abc", {L"El:"}},
	    {"tag keeps attributes, not its name", "<b/><a x=\"1\"", {L"Em:b", L"El:b x=1"}},
	    {"attribute without value", "<a x=", {L"El:"}},
	    {"attribute without closing quote", "<a x=\"1", {L"El:"}},
	    {"slash at the end", "<a /", {L"Em:"}},
	    {"closing tag never closed", "<a></a", {L"El:a", L"End:a"}},
	    {"declaration never closed", "<?xml", {L"?:"}},
	    {"other <! construct never closed", "<!DOCTYPE x", {L"C:CTYPE x"}},
	    {"unbalanced tags are reported as they come", "</b><a>", {L"End:b", L"El:a"}},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

TEST(CXMLReaderImplTest, ADocumentCutShortIsReportedOnceAtItsEnd)
{
	// A null warning means that nothing may be logged. Tags cut short count as open, even <a /
	// which is reported as an empty element: with <r> before it that makes 2. A cut closing tag
	// such as </r does not close its element, so 1 stays open. A stray closing tag gives no
	// warning.
	const std::pair<const char*, const char*> cases[] = {
	    {"<r><a/></r>", nullptr},
	    {"<r></r>\r\n", nullptr},
	    {"</b><a></a>", nullptr},
	    {"", nullptr},
	    {"<r><a>", "XML document ends with elements still open: test.xml (2 open)"},
	    {"<r><a></a>", "XML document ends with elements still open: test.xml (1 open)"},
	    {"<r><a x=\"1", "XML document ends with elements still open: test.xml (2 open)"},
	    {"<r><a /", "XML document ends with elements still open: test.xml (2 open)"},
	    {"<r><!-- cut", "XML document ends with elements still open: test.xml (1 open)"},
	    {"<r></r", "XML document ends with elements still open: test.xml (1 open)"},
	};
	for (const auto& [document, warning] : cases) {
		// A new capture for each document keeps the line count below to that document alone.
		test::CScopedLogCapture log;
		readNodes(document);
		if (!warning) {
			EXPECT_TRUE(log.sink().Lines.empty()) << document;
			continue;
		}
		// This must stop the test on failure, because the next lines index the first entry.
		ASSERT_EQ(log.sink().Lines.size(), 1u) << document;
		EXPECT_EQ(log.sink().Lines[0].Text, warning) << document;
		EXPECT_EQ(log.sink().Lines[0].Level, ELL_WARNING) << document;
	}
}

TEST(CXMLReaderImplTest, Entities)
{
	// Entities are matched exactly: &#xA; becomes a line feed, but &#xa; and &#10; stay as
	// written. An ampersand that starts no known entity is kept. Replacement applies to attribute
	// values and text, not to element or attribute names.
	const SDocumentCase cases[] = {
	    {"the seven entities", "<a v=\"&amp;&lt;&gt;&quot;&apos;&#xD;&#xA;\"/>", {L"Em:a v=&<>\"'\r\n"}},
	    {"lower-case hexadecimal stays", "<a v=\"&#xa;\"/>", {L"Em:a v=&#xa;"}},
	    {"decimal reference stays", "<a v=\"&#10;\"/>", {L"Em:a v=&#10;"}},
	    {"unknown entity and lone ampersand stay", "<a v=\"&nbsp; & &\"/>", {L"Em:a v=&nbsp; & &"}},
	    {"character after the last entity is kept", "<a v=\"&amp;x\"/>", {L"Em:a v=&x"}},
	    {"entity cut short", "<a v=\"x&am\"/>", {L"Em:a v=x&am"}},
	    {"entities in text", "<a>1 &lt; 2 &amp;&amp; 3</a>", {L"El:a", L"T:1 < 2 && 3", L"End:a"}},
	    {"names are taken as written", "<a&amp; b&lt;=\"1\"/>", {L"Em:a&amp; b&lt;=1"}},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

// The same document in every form the reader detects.
TEST(CXMLReaderImplTest, Encodings)
{
	// Writes the byte order mark, then each 16-bit unit. U+00E9 becomes E9 00 in little-endian
	// order and 00 E9 in big-endian order.
	auto utf16 = [](const std::u16string& text, bool bigEndian) {
		std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
		for (char16_t unit : text) {
			const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
			bytes += bigEndian ? high : low;
			bytes += bigEndian ? low : high;
		}
		return bytes;
	};
	auto utf32 = [](const std::u32string& text, bool bigEndian) {
		// These marks contain 0 bytes, so the length 4 is given explicitly; without it the string
		// would end at the first 0.
		std::string bytes = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
		for (char32_t c : text)
			for (int i = 0; i < 4; ++i)
				bytes += static_cast<char>(c >> (8 * (bigEndian ? 3 - i : i)));
		return bytes;
	};
	// Every encoding must give these same nodes. U+1F600 lies above 16 bits, so it exercises
	// four-byte UTF-8 and surrogate pairs in UTF-16.
	const Nodes expected = {L"El:a v=\u00E9\U0001F600", L"T:x\u20AC\U0001F600", L"End:a"};
	const SDocumentCase cases[] = {
	    {"UTF-8 with mark", "\xEF\xBB\xBF<a v=\"\xC3\xA9\xF0\x9F\x98\x80\">x\xE2\x82\xAC\xF0\x9F\x98\x80</a>", expected},
	    {"UTF-16LE", utf16(u"<a v=\"\u00E9\U0001F600\">x\u20AC\U0001F600</a>", false), expected},
	    {"UTF-16BE", utf16(u"<a v=\"\u00E9\U0001F600\">x\u20AC\U0001F600</a>", true), expected},
	    {"UTF-32LE", utf32(U"<a v=\"\u00E9\U0001F600\">x\u20AC\U0001F600</a>", false), expected},
	    {"UTF-32BE", utf32(U"<a v=\"\u00E9\U0001F600\">x\u20AC\U0001F600</a>", true), expected},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

TEST(CXMLReaderImplTest, EncodingEdges)
{
	// Without a mark each byte is one character, so C3 A9 gives two characters; with the UTF-8
	// mark it gives U+00E9. Invalid input becomes U+FFFD without swallowing what follows: in C3
	// followed by </a> the closing tag is still found. The bytes 00 D8 are the little-endian unit
	// D800, a surrogate without its partner. The explicit lengths are needed because these strings
	// hold 0 bytes.
	const SDocumentCase cases[] = {
	    {"UTF-8 with mark: one e with acute", "\xEF\xBB\xBF<a v=\"\xC3\xA9\"/>", {L"Em:a v=\u00E9"}},
	    {"no mark: bytes are ISO 8859-1", "<a v=\"\xC3\xA9\"/>", {L"Em:a v=\u00C3\u00A9"}},
	    {"no mark: one ISO 8859-1 byte", "<a v=\"\xE9\"/>", {L"Em:a v=\u00E9"}},
	    {"UTF-8 cut short keeps the markup after it", "\xEF\xBB\xBF<a>\xC3</a>", {L"El:a", L"T:\uFFFD", L"End:a"}},
	    {"UTF-16 lone surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 18), {L"El:a", L"T:\uFFFD", L"End:a"}},
	    {"UTF-16 odd trailing byte is dropped", std::string("\xFF\xFE<\0a\0/\0>\0<", 11), {L"Em:a"}},
	    {"UTF-32 above the code range", std::string("\xFF\xFE\0\0<\0\0\0a\0\0\0>\0\0\0\0\0\x11\0", 20), {L"El:a", L"El:a"}},
	    {"mark only", "\xFF\xFE", {}},
	    {"UTF-8 mark only", "\xEF\xBB\xBF", {}},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

// A file that reports one size and yields fewer bytes.
class CShortReadFile : public irr::io::IReadFile
{
public:
	CShortReadFile(std::string bytes, long reportedSize) : Bytes(std::move(bytes)), ReportedSize(reportedSize) {}
	irr::s32 read(void* buffer, irr::u32 sizeToRead) override
	{
		// Counted so that a test can prove the reader refused a file without reading from it.
		++Reads;
		// Each call starts again at the first byte, so a caller that retried after a short read
		// would get the same bytes twice.
		const size_t n = std::min<size_t>(sizeToRead, Bytes.size());
		Bytes.copy(static_cast<char*>(buffer), n);
		return static_cast<irr::s32>(n);
	}
	bool seek(long, bool) override { return false; }
	long getSize() const override { return ReportedSize; }
	long getPos() const override { return 0; }
	const irr::io::path& getFileName() const override { return Name; }

	int Reads = 0;

private:
	std::string Bytes;
	long ReportedSize;
	irr::io::path Name = "short.xml";
};

TEST(CXMLReaderImplTest, FilesThatGiveLessThanTheySay)
{
	{
		test::CScopedLogCapture log;
		// The file yields 12 bytes, 10 for the first element and 2 for <b, although it reports
		// 4096. The cut element still makes the second read() succeed; only the third fails.
		CShortReadFile file("<a x=\"1\"/><b", 4096);
		CSmartPointer<IXMLReader> reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(&file));
		ASSERT_TRUE(reader->read());
		EXPECT_EQ(test::describeNode(*reader), L"Em:a x=1");
		EXPECT_TRUE(reader->read());
		EXPECT_FALSE(reader->read());
		EXPECT_TRUE(log.contains("XML document read short: short.xml (12 of 4096 bytes)", ELL_WARNING));
	}
	{
		test::CScopedLogCapture log;
		// 1L << 40 is 1099511627776, the number expected in the message.
		CShortReadFile file("<a/>", 1L << 40);
		CSmartPointer<IXMLReader> reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(&file));
		EXPECT_FALSE(reader->read());
		EXPECT_EQ(file.Reads, 0) << "a size above the limit is refused before reading";
		EXPECT_TRUE(log.contains("XML document too large: short.xml (1099511627776 bytes)", ELL_ERROR));
	}
	{
		// A file that promises 10 bytes and gives none leaves an empty document, so the first
		// read() already fails.
		CShortReadFile file("", 10);
		CSmartPointer<IXMLReader> reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(&file));
		EXPECT_FALSE(reader->read());
	}
	// Without a file there is still a reader object, which has no nodes and keeps the type
	// EXML_NONE.
	CSmartPointer<IXMLReader> noFile = CSmartPointer<IXMLReader>::adopt(createXMLReader(nullptr));
	EXPECT_FALSE(noFile->read());
	EXPECT_EQ(noFile->getNodeType(), EXML_NONE);
}

// A file whose answers are set apart: the size and position it reports, the
// bytes it writes into the buffer and the count it answers for them.
class CScriptedReadFile : public irr::io::IReadFile
{
public:
	CScriptedReadFile(std::string written, long answered, long reportedSize, long position)
	    : Written(std::move(written)), Answered(answered), ReportedSize(reportedSize), Position(position)
	{
	}
	irr::s32 read(void* buffer, irr::u32 sizeToRead) override
	{
		Written.copy(static_cast<char*>(buffer), std::min<size_t>(sizeToRead, Written.size()));
		// The answer is capped by the request but independent of what was copied, so the buffer
		// can hold more bytes than the count admits.
		return static_cast<irr::s32>(std::min<long>(Answered, static_cast<long>(sizeToRead)));
	}
	bool seek(long, bool) override { return false; }
	long getSize() const override { return ReportedSize; }
	long getPos() const override { return Position; }
	const irr::io::path& getFileName() const override { return Name; }

private:
	std::string Written;
	long Answered;
	long ReportedSize;
	long Position;
	irr::io::path Name = "scripted.xml";
};

TEST(CXMLReaderImplTest, ReadsWhatTheFileAnswersFromItsPosition)
{
	// With size 11 and position 7, 11 - 7 = 4 bytes remain, so an answer of 4 is complete and
	// nothing is logged. In the second case the buffer receives <a/><b/> but the answer is 4, so
	// <b/> must not be parsed. MaxDocumentSize itself is accepted and gives only the short-read
	// warning; one byte more is refused and gives no nodes.
	const struct
	{
		const char* Name;
		std::string Written;
		long Answered;
		long ReportedSize;
		long Position;
		Nodes Expected;
		const char* Warning;
	} cases[] = {
	    {"the rest after the position", "<a/>", 4, 11, 7, {L"Em:a"}, nullptr},
	    {"bytes past the answered count", "<a/><b/>", 4, 8, 0, {L"Em:a"},
	     "XML document read short: scripted.xml (4 of 8 bytes)"},
	    {"a document of the largest size", "<a/>", 4, CXMLReaderImpl::MaxDocumentSize, 0, {L"Em:a"},
	     "XML document read short: scripted.xml (4 of 67108864 bytes)"},
	    {"one byte above it", "<a/>", 4, CXMLReaderImpl::MaxDocumentSize + 1, 0, {},
	     "XML document too large: scripted.xml (67108865 bytes)"},
	};
	for (const auto& c : cases) {
		test::CScopedLogCapture log;
		CScriptedReadFile file(c.Written, c.Answered, c.ReportedSize, c.Position);
		CSmartPointer<IXMLReader> reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(&file));
		Nodes nodes;
		while (reader->read())
			nodes.push_back(test::describeNode(*reader));
		EXPECT_EQ(nodes, c.Expected) << c.Name;
		if (!c.Warning) {
			EXPECT_TRUE(log.sink().Lines.empty()) << c.Name;
			continue;
		}
		ASSERT_EQ(log.sink().Lines.size(), 1u) << c.Name;
		EXPECT_EQ(log.sink().Lines[0].Text, c.Warning) << c.Name;
	}
}

// Characters above U+FFFF are already two units in the text, so writing unit by unit keeps the
// surrogate pair in order. Only the bytes inside a unit change places with bigEndian.
std::string utf16Bytes(const std::u16string& text, bool bigEndian)
{
	std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
	for (char16_t unit : text) {
		const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
		bytes += bigEndian ? high : low;
		bytes += bigEndian ? low : high;
	}
	return bytes;
}

// Each character takes four bytes. Big-endian order shifts by 24, 16, 8 and 0, so U+20AC becomes
// 00 00 20 AC; little-endian order reverses this to AC 20 00 00.
std::string utf32Bytes(const std::u32string& text, bool bigEndian)
{
	std::string bytes = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
	for (char32_t c : text)
		for (int i = 0; i < 4; ++i)
			bytes += static_cast<char>(c >> (8 * (bigEndian ? 3 - i : i)));
	return bytes;
}

// Marks are told apart by every byte, never read past the end of a short
// document, and a 0 character ends the text in every form.
TEST(CXMLReaderImplTest, MarksAndZerosInEveryForm)
{
	// In UTF-16LE, U+0100 is 00 01, so that document begins FF FE 00 01 and differs from the
	// UTF-32LE mark FF FE 00 00 only in the fourth byte. An incomplete mark is read as ordinary
	// characters: FE alone is text without a tag, whereas 00 00 FE ends at its first character.
	// The length 8 covers three characters, the 0 and the four of </a>.
	const SDocumentCase cases[] = {
	    {"three bytes of a UTF-32BE mark", std::string("\0\0\xFE", 3), {}},
	    {"UTF-16LE mark and one byte", std::string("\xFF\xFE\0", 3), {}},
	    {"one byte of a UTF-16BE mark", "\xFE", {L"-"}},
	    {"one byte of a UTF-16LE mark", "\xFF", {L"-"}},
	    {"two bytes of a UTF-8 mark", "\xEF\xBB", {L"-"}},
	    {"UTF-16LE starting with a 0 low byte", utf16Bytes(u"\u0100<a/>", false), {L"T:\u0100", L"Em:a"}},
	    {"UTF-16LE 0 character", utf16Bytes(std::u16string(u"<a>\0</a>", 8), false), {L"El:a"}},
	    {"UTF-16BE 0 character", utf16Bytes(std::u16string(u"<a>\0</a>", 8), true), {L"El:a"}},
	    {"UTF-32LE 0 character", utf32Bytes(std::u32string(U"<a>\0</a>", 8), false), {L"El:a"}},
	    {"UTF-32BE 0 character", utf32Bytes(std::u32string(U"<a>\0</a>", 8), true), {L"El:a"}},
	    {"UTF-8 0 character", withNul("\xEF\xBB\xBF<a>", "</a>"), {L"El:a"}},
	};
	for (const SDocumentCase& c : cases)
		EXPECT_EQ(readNodes(c.Bytes), c.Expected) << c.Name;
}

TEST(CXMLReaderImplTest, ReadsFromTheFilePosition)
{
	std::string bytes = "<skip/><a/>";
	CSmartPointer<CMemoryFile> file = CSmartPointer<CMemoryFile>::adopt(
	    new CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "m.xml", false));
	// <skip/> is seven bytes long, so reading starts exactly at <a/>.
	ASSERT_TRUE(file->seek(7));
	CSmartPointer<IXMLReader> reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(file.get()));
	ASSERT_TRUE(reader->read());
	EXPECT_EQ(test::describeNode(*reader), L"Em:a");
	EXPECT_FALSE(reader->read());
}

class CXMLReaderFixture : public ::testing::Test
{
protected:
	void open(const std::string& text)
	{
		// The text is copied into the fixture because the file works on this buffer without owning
		// it; a temporary argument would be gone once open() returns.
		Bytes = text;
		File = CSmartPointer<CMemoryFile>::adopt(
		    new CMemoryFile(Bytes.data(), static_cast<long>(Bytes.size()), "fixture.xml", false));
		Reader = CSmartPointer<IXMLReader>::adopt(createXMLReader(File.get()));
	}

	// Members are destroyed in reverse order, so the buffer outlives the file and the reader that
	// depend on it.
	std::string Bytes;
	CSmartPointer<CMemoryFile> File;
	CSmartPointer<IXMLReader> Reader;
};

TEST_F(CXMLReaderFixture, OtherNodesLeaveTheElementsAttributesAndEmptyFlag)
{
	open("<a k=\"v\"/>text<!--c--><?p?><![CDATA[d]]></a>");
	ASSERT_TRUE(Reader->read());
	// The kinds are listed in document order. None of these nodes touches the attributes or the
	// empty flag of <a>, so k can still be looked up; the closing tag afterwards clears both.
	for (EXmlNode kind : {EXML_TEXT, EXML_COMMENT, EXML_UNKNOWN, EXML_CDATA}) {
		ASSERT_TRUE(Reader->read());
		EXPECT_EQ(Reader->getNodeType(), kind);
		EXPECT_TRUE(Reader->isEmptyElement()) << kind;
		EXPECT_EQ(Reader->getAttributeValue(L"k"), L"v") << kind;
	}
	ASSERT_TRUE(Reader->read());
	EXPECT_EQ(Reader->getNodeType(), EXML_ELEMENT_END);
	EXPECT_FALSE(Reader->isEmptyElement());
	EXPECT_EQ(Reader->getAttributeCount(), 0);
}

TEST_F(CXMLReaderFixture, AttributeLookups)
{
	// Duplicates keep their own index: 0 and 1 are both k, and 2 is s. Index 3 and -1 are out of
	// range and give an empty string.
	open("<a k=\"1\" k=\"2\" s=\"x\"/>");
	ASSERT_TRUE(Reader->read());
	EXPECT_EQ(Reader->getAttributeValue(L"k"), L"1") << "by name finds the first";
	EXPECT_EQ(Reader->getAttributeValue(L"K"), L"") << "names are case-sensitive";
	EXPECT_EQ(Reader->getAttributeValue(L""), L"");
	EXPECT_EQ(Reader->getAttributeValue(2), L"x");
	EXPECT_EQ(Reader->getAttributeValue(3), L"");
	EXPECT_EQ(Reader->getAttributeValue(-1), L"");
	EXPECT_EQ(Reader->getAttributeName(1), L"k");
	EXPECT_EQ(Reader->getAttributeName(3), L"");
	EXPECT_EQ(Reader->getNodeData(), L"a");
}

TEST_F(CXMLReaderFixture, NumericAttributes)
{
	struct SCase
	{
		const char* Value;
		int Int;
		float Float;
	};
	// The default 7 is for a missing attribute only; a value that is no number gives 0. Integers
	// drop the fraction, so -3.5 becomes -3, and they stop at INT_MAX or INT_MIN when the value is
	// too large. A leading plus sign or blank is not accepted. 16777217 is 2^24 + 1, which a float
	// cannot hold, so the integer must not be derived from a float.
	const SCase cases[] = {
	    {"12.9", 12, 12.9f},
	    {"-3.5", -3, -3.5f},
	    {"letters", 0, 0.f},
	    {"", 0, 0.f},
	    {"1.5e2", 150, 150.f},
	    {"+5", 0, 0.f},
	    {" 5", 0, 0.f},
	    {"16777217", 16777217, 16777216.f},
	    {"2147483647", INT_MAX, 2147483647.f},
	    {"-2147483648", INT_MIN, -2147483648.f},
	    {"99999999999", INT_MAX, 99999999999.f},
	    {"-99999999999", INT_MIN, -99999999999.f},
	    {"1e30", INT_MAX, 1e30f},
	    {"0e999", 0, 0.f},
	};
	for (const SCase& c : cases) {
		open(std::string("<a v=\"") + c.Value + "\"/>");
		ASSERT_TRUE(Reader->read());
		EXPECT_EQ(Reader->getAttributeValueAsInt(L"v", 7), c.Int) << c.Value;
		EXPECT_EQ(Reader->getAttributeValueAsInt(0, 7), c.Int) << c.Value;
		EXPECT_FLOAT_EQ(Reader->getAttributeValueAsFloat(L"v", 7.f), c.Float) << c.Value;
		EXPECT_FLOAT_EQ(Reader->getAttributeValueAsFloat(0, 7.f), c.Float) << c.Value;
	}
	EXPECT_EQ(Reader->getAttributeValueAsInt(L"missing", 7), 7);
	EXPECT_EQ(Reader->getAttributeValueAsInt(1, 7), 7);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(L"missing", 2.5f), 2.5f);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(1, 2.5f), 2.5f);
}

TEST_F(CXMLReaderFixture, SharedEntityList)
{
	open("<a/>");
	// The first character of an entry is the replacement and the rest is the entity without its
	// ampersand, so "<lt;" turns &lt; into <.
	const std::vector<std::wstring> seven = {L"&amp;", L"<lt;", L">gt;", L"\"quot;", L"'apos;", L"\r#xD;", L"\n#xA;"};
	// Held by reference, so the size read later shows whether the refused entry was added.
	const std::vector<std::wstring>& list = Reader->getSpecialCharacters();
	ASSERT_GE(list.size(), seven.size());
	// Only the first seven are compared, because other tests may already have added entries to the
	// shared list.
	EXPECT_EQ(std::vector<std::wstring>(list.begin(), list.begin() + 7), seven);

	// An entry added through one reader applies to every reader.
	Reader->addSpecialCharacter(L"\u00A7korvixsect;");
	{
		test::CScopedLogCapture log;
		const size_t before = list.size();
		Reader->addSpecialCharacter(L"x");
		EXPECT_EQ(list.size(), before) << "an entry without entity text would match every \"&\"";
		EXPECT_TRUE(log.contains("XML entity refused: it needs a character and the entity text", ELL_WARNING));
	}
	EXPECT_EQ(test::readNodes("<a v=\"&korvixsect;&amp;\"/>"), Nodes{L"Em:a v=\u00A7&"});
}

TEST_F(CXMLReaderFixture, LookupsSeeTheCurrentElementOnly)
{
	open("<a x=\"1\" Name2=\"2\"/><b z=\"3\"/>");
	ASSERT_TRUE(Reader->read());
	// The view covers only "Name", a prefix of the existing attribute Name2.
	EXPECT_EQ(Reader->getAttributeValue(std::wstring_view(L"Name2", 4)), L"") << "a name is matched whole";
	ASSERT_TRUE(Reader->read());
	ASSERT_EQ(Reader->getAttributeCount(), 1);
	// the first element's second attribute is past this element's count
	EXPECT_EQ(Reader->getAttributeName(1), L"");
	EXPECT_EQ(Reader->getAttributeValue(1), L"");
	EXPECT_EQ(Reader->getAttributeValueAsInt(1, 7), 7);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(1, 2.5f), 2.5f);
	EXPECT_EQ(Reader->getAttributeValueAsInt(-1, 7), 7);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(-1, 2.5f), 2.5f);
	EXPECT_EQ(Reader->getAttributeValueAsInt(0, 7), 3);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(0, 2.5f), 3.f);
}

TEST_F(CXMLReaderFixture, NumbersAreReadAfterTheEntities)
{
	// Replacement has to come before parsing: 1&korvixfive; becomes 15, whereas parsing the raw
	// text would stop at the ampersand and give 1. The value of w becomes &2, which starts with no
	// digit and gives 0.
	open("<a v=\"1&korvixfive;\" w=\"&amp;2\"/>");
	// The entry is added before the first read(), so it is known when this element is parsed.
	Reader->addSpecialCharacter(L"5korvixfive;");
	ASSERT_TRUE(Reader->read());
	EXPECT_EQ(Reader->getAttributeValueAsInt(L"v"), 15);
	EXPECT_EQ(Reader->getAttributeValueAsInt(0), 15);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(L"v"), 15.f);
	EXPECT_EQ(Reader->getAttributeValueAsFloat(0), 15.f);
	EXPECT_EQ(Reader->getAttributeValueAsInt(L"w", 7), 0) << "an entity that is no digit stops the number";
}

TEST_F(CXMLReaderFixture, ACutShortDocumentWarnsOnceHoweverOftenItIsRead)
{
	test::CScopedLogCapture log;
	open("<r>");
	// Runs to the end of the document, where the warning about the open <r> is logged. The extra
	// read() after the loop must fail without logging it again.
	while (Reader->read()) {
	}
	EXPECT_FALSE(Reader->read());
	EXPECT_EQ(log.sink().Lines.size(), 1u);
}

} // namespace
} // namespace korvix::io
