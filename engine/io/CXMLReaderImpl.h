#pragma once

#include "engine/io/IXMLReader.h"

#include <memory>

namespace korvix::io {

// The reader of the engine's XML dialect. The whole document is read once
// into one buffer and decoded there (UTF-8, UTF-16 and UTF-32 by their
// byte-order marks, else ISO 8859-1) into code points, then read forward node
// by node. Names, texts and values are kept as ranges of that buffer and made
// strings only when asked for. Every scan is bounded by the end of the text,
// so malformed or truncated input ends the document cleanly.
class CXMLReaderImpl : public IXMLReader
{
public:
	// Documents above this many bytes are refused (logged); the reader is then empty.
	static constexpr long MaxDocumentSize = 64L * 1024 * 1024;

	explicit CXMLReaderImpl(irr::io::IReadFile* file);

	bool read() override;
	bool isEmptyElement() const override { return EmptyElement; }
	EXmlNode getNodeType() const override { return NodeType; }
	const std::wstring& getNodeName() const override { return NodeName.text(); }
	const std::wstring& getNodeData() const override { return NodeName.text(); }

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
	// A range of the document, made a string on first use.
	class CTextRange
	{
	public:
		void set(const wchar_t* begin, const wchar_t* end, bool withEntities)
		{
			Begin = begin;
			End = end;
			WithEntities = withEntities;
			Ready = false;
		}
		const wchar_t* begin() const { return Begin; }
		bool equals(std::wstring_view text) const;
		// A value's range is followed by its closing quote, where a number
		// parsed from the range stops as it would at the end of the string.
		float toFloat() const;
		int toInt() const;
		const std::wstring& text() const;

	private:
		const wchar_t* Begin = nullptr;
		const wchar_t* End = nullptr;
		bool WithEntities = false;
		mutable bool Ready = true;
		mutable std::wstring Text;
	};

	struct SAttribute
	{
		CTextRange Name;
		CTextRange Value;
	};

	void load(irr::io::IReadFile* file);
	// bytes lie at the end of Text's storage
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

	SAttribute& appendAttribute();
	const SAttribute* findAttribute(std::wstring_view name) const;

	// the decoded document, a 0 character at End
	std::unique_ptr<wchar_t[]> Text;
	const wchar_t* Pos = nullptr;
	const wchar_t* End = nullptr; // the first 0 character, or the end of the text
	EXmlNode NodeType = EXML_NONE;
	CTextRange NodeName;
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
