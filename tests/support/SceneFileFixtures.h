#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IXMLReader.h"

#include <string>

namespace korvix {
class BaseNode;
}

namespace korvix::test {

// What the node's save writes, as the bytes of the file.
std::string saveToBytes(const BaseNode& node);
// A reader over the bytes (UTF-8 or with a byte-order mark), standing on the
// first element.
CSmartPointer<io::IXMLReader> readerAtFirstElement(const std::string& bytes);
// The UTF-16LE bytes of ASCII text, as the writer puts it down.
std::string utf16le(const std::string& ascii);

} // namespace korvix::test
