#pragma once

#include "engine/io/IXMLReader.h"

#include <string>
#include <vector>

namespace korvix::test {

// One node as a short text: "El:name k=v", "Em:name k=v" (empty element),
// "End:name", "T:text", "C:comment", "D:cdata", "?:name" (unknown), "-" (none).
std::wstring describeNode(const io::IXMLReader& reader);

// Every node of a document given as file bytes, in the order read() gives them.
std::vector<std::wstring> readNodes(const std::string& bytes);

} // namespace korvix::test
