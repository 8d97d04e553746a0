/*
 * Moves scene documents between nodes and byte strings through memory files, so tests need no
 * disk.
 */
#include "tests/support/SceneFileFixtures.h"

#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/BaseNode.h"

#include <vector>

namespace korvix::test {

std::string saveToBytes(const BaseNode& node)
{
	// The fixed 1 MiB buffer bounds the size of a saved node; the vector keeps ownership of it.
	std::vector<char> memory(1 << 20);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(memory.data(), static_cast<long>(memory.size()), "saved.kscn", false));
	{
		// The inner scope releases the writer before the file position is read as the length.
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(file.get()));
		node.save(writer.get());
	}
	return std::string(memory.data(), static_cast<size_t>(file->getPos()));
}

CSmartPointer<io::IXMLReader> readerAtFirstElement(const std::string& bytes)
{
	std::vector<char> memory(bytes.begin(), bytes.end());
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(memory.data(), static_cast<long>(memory.size()), "read.kscn", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	// Skips whatever precedes the first element; without any element the reader is left at its
	// end.
	while (reader->read() && reader->getNodeType() != io::EXML_ELEMENT) {
	}
	return reader;
}

std::string utf16le(const std::string& ascii)
{
	std::string bytes;
	// The zero is the high byte, so this holds for ASCII only: "ab" becomes 61 00 62 00. No
	// byte-order mark is added.
	for (char c : ascii) {
		bytes += c;
		bytes += '\0';
	}
	return bytes;
}

} // namespace korvix::test
