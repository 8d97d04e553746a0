// A node's settings loaded from a "Properties" block of arbitrary bytes, as a
// scene file gives them: loading never crashes, and what a node saves loads
// back into the same settings.
#include "engine/core/CSmartPointer.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GRectangleNode.h"
#include "game/actors/GSelectGridNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace korvix;

namespace {

CSmartPointer<CPropertyContainer> saveOf(const BaseNode& node)
{
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(nullptr));
	node.saveProperties(*container);
	return container;
}

// Compares by position, so the same entries in another order count as different. Values are
// compared by their text, which lets one test serve every property type.
bool sameEntries(const CPropertyContainer& a, const CPropertyContainer& b)
{
	if (a.getCount() != b.getCount())
		return false;
	for (int i = 0; i < a.getCount(); ++i) {
		if (a.getNameAt(i) != b.getNameAt(i) ||
			propertyToString(a.getPropertyDataAt(i)) != propertyToString(b.getPropertyDataAt(i)))
			return false;
	}
	return true;
}

template <class TNode>
void loadAndSaveBack(const CPropertyContainer& block)
{
	auto node = CSmartPointer<BaseNode>::adopt(new TNode(ContentId()));
	// The block goes in three times: on a new node, entry by entry through the setters, and again
	// on a node that already holds values.
	node->loadProperties(block);
	// the table's setters take the same values by name
	for (int i = 0; i < block.getCount(); ++i)
		node->setPropertyByName(block.getNameAt(i), block.getPropertyDataAt(i));
	node->loadProperties(block);
	RenderList list;
	node->collectRenderables(list);
	// the shapes build their vertices without a device too
	if (auto* sector = nodeCast<quellbay::GEllipseSectorNode>(node.get()))
		sector->buildVertices();
	if (auto* grid = nodeCast<quellbay::GSelectGridNode>(node.get()))
		grid->rebuildLines();
	volatile bool inside = node->isPointInside(irr::core::vector3df(1.f, 1.f, 0.f));
	(void)inside;

	// The first save is the reference, not the block: the block may hold names the node does not
	// know, and these would be missing from any save. A second node loaded from that save must
	// then save the same entries.
	CSmartPointer<CPropertyContainer> first = saveOf(*node);
	auto copy = CSmartPointer<BaseNode>::adopt(new TNode(ContentId()));
	copy->loadProperties(*first);
	// The temporary container lives until the end of the full expression, so the reference to it
	// stays valid during the comparison.
	if (!sameEntries(*first, *saveOf(*copy)))
		__builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<unsigned char> bytes(data, data + size);
	auto input = CSmartPointer<io::CMemoryFile>::adopt(
		new io::CMemoryFile(bytes.data(), static_cast<long>(bytes.size()), "fuzz.xml", false));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(input.get()));
	// Skips whatever precedes the first element. If there is none, the loop ends with the input
	// and readXml gets an exhausted reader.
	while (reader->read() && reader->getNodeType() != io::EXML_ELEMENT) {
	}
	auto block = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(nullptr));
	// With false, the first element may have any name, so more inputs get as far as the nodes.
	block->readXml(reader.get(), false);

	// The block is passed as const, so each node type starts from the same entries.
	loadAndSaveBack<BaseNode>(*block);
	loadAndSaveBack<ControlNode>(*block);
	loadAndSaveBack<quellbay::GEllipseSectorNode>(*block);
	loadAndSaveBack<quellbay::GRectangleNode>(*block);
	loadAndSaveBack<quellbay::GSelectGridNode>(*block);
	return 0;
}
