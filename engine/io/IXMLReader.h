#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>

#include <string>
#include <string_view>
#include <vector>

namespace korvix::io {

// Node kinds of the engine's XML dialect.
enum EXmlNode
{
	EXML_NONE = 0,        // before the first read
	EXML_ELEMENT = 1,     // opening or empty element
	EXML_ELEMENT_END = 2, // closing tag
	EXML_TEXT = 3,
	EXML_COMMENT = 4,
	EXML_CDATA = 5,
	EXML_UNKNOWN = 6 // "<?...>"; the node name stays the previous node's
};

// Forward-only pull parser over a whole document. Unlike Irrlicht's reader,
// a missing attribute gives an empty string or the caller's default, never null.
// Returned strings stay valid until the next read.
class IXMLReader : public virtual CRefCounted
{
public:
	// Parses the next node. The end of the text first repeats the last node
	// once (answering true), then answers false.
	virtual bool read() = 0;
	// Set or cleared by each element, cleared by each element end; other nodes
	// leave it and the attributes as the last element or element end did.
	virtual bool isEmptyElement() const = 0;
	virtual EXmlNode getNodeType() const = 0;
	// Element name, closing-tag name, or the text of a text, comment or CDATA node.
	virtual const std::wstring& getNodeName() const = 0;
	virtual const std::wstring& getNodeData() const = 0;

	virtual int getAttributeCount() const = 0;
	// The empty string when out of range.
	virtual const std::wstring& getAttributeName(int index) const = 0;
	virtual const std::wstring& getAttributeValue(int index) const = 0;
	// The first attribute of that name (case-sensitive); the empty string when none.
	virtual const std::wstring& getAttributeValue(std::wstring_view name) const = 0;
	// The default only when the attribute is missing; a value that is no number gives 0.
	virtual int getAttributeValueAsInt(int index, int defaultValue = 0) const = 0;
	virtual int getAttributeValueAsInt(std::wstring_view name, int defaultValue = 0) const = 0;
	virtual float getAttributeValueAsFloat(int index, float defaultValue = 0.f) const = 0;
	virtual float getAttributeValueAsFloat(std::wstring_view name, float defaultValue = 0.f) const = 0;

	// The entity list shared by every reader of the process. Each entry is the
	// replacement character followed by the entity as written after "&",
	// ";" included ("&amp;" is L"&amp;"). Main thread only.
	virtual const std::vector<std::wstring>& getSpecialCharacters() const = 0;
	// Appends an entry of that form; it then applies to every reader.
	virtual void addSpecialCharacter(const std::wstring& entry) = 0;
};

// A reader over the rest of the file from its current position; the file is
// neither grabbed nor kept. A null, empty or unreadable file gives a reader
// whose first read answers false. The caller owns the reference.
IXMLReader* createXMLReader(irr::io::IReadFile* file);

// Steps over the rest of the element the reader stands on, its children
// included (nothing for an empty element or a null reader).
void skipElement(IXMLReader* reader);

} // namespace korvix::io
