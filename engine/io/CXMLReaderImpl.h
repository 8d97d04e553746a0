#pragma once

#include "engine/io/IXMLReader.h"

namespace korvix::io {

// The reader of the engine's XML dialect. The whole document is decoded at
// construction (UTF-8, UTF-16 and UTF-32 by their byte-order marks, else
// ISO 8859-1) into code points, then read forward node by node. Every scan is
// bounded by the end of the text, so malformed or truncated input ends the
// document cleanly.
class CXMLReaderImpl : public IXMLReader
{
public:
	// Documents above this many bytes are refused (logged); the reader is then empty.
	static constexpr long MaxDocumentSize = 64L * 1024 * 1024;

	explicit CXMLReaderImpl(irr::io::IReadFile* file);

	bool read() override;
	bool isEmptyElement() const override { return EmptyElement; }
	EXmlNode getNodeType() const override { return NodeType; }
	const std::wstring& getNodeName() const override { return NodeName; }
	const std::wstring& getNodeData() const override { return NodeName; }

	int getAttributeCount() const override { return static_cast<int>(AttributeCount); }
	const std::wstring& getAttributeName(int index) const override;
	const std::wstring& getAttributeValue(int index) const override;
	const std::wstring& getAttributeValue(std::wstring_view name) const override;
	int getAttributeValueAsInt(int index, int defaultValue = 0) const override;
	int getAttributeValueAsInt(std::wstring_view name, int defaultValue = 0) const override;
	float getAttributeValueAsFloat(int index, float defaultValue = 0.f) const override;
	float getAttributeValueAsFloat(std::wstring_view name, float defaultValue = 0.f) const override;

	const std::vector<std::wstring>& getSpecialCharacters() const override;
	void addSpecialCharacter(const std::wstring& entry) override;

private:
	struct SAttribute
	{
		std::wstring Name;
		std::wstring Value;
	};

	void load(irr::io::IReadFile* file);
	void decode(const unsigned char* bytes, size_t size);

	// Once, when the end is reached inside an element.
	void reportUnclosedElements();
	void parseTag();
	void parseOpeningElement();
	void parseClosingElement();
	void parseCDATA();
	void parseComment();
	void skipDefinition();
	bool setText(const wchar_t* begin, const wchar_t* end);
	void replaceSpecialCharacters(const wchar_t* begin, const wchar_t* end, std::wstring& out) const;

	SAttribute& appendAttribute();
	const SAttribute* findAttribute(std::wstring_view name) const;

	std::wstring Text;
	const wchar_t* Pos = nullptr;
	const wchar_t* End = nullptr; // the first 0 character, or the end of the text
	EXmlNode NodeType = EXML_NONE;
	std::wstring NodeName;
	bool EmptyElement = false;
	// Entries beyond AttributeCount are kept for their capacity.
	std::vector<SAttribute> Attributes;
	size_t AttributeCount = 0;
	std::string DocumentName;
	// elements begun and not yet ended
	size_t OpenElements = 0;
	bool UnclosedReported = false;
};

} // namespace korvix::io
