/*
 * Runs the engine's XML reader over a document held in memory and turns its nodes into short
 * strings that tests can compare. The byte string becomes a memory file, the file feeds the
 * reader, and the strings come back in reading order.
 */
#include "tests/support/XmlNodes.h"

#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"

namespace korvix::test {

std::wstring describeNode(const io::IXMLReader& reader)
{
	std::wstring text;
	switch (reader.getNodeType()) {
	case io::EXML_ELEMENT:
		text = (reader.isEmptyElement() ? L"Em:" : L"El:") + reader.getNodeName();
		// Attributes follow the reader's index order, so an expected string must list them in that
		// order too.
		for (int i = 0; i < reader.getAttributeCount(); ++i)
			text += L" " + reader.getAttributeName(i) + L"=" + reader.getAttributeValue(i);
		return text;
	case io::EXML_ELEMENT_END:
		return L"End:" + reader.getNodeName();
	case io::EXML_TEXT:
		return L"T:" + reader.getNodeName();
	case io::EXML_COMMENT:
		return L"C:" + reader.getNodeName();
	case io::EXML_CDATA:
		return L"D:" + reader.getNodeName();
	case io::EXML_UNKNOWN:
		return L"?:" + reader.getNodeName();
	case io::EXML_NONE:
		break;
	}
	return L"-";
}

std::vector<std::wstring> readNodes(const std::string& bytes)
{
	// Gives the memory file a writable pointer; declared first, it is destroyed after the file and
	// the reader.
	std::string copy = bytes;
	CSmartPointer<io::CMemoryFile> file =
	    CSmartPointer<io::CMemoryFile>::adopt(new io::CMemoryFile(copy.data(), static_cast<long>(copy.size()), "test.xml", false));
	CSmartPointer<io::IXMLReader> reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	std::vector<std::wstring> nodes;
	// every read moves forward, so a document this small never needs more
	for (int i = 0; reader->read(); ++i) {
		// By now 10000 nodes are stored, so the marker becomes entry 10001 and a stuck reader
		// fails a comparison instead of hanging the test.
		if (i == 10000) {
			nodes.push_back(L"<read never ends>");
			break;
		}
		nodes.push_back(describeNode(*reader));
	}
	return nodes;
}

} // namespace korvix::test
