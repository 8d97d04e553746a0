/*
 * Fills the logo lists and the store button from an XML reader, element by element, until the
 * closing Logos tag or the end of the input.
 */
#include "game/app/GLogosConfiguration.h"

#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

using namespace korvix;

namespace {

std::string narrowAttribute(const io::IXMLReader* reader, const wchar_t* name)
{
	return toUtf8(reader->getAttributeValue(name));
}

void logLeftOut(const char* element)
{
	getLogger()->logWithSource("Logos configuration: too many entries, the rest is left out", element, ELL_WARNING);
}

} // namespace

void GLogosConfiguration::load(io::IXMLReader* reader)
{
	if (!reader)
		return;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		const std::wstring& name = reader->getNodeName();
		if (type == io::EXML_ELEMENT_END && name == L"Logos")
			return;
		if (type != io::EXML_ELEMENT)
			continue;
		if (name == L"Logo") {
			// The size includes entries from earlier load() calls, since the lists are appended
			// to. With 64 held, each further one is logged and skipped while reading goes on.
			if (Logos.size() >= MaxEntries) {
				logLeftOut("Logo");
				continue;
			}
			GLogoEntry entry;
			entry.Image = narrowAttribute(reader, L"Image");
			entry.Time = reader->getAttributeValueAsInt(L"Time", 0);
			// Only the exact text true counts; True or 1 leave the logo not skippable.
			entry.Skippable = reader->getAttributeValue(L"Skippable") == L"true";
			Logos.push_back(entry);
		} else if (name == L"MMLogo") {
			if (MenuLogos.size() >= MaxEntries) {
				logLeftOut("MMLogo");
				continue;
			}
			GMenuLogoEntry entry;
			entry.Image = narrowAttribute(reader, L"Image");
			entry.Position = parseVector2dW(reader->getAttributeValue(L"Pos"));
			entry.Url = narrowAttribute(reader, L"URL");
			MenuLogos.push_back(entry);
		} else if (name == L"MMAppStoreButton") {
			// Not a list: a later button element overwrites the earlier one.
			StoreButtonMode = reader->getAttributeValueAsInt(L"Mode", 0);
			StoreButtonUrl = narrowAttribute(reader, L"URL");
		}
	}
}

} // namespace quellbay
