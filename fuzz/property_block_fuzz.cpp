// A "Properties" block read from arbitrary bytes, then written, read back,
// cloned and blended. Nothing may crash, leak, recurse without bound or loop.
#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/CVirtualFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyContainer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

namespace {

CSmartPointer<CPropertyContainer> readBlock(irr::io::IReadFile* file, bool checkElementName)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file));
	while (reader->read() && reader->getNodeType() != io::EXML_ELEMENT) {
	}
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(nullptr));
	container->readXml(reader.get(), checkElementName);
	return container;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	// the first byte says whether the first element must be named "Properties"
	const bool checkElementName = data[0] & 1;
	std::vector<unsigned char> bytes(data + 1, data + size);
	auto input = CSmartPointer<io::CMemoryFile>::adopt(
	    new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "fuzz.xml", false));
	CSmartPointer<CPropertyContainer> container = readBlock(input.get(), checkElementName);

	auto output = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("out.xml"));
	{
		auto writer = CSmartPointer<io::IXMLWriter>::adopt(io::createXMLWriter(output.get()));
		if (!container->writeXml(writer.get(), true))
			__builtin_trap();
	}
	output->seek(0);
	CSmartPointer<CPropertyContainer> again = readBlock(output.get(), true);
	// what was written reads back as the same entries, null values left out
	int written = 0;
	for (int i = 0; i < container->getCount(); ++i)
		written += container->getPropertyDataAt(i) != nullptr;
	if (again->getCount() != written)
		__builtin_trap();

	auto copy = CSmartPointer<CPropertyContainer>::adopt(container->clone());
	volatile size_t sink = 0;
	for (int i = 0; i < container->getCount(); ++i) {
		IPropertyData* value = container->getPropertyDataAt(i);
		IPropertyData* other = copy->getPropertyDataAt(i);
		sink = sink + container->getString(container->getNameAt(i)).size();
		if (!value || !other)
			continue;
		value->prepareInterpolation(other);
		for (float t : {0.f, 0.5f, 1.f})
			sink = sink + value->interpolate(other, other, t) + value->equals(other);
	}
	return 0;
}
