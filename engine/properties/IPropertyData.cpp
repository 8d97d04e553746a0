/*
 * Gives every property kind default wide-text and XML forms built on its narrow toString and
 * fromString. A kind that overrides only those two therefore gets readXml and writeXml as well,
 * with the text converted from and to UTF-8.
 */
#include "engine/properties/IPropertyData.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

namespace korvix {

const std::wstring& IPropertyData::getKeyword() const
{
	static const std::wstring keyword(L"none");
	return keyword;
}

const std::wstring& IPropertyData::getClassName() const
{
	static const std::wstring name(L"IPropertyData");
	return name;
}

std::wstring IPropertyData::toStringW() const { return fromUtf8(toString()); }

void IPropertyData::fromStringW(const std::wstring& text) { fromString(toUtf8(text)); }

void IPropertyData::readXml(io::IXMLReader* reader)
{
	// A null reader leaves the value as it was.
	if (reader)
		fromStringW(reader->getAttributeValue(L"Value"));
}

void IPropertyData::writeXml(io::IXMLWriter* writer, const std::string& name) const
{
	if (!writer)
		return;
	const std::wstring wideName = fromUtf8(name);
	const std::wstring value = toStringW();
	writer->writeElement(getKeyword().c_str(), true, L"Name", wideName.c_str(), L"Value", value.c_str());
}

} // namespace korvix
