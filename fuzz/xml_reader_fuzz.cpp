// The XML reader over arbitrary bytes: every encoding, malformed markup,
// truncated input. Nothing may crash, read outside its buffer or loop.
#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/ParseNumber.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<unsigned char> bytes(data, data + size);
	auto file = CSmartPointer<io::CMemoryFile>::adopt(
	    new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "fuzz.xml", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));

	// Each read moves forward by at least one character, except the one repeat
	// at the end, and no encoding gives more characters than bytes.
	size_t reads = 0;
	volatile size_t sink = 0;
	while (reader->read()) {
		if (++reads > size + 1)
			__builtin_trap();
		const std::wstring& name = reader->getNodeName();
		sink = sink + name.size() + static_cast<size_t>(reader->getNodeType()) + reader->isEmptyElement();
		const int count = reader->getAttributeCount();
		for (int i = -1; i <= count; ++i) {
			sink = sink + reader->getAttributeName(i).size() + reader->getAttributeValue(i).size();
			sink = sink + static_cast<size_t>(reader->getAttributeValueAsInt(i, 1));
			sink = sink + (reader->getAttributeValueAsFloat(i, 1.f) > 0.f);
		}
		if (count > 0) {
			const std::wstring& first = reader->getAttributeName(0);
			sink = sink + reader->getAttributeValue(first).size();
			sink = sink + static_cast<size_t>(reader->getAttributeValueAsInt(first, 1));
		}
		float value = 0.f;
		io::parseNumberW(name.c_str(), value);
		sink = sink + static_cast<size_t>(io::parseIntW(name.c_str())) + (value > 0.f);
	}
	return 0;
}
