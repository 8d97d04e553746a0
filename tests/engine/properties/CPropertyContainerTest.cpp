/*
 * Writes property containers as XML, reads them back and checks the entries kept in between. Small
 * helpers do the plumbing: written captures a writer's output from a memory file, CDocument puts a
 * reader on the first element of a text, and readBlock fills a container from it. An entry is a
 * name with a shared value that may be null, entries keep their order, and a name may occur more
 * than once. The other tests cover odd or truncated XML, the nesting limit, access by name and
 * position, and deep cloning.
 */
#include "engine/properties/CPropertyContainer.h"

#include "engine/core/TextConversion.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyDataFactory.h"
#include "engine/properties/CPropertyDataProperties.h"
#include "engine/properties/CPropertyDataStringWArray.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using Container = CSmartPointer<CPropertyContainer>;

// adopt takes over the reference that new created, so the container goes away with its last smart
// pointer.
Container makeContainer() { return Container::adopt(new CPropertyContainer()); }

// Makes a value through the factory and fills it from text. The factory's result is used
// unchecked, so the keyword must be one that the factory knows.
CSmartPointer<IPropertyData> created(const wchar_t* keyword, const std::string& text = std::string())
{
	auto value = CSmartPointer<IPropertyData>::adopt(getPropertyDataFactory()->create(keyword, nullptr));
	value->fromString(text);
	return value;
}

// What the writer produced, as text.
template <class TWrite>
std::wstring written(TWrite write)
{
	// 65536 bytes of fixed storage, which is room for 32768 UTF-16 units. The memory file writes
	// straight into this buffer.
	std::string buffer(1 << 16, '\0');
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
	    new io::CMemoryFile(buffer.data(), static_cast<long>(buffer.size()), "out.xml", false));
	{
		// The inner scope releases the writer before the buffer is read.
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
		write(writer.get());
	}
	// The file position after writing is the number of bytes produced; the rest of the buffer is
	// still zeros.
	return fromUtf16LE(buffer.data(), static_cast<size_t>(file->getPos()));
}

std::wstring writtenBlock(const CPropertyContainer& container)
{
	return written([&](io::IXMLWriter* writer) { EXPECT_TRUE(container.writeXml(writer)); });
}

// A reader over the text as UTF-16LE, standing on its first element.
class CDocument
{
public:
	explicit CDocument(const std::wstring& text)
	{
		// The byte order mark FF FE marks the text as UTF-16LE. The bytes must be complete before
		// the file is made below, because appending could move the storage that the file points
		// into.
		Bytes = "\xff\xfe";
		appendUtf16LE(Bytes, text);
		File = CSmartPointer<io::CMemoryFile>::adopt(
		    new io::CMemoryFile(Bytes.data(), static_cast<long>(Bytes.size()), "in.xml", false));
		Reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(File.get()));
		// Steps over a declaration, comments and text. The loop also ends when the input does, in
		// which case the reader stands on no element.
		while (Reader->read() && Reader->getNodeType() != io::EXML_ELEMENT) {
		}
	}

	io::IXMLReader* reader() const { return Reader.get(); }

private:
	// The reader uses the file and the file uses these bytes. Members are destroyed in reverse
	// order, so this order keeps each one alive as long as it is needed.
	std::string Bytes;
	CSmartPointer<io::CMemoryFile> File;
	CSmartPointer<io::IXMLReader> Reader;
};

// The document ends with this function, while the returned container lives on with what it read.
Container readBlock(const std::wstring& text, CContentManager* owner = nullptr)
{
	CDocument document(text);
	Container container = Container::adopt(new CPropertyContainer(owner));
	EXPECT_TRUE(container->readXml(document.reader()));
	return container;
}

TEST(CPropertyContainerTest, BlockOfEveryKindRoundTrips)
{
	Container container = makeContainer();
	container->addInt("Speed", 12);
	container->addBool("Visible", true);
	container->addFloat("Scale", 1.5f);
	container->addColor("Tint", irr::video::SColor(255, 0, 255, 0));
	container->add("Light", makePropertyData(L"\u00e9t\u00e9"));
	container->add("Shade", created(L"colorf", "1;0.5;0.25;1"));
	container->addVector2d("Position", irr::core::vector2df(1.f, -2.f));
	container->addVector3d("Pivot", irr::core::vector3df(0.f, 0.5f, 3.f));
	container->add("Area", created(L"rect", "0;0;640;480"));
	container->addString("Title", "Main \"<&>\"\r\nMenu");
	container->add("Lines", CSmartPointer<IPropertyData>::adopt(
	                            new CPropertyDataStringWArray({L"one", L"two & three"})));
	Container nested = makeContainer();
	nested->addInt("Inner", 3);
	container->addProperties("Nested", nested.get());
	for (const wchar_t* keyword : {L"font", L"atlasTexture", L"sound"})
		container->add(toUtf8(keyword), created(keyword));

	// Entries appear in the order they were added. Floats get six decimals, and the colour (255,
	// 0, 255, 0) is written as alpha, red, green, blue: ff00ff00. The line break in the title is
	// written as character references, since XML turns a raw one inside an attribute into a space.
	const std::wstring expected = L"<Properties>\r\n"
	                              L"\t<int Name=\"Speed\" Value=\"12\" />\r\n"
	                              L"\t<bool Name=\"Visible\" Value=\"true\" />\r\n"
	                              L"\t<float Name=\"Scale\" Value=\"1.500000\" />\r\n"
	                              L"\t<color Name=\"Tint\" Value=\"ff00ff00\" />\r\n"
	                              L"\t<stringw Name=\"Light\" Value=\"\u00e9t\u00e9\" />\r\n"
	                              L"\t<colorf Name=\"Shade\" Value=\"1.000000;0.500000;0.250000;1.000000\" />\r\n"
	                              L"\t<vector2d Name=\"Position\" Value=\"1.000000;-2.000000\" />\r\n"
	                              L"\t<vector3d Name=\"Pivot\" Value=\"0.000000;0.500000;3.000000\" />\r\n"
	                              L"\t<rect Name=\"Area\" Value=\"0.000000;0.000000;640.000000;480.000000\" />\r\n"
	                              L"\t<string Name=\"Title\" Value=\"Main &quot;&lt;&amp;&gt;&quot;&#xD;&#xA;Menu\" />\r\n"
	                              L"\t<stringwArray Name=\"Lines\">\r\n"
	                              L"\t\t<stringw Value=\"one\" />\r\n"
	                              L"\t\t<stringw Value=\"two &amp; three\" />\r\n"
	                              L"\t</stringwArray>\r\n"
	                              L"\t<properties Name=\"Nested\">\r\n"
	                              L"\t\t<int Name=\"Inner\" Value=\"3\" />\r\n"
	                              L"\t</properties>\r\n"
	                              L"\t<font Name=\"font\" Value=\"\" />\r\n"
	                              L"\t<atlasTexture Name=\"atlasTexture\" Value=\"\" />\r\n"
	                              L"\t<sound Name=\"sound\" Value=\"\" />\r\n"
	                              L"</Properties>\r\n";
	const std::wstring text = writtenBlock(*container);
	EXPECT_EQ(text, expected);

	Container back = readBlock(text);
	// Stops the test on a mismatch, because the loop uses the same positions in both containers.
	ASSERT_EQ(back->getCount(), container->getCount());
	for (int i = 0; i < back->getCount(); ++i) {
		SCOPED_TRACE(back->getNameAt(i));
		EXPECT_EQ(back->getNameAt(i), container->getNameAt(i));
		ASSERT_NE(back->getPropertyDataAt(i), nullptr);
		// Compared separately from the text, since values of different types can print alike.
		EXPECT_EQ(back->getPropertyDataAt(i)->getTypeId(), container->getPropertyDataAt(i)->getTypeId());
		EXPECT_EQ(back->getPropertyDataAt(i)->toString(), container->getPropertyDataAt(i)->toString());
	}
	EXPECT_EQ(back->getInt("Speed"), 12);
	EXPECT_EQ(back->getString("Title"), "Main \"<&>\"\r\nMenu");
	EXPECT_EQ(back->getStringW("Light"), L"\u00e9t\u00e9");
	EXPECT_EQ(dynamic_cast<CPropertyDataStringWArray*>(back->get("Lines").get())->getValue(),
	          (std::vector<std::wstring>{L"one", L"two & three"}));
	CPropertyContainer* inner = dynamic_cast<CPropertyDataProperties*>(back->get("Nested").get())->getValue();
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(inner->getInt("Inner"), 3);
	// Writing what was read gives the same text again, so nothing drifts over repeated saves.
	EXPECT_EQ(writtenBlock(*back), expected);
}

TEST(CPropertyContainerTest, WritesHeaderAndOtherElementNames)
{
	Container container = makeContainer();
	container->addInt("A", 1);
	// An entry without a value holds its place in the container but is missing from the output
	// below.
	container->add("Nothing", nullptr);
	const std::wstring withHeader =
	    written([&](io::IXMLWriter* writer) { EXPECT_TRUE(container->writeXml(writer, true, L"Parameters")); });
	EXPECT_EQ(withHeader, L"\ufeff<?xml version=\"1.0\"?>\r\n<Parameters>\r\n\t<int Name=\"A\" Value=\"1\" />\r\n"
	                      L"</Parameters>\r\n");
	// The last argument leaves out the surrounding element, so the rows also lose their
	// indentation.
	const std::wstring rows =
	    written([&](io::IXMLWriter* writer) { EXPECT_TRUE(container->writeXml(writer, false, L"", false)); });
	EXPECT_EQ(rows, L"<int Name=\"A\" Value=\"1\" />\r\n");
	EXPECT_FALSE(container->writeXml(nullptr));
}

TEST(CPropertyContainerTest, PropertiesValueWithoutContainerWritesNothing)
{
	CSmartPointer<IPropertyData> empty = CSmartPointer<IPropertyData>::adopt(new CPropertyDataProperties());
	// Not even an empty element appears, so reading the output back would not restore the name.
	EXPECT_EQ(written([&](io::IXMLWriter* writer) { empty->writeXml(writer, "Nested"); }), L"");
}

TEST(CPropertyContainerTest, RepeatedNameIndexesTheLast)
{
	const std::wstring text = L"<Properties><int Name=\"Level\" Value=\"1\"/><int Name=\"Level\" Value=\"2\"/></Properties>";
	Container container = readBlock(text);
	ASSERT_EQ(container->getCount(), 2);
	// Both entries stay and are written again, but lookups by name reach only the later one. The
	// first can be reached by position.
	EXPECT_EQ(container->indexOf("Level"), 1);
	EXPECT_EQ(container->getInt("Level"), 2);
	EXPECT_EQ(writtenBlock(*container), L"<Properties>\r\n\t<int Name=\"Level\" Value=\"1\" />\r\n"
	                                    L"\t<int Name=\"Level\" Value=\"2\" />\r\n</Properties>\r\n");

	// Setting by name changes the indexed entry, here the second; the first keeps its 1.
	container->setInt("Level", 5);
	EXPECT_EQ(container->getPropertyDataAt(0)->toString(), "1");
	EXPECT_EQ(container->getPropertyDataAt(1)->toString(), "5");

	// a clone keeps the index
	Container copy = Container::adopt(container->clone());
	EXPECT_EQ(copy->indexOf("Level"), 1);
	EXPECT_EQ(copy->getInt("Level"), 5);
}

TEST(CPropertyContainerTest, ReadingOddBlocks)
{
	// an unknown keyword (keywords are case-sensitive) keeps its name with no value
	Container unknown = readBlock(L"<Properties><Int Name=\"Level\" Value=\"3\"/><int Value=\"4\"/></Properties>");
	// The second element has no Name and adds no entry, so only Level is counted.
	EXPECT_EQ(unknown->getCount(), 1);
	EXPECT_EQ(unknown->indexOf("Level"), 0);
	EXPECT_FALSE(unknown->get("Level"));
	EXPECT_EQ(unknown->getInt("Level"), 0);
	// An entry with an unknown keyword has no value to write, so it is lost when the block is
	// saved.
	EXPECT_EQ(writtenBlock(*unknown), L"<Properties>\r\n</Properties>\r\n");

	// A self-closing element has no end tag to stop at. In the next line, a reader that looked for
	// one would run on and take in After.
	EXPECT_EQ(readBlock(L"<Properties/>")->getCount(), 0);
	EXPECT_EQ(readBlock(L"<Properties/><int Name=\"After\" Value=\"1\"/>")->getCount(), 0);
	EXPECT_EQ(readBlock(L"<Properties></Properties><int Name=\"After\" Value=\"1\"/>")->getCount(), 0);

	// a missing value attribute reads as empty text; comments and text are skipped
	Container loose = readBlock(L"<Properties>\r\n   <!-- note --> text <float Name=\"F\"/>"
	                            L"<stringwArray Name=\"S\"><stringw V=\"x\"/><other Value=\"y\"/></stringwArray>"
	                            L"<stringwArray Name=\"E\"/><int Name=\"Last\" Value=\"9\"/></Properties>");
	EXPECT_EQ(loose->getFloat("F"), 0.f);
	// The entry counts although its attribute is called V and not Value, while the element named
	// other is ignored.
	EXPECT_EQ(dynamic_cast<CPropertyDataStringWArray*>(loose->get("S").get())->getValue(),
	          std::vector<std::wstring>{L"x"});
	// The self-closing list ends at its own element, which is why Last behind it is still found as
	// an entry of the block.
	EXPECT_TRUE(dynamic_cast<CPropertyDataStringWArray*>(loose->get("E").get())->getValue().empty());
	EXPECT_EQ(loose->getInt("Last"), 9);

	// a string list read again holds what it read last
	auto lines = CSmartPointer<CPropertyDataStringWArray>::adopt(
	    new CPropertyDataStringWArray(std::vector<std::wstring>{L"old"}));
	CDocument list(L"<stringwArray Name=\"S\"><stringw Value=\"new\"/></stringwArray>");
	lines->readXml(list.reader());
	EXPECT_EQ(lines->getValue(), std::vector<std::wstring>{L"new"});

	// a block cut short keeps what it read
	Container cut = readBlock(L"<Properties><int Name=\"A\" Value=\"1\"/><properties Name=\"P\"><int Name=\"B\"");
	// The text ends inside a nested element, and readXml still reports success, as readBlock
	// expects.
	EXPECT_EQ(cut->getInt("A"), 1);
}

TEST(CPropertyContainerTest, ElementNameCheck)
{
	Container container = makeContainer();
	container->addInt("Old", 1);
	CDocument other(L"<Scene><int Name=\"A\" Value=\"1\"/></Scene>");
	EXPECT_FALSE(container->readXml(other.reader()));
	// The old entry is gone although the read failed: a wrong element name leaves the container
	// empty, not unchanged.
	EXPECT_EQ(container->getCount(), 0);

	// without the check the block runs from the current element to its end
	CDocument profile(L"<Profile><int Name=\"A\" Value=\"1\"/></Parameters><int Name=\"B\" Value=\"1\"/>");
	// The name given here belongs to the end tag. The block stops at the closing Parameters tag
	// although it was opened as Profile, so B lies outside it.
	EXPECT_TRUE(container->readXml(profile.reader(), false, L"Parameters"));
	EXPECT_EQ(container->getCount(), 1);
	EXPECT_EQ(container->indexOf("B"), -1);

	EXPECT_FALSE(container->readXml(nullptr));
	// Unlike a wrong element name, a null reader leaves the entries as they were.
	EXPECT_EQ(container->getCount(), 1);
}

TEST(CPropertyContainerTest, DeeplyNestedBlocksAreCut)
{
	std::wstring text = L"<Properties>";
	// 20 levels beyond the limit, so the skipped part itself contains nested blocks and several
	// end tags of the same name.
	const int levels = CPropertyDataProperties::MaxReadDepth + 20;
	for (int i = 0; i < levels; ++i)
		text += L"<properties Name=\"P\"><int Name=\"I\" Value=\"1\"/>";
	for (int i = 0; i < levels; ++i)
		text += L"</properties>";
	text += L"<int Name=\"After\" Value=\"7\"/></Properties>";

	test::CScopedLogCapture log;
	Container container = readBlock(text);
	EXPECT_TRUE(log.contains("Property blocks nested deeper than 64 levels, skipped: P", ELL_WARNING));
	EXPECT_EQ(container->getInt("After"), 7) << "the reader lost its place";
	int depth = 0;
	CPropertyContainer* deepest = nullptr;
	// Walks down through the P entries until one has no container, counting the outermost block as
	// the first level.
	for (CPropertyContainer* at = container.get(); at; ++depth) {
		deepest = at;
		// The temporary smart pointer ends with this statement, but the container still holds the
		// value, so the plain pointer stays valid.
		auto* nested = dynamic_cast<CPropertyDataProperties*>(at->get("P").get());
		at = nested ? nested->getValue() : nullptr;
	}
	// The limit counts nested blocks: 64 of them plus the outermost container make 65.
	EXPECT_EQ(depth, CPropertyDataProperties::MaxReadDepth + 1);
	EXPECT_EQ(deepest->getCount(), 2) << "the block too deep was not skipped whole";
}

TEST(CPropertyContainerTest, EntriesByNameAndPosition)
{
	Container container = makeContainer();
	container->addFloat("F", 2.f);
	container->addVector2d("V", irr::core::vector2df(1.f, 2.f));
	container->addInt("I", 4);
	// Unlike the typed getters further down, getString works for other kinds of value by returning
	// their text.
	EXPECT_EQ(container->getString("F"), "2.000000");
	EXPECT_EQ(container->getString("V"), "1.000000;2.000000");
	EXPECT_EQ(container->getString("I"), "4");
	EXPECT_EQ(container->getString("Missing"), "");
	EXPECT_EQ(container->getStringW("I"), L"4");
	// the typed getters never convert
	EXPECT_EQ(container->getInt("F"), 0);
	EXPECT_EQ(container->getFloat("I"), 0.f);
	EXPECT_FALSE(container->getBool("I"));

	// Setting another type replaces the value under the same name. The count stays at 3, and the
	// integer 4 can no longer be read.
	container->setBool("I", true);
	EXPECT_EQ(container->getInt("I"), 0);
	EXPECT_TRUE(container->getBool("I"));
	EXPECT_EQ(container->getCount(), 3);

	// Position 3 is one past the last entry; setAt replaces existing entries and does not append.
	container->setAt(3, makePropertyData(1));
	container->setAt(-1, makePropertyData(1));
	EXPECT_EQ(container->getCount(), 3);
	// The value at this position may change its type, while the name F stays.
	container->setAt(0, makePropertyData("text"));
	EXPECT_EQ(container->getString("F"), "text");
	EXPECT_EQ(container->getPropertyDataAt(3), nullptr);
	EXPECT_EQ(container->getPropertyDataAt(-1), nullptr);
	EXPECT_EQ(container->getNameAt(7), "");
	EXPECT_EQ(container->getNameAt(3), "");
	EXPECT_EQ(container->getNameAt(-1), "");
	EXPECT_EQ(container->getNameAt(2), "I");

	// a value is shared, not copied, by set
	CSmartPointer<IPropertyData> shared = makePropertyData(1);
	Container other = makeContainer();
	container->set("S", shared);
	other->set("S", shared);
	shared->fromString("8");
	EXPECT_EQ(other->getInt("S"), 8);
	// One reference each for the local pointer and the two containers. The change made through the
	// local pointer is therefore seen in both.
	EXPECT_EQ(shared->getReferenceCount(), 3);
	container->clear();
	EXPECT_EQ(container->getCount(), 0);
	EXPECT_EQ(container->indexOf("S"), -1);
	// Clearing gives up only this container's reference; the value lives on in the other one.
	EXPECT_EQ(shared->getReferenceCount(), 2);
}

TEST(CPropertyContainerTest, CloneIsDeep)
{
	Container nested = makeContainer();
	nested->addInt("Inner", 1);
	Container container = makeContainer();
	container->addProperties("Nested", nested.get());
	// A null value must survive cloning as an entry of its own, or the positions in the copy would
	// shift.
	container->add("Empty", nullptr);

	Container copy = Container::adopt(container->clone());
	ASSERT_EQ(copy->getCount(), 2);
	EXPECT_FALSE(copy->getPropertyDataAt(1));
	CPropertyContainer* copiedNested = dynamic_cast<CPropertyDataProperties*>(copy->get("Nested").get())->getValue();
	ASSERT_NE(copiedNested, nullptr);
	// The copy has a nested container of its own, so the change made through it below does not
	// reach the original.
	EXPECT_NE(copiedNested, nested.get());
	copiedNested->setInt("Inner", 2);
	EXPECT_EQ(nested->getInt("Inner"), 1);
	EXPECT_EQ(copiedNested->getInt("Inner"), 2);
}

} // namespace
} // namespace korvix
