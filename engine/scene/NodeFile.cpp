/*
 * Reads and writes the XML form of a node tree, one level of recursion per level of nodes. A read
 * clears the node, applies properties, states and children in the order the file has them, and
 * calls onLoaded last. Inline children load themselves through the same read and are consumed
 * whole, so the next closing SceneNode tag belongs to the current node.
 */
#include "engine/scene/NodeFile.h"

#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/State.h"

namespace korvix {

namespace {

// Nodes nested inside each other while files are read, included files
// counted: the reading recurses once per level.
constexpr uint32_t MaxNodeDepth = 128;
uint32_t LoadDepth = 0;

// Counts one running read for its scope; not copyable, since a copy would lower the count without
// having raised it.
class CLoadDepth
{
public:
	CLoadDepth() { ++LoadDepth; }
	~CLoadDepth() { --LoadDepth; }
	CLoadDepth(const CLoadDepth&) = delete;
	CLoadDepth& operator=(const CLoadDepth&) = delete;
};

} // namespace

void NodeFile::read(BaseNode& node, io::IXMLReader* reader, CNodeFactory* factory)
{
	if (!reader)
		return;
	node.removeAllChildren();
	node.removeAllStates();
	// The factory settled here is passed down to the inline children, so a whole branch is built
	// by one factory.
	if (!factory)
		factory = CNodeFactory::getInstance();
	CContentManager* owner = node.getContentId().getOwner();
	CLoadDepth depth;
	// an empty element has no content and no end of its own
	if (!reader->isEmptyElement()) {
		while (reader->read()) {
			const io::EXmlNode type = reader->getNodeType();
			if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"SceneNode")
				break;
			if (type != io::EXML_ELEMENT)
				continue;
			const std::wstring& name = reader->getNodeName();
			if (name == L"Properties") {
				auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(owner));
				container->readXml(reader, true, L"Properties");
				node.loadProperties(*container);
			} else if (name == L"States") {
				readStates(node, reader);
			} else if (name == L"SceneNode") {
				const std::wstring file = reader->getAttributeValue(L"File");
				if (!file.empty()) {
					// Holds the reference from getContent until the block ends, even when the cast
					// fails; with no owner it stays null and ends in the warning.
					CSmartPointer<CContent> content;
					if (owner)
						content = CSmartPointer<CContent>::adopt(owner->getContent(ECT_SCENE_NODE, toUtf8(file), true));
					if (auto* child = dynamic_cast<BaseNode*>(content.get()))
						node.addChild(child);
					else
						getLogger()->logWithSource("Can't load scene file", toUtf8(file).c_str(), ELL_WARNING);
					// the content of an including element is not used
					io::skipElement(reader);
					continue;
				}
				// The outermost read counts as 1, so with 128 reads running a further inline child
				// would be the 129th and is skipped.
				if (LoadDepth >= MaxNodeDepth) {
					getLogger()->log("Scene nodes nested too deeply, the rest of the branch is skipped", ELL_WARNING);
					io::skipElement(reader);
					continue;
				}
				const ContentId childId(owner, "");
				auto child = CSmartPointer<BaseNode>::adopt(factory->createNodeOfElement(reader, childId));
				if (!child) {
					// an unknown class is skipped with everything inside it
					io::skipElement(reader);
					continue;
				}
				// Added before loading, so that the child already has its place in the tree when
				// its onLoaded runs; this node's own onLoaded follows later.
				node.addChild(child.get());
				child->load(reader, factory);
			}
		}
	}
	node.onLoaded();
}

void NodeFile::readStates(BaseNode& node, io::IXMLReader* reader)
{
	if (!reader)
		return;
	// A second States block in one node replaces the states of the first.
	node.removeAllStates();
	if (reader->isEmptyElement())
		return;
	CContentManager* owner = node.getContentId().getOwner();
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"States")
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Properties") {
			auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(owner));
			container->readXml(reader, true, L"Properties");
			// Without this entry the default state stays as it was; an entry with empty text
			// resets it to a default-constructed NameId.
			if (container->indexOf("DefaultState") >= 0) {
				const std::string text = container->getString("DefaultState");
				node.setDefaultState(text.empty() ? NameId() : NameId(text));
			}
		} else if (reader->getNodeName() == L"State") {
			const std::wstring name = reader->getAttributeValue(L"Name");
			if (name.empty()) {
				io::skipElement(reader);
				continue;
			}
			auto state = CSmartPointer<State>::adopt(new State(NameId(toUtf8(name))));
			const std::wstring next = reader->getAttributeValue(L"NextState");
			state->setNextState(next.empty() ? NameId() : NameId(toUtf8(next)));
			// Read even when the name is already taken, since that moves the reader past the
			// state's content.
			state->read(reader, owner);
			// the first state of a name wins
			node.addState(state.get());
		}
	}
}

void NodeFile::write(const BaseNode& node, io::IXMLWriter* writer)
{
	if (!writer || node.isInternal())
		return;
	writer->writeElement(L"SceneNode", false, L"Type", node.getTypeName());
	writer->writeLineBreak();
	auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(node.getContentId().getOwner()));
	node.saveProperties(*container);
	if (container->getCount() > 0)
		container->writeXml(writer, false, L"Properties", true);
	if (node.getStateCount() > 0)
		writeStates(node, writer);
	// An internal child writes nothing; one that came from a File element is written in full like
	// the others.
	for (uint32_t i = 0; i < node.getChildCount(); ++i)
		node.getChild(i)->save(writer);
	writer->writeClosingTag(L"SceneNode");
	writer->writeLineBreak();
}

void NodeFile::writeStates(const BaseNode& node, io::IXMLWriter* writer)
{
	if (!writer)
		return;
	writer->writeElement(L"States", false);
	writer->writeLineBreak();
	const std::string defaultState = node.getDefaultState().toString();
	// Left out when empty; readStates then sets no default.
	if (!defaultState.empty()) {
		auto container = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer(node.getContentId().getOwner()));
		container->addString("DefaultState", defaultState);
		container->writeXml(writer, false, L"Properties", true);
	}
	for (const auto& entry : node.getStates())
		entry.second->write(writer);
	writer->writeClosingTag(L"States");
	writer->writeLineBreak();
}

} // namespace korvix
