/*
 * Holds a list of wide strings and moves it through XML, comparison and key-frame blending. Both
 * equals and interpolate accept only a value of this same kind, found by dynamic_cast, so null and
 * foreign kinds answer false. What writeXml puts out, readXml takes back, except that the name is
 * not read here.
 */
#include "engine/properties/CPropertyDataStringWArray.h"

#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"

namespace korvix {

const std::wstring& CPropertyDataStringWArray::getKeyword() const
{
	static const std::wstring keyword(L"stringwArray");
	return keyword;
}

const std::wstring& CPropertyDataStringWArray::getClassName() const
{
	static const std::wstring name(L"CPropertyDataStringWArray");
	return name;
}

bool CPropertyDataStringWArray::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataStringWArray*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataStringWArray::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataStringWArray*>(target);
	auto* out = dynamic_cast<CPropertyDataStringWArray*>(output);
	// The test is written as a negation so that a NaN t also counts as not yet arrived.
	if (!to || !out || !(t >= 1.f))
		return false;
	out->Value = to->Value;
	return true;
}

void CPropertyDataStringWArray::readXml(io::IXMLReader* reader)
{
	// Cleared before the checks, so a null reader or an empty element leaves an empty list and not
	// the old strings.
	Value.clear();
	if (!reader || reader->isEmptyElement())
		return;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT && reader->getNodeName() == L"stringw")
			// the first attribute, whatever its name
			Value.push_back(reader->getAttributeValue(0));
		else if (type == io::EXML_ELEMENT_END && reader->getNodeName() == getKeyword())
			return;
	}
}

void CPropertyDataStringWArray::writeXml(io::IXMLWriter* writer, const std::string& name) const
{
	if (!writer)
		return;
	const std::wstring wideName = fromUtf8(name);
	// Opened as a non-empty element even for an empty list, so the closing tag is always there to
	// end the loop in readXml.
	writer->writeElement(getKeyword().c_str(), false, L"Name", wideName.c_str());
	writer->writeLineBreak();
	for (const std::wstring& text : Value) {
		writer->writeElement(L"stringw", true, L"Value", text.c_str());
		writer->writeLineBreak();
	}
	writer->writeClosingTag(getKeyword().c_str());
}

} // namespace korvix
