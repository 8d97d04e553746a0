#pragma once

namespace korvix {

class BaseNode;
class CNodeFactory;
namespace io {
class IXMLReader;
class IXMLWriter;
}

// The scene-file form of a node: the "SceneNode" element with its
// "Properties", its "States" and its child nodes. BaseNode's load, save,
// readStates and writeStates go through it.
class NodeFile
{
public:
	// The content of the "SceneNode" element the reader stands on, up to its
	// closing tag, in place of the node's children and states; then onLoaded.
	// Children are made by the factory (the process's one when null).
	static void read(BaseNode& node, io::IXMLReader* reader, CNodeFactory* factory);
	// The node as one "SceneNode" element; nothing for an internal node.
	static void write(const BaseNode& node, io::IXMLWriter* writer);
	// The "States" block the reader stands on, in place of the node's states.
	static void readStates(BaseNode& node, io::IXMLReader* reader);
	static void writeStates(const BaseNode& node, io::IXMLWriter* writer);
};

} // namespace korvix
