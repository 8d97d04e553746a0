/*
 * Reads a list of modifiers from XML and applies them in file order to a set of modifier values.
 * Applying doesn't reset the values first, so several lists can add their effects to the same set,
 * and the caller must reset it before a new calculation.
 */
#include "game/level/GLevelModifiers.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelModifierValues.h"

namespace quellbay {

namespace {

constexpr size_t MaxModifiers = 256;

} // namespace

void GLevelModifiers::load(korvix::io::IXMLReader* reader)
{
	// Cleared before the early return, so a null reader or an empty element leaves an empty list,
	// not the old one.
	Modifiers.clear();
	if (!reader || reader->isEmptyElement())
		return;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"LevelModifiers")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() != L"Modifier") {
			// Skipped with its content, so a "Modifier" nested inside another element isn't picked
			// up.
			korvix::io::skipElement(reader);
			continue;
		}
		const std::wstring kind = reader->getAttributeValue(L"Type");
		auto modifier = korvix::CSmartPointer<GLevelModifier>::adopt(createLevelModifier(kind));
		// The type is checked before the limit, so unknown types use up none of the 256 places.
		if (!modifier) {
			korvix::getLogger()->log(
				("Level modifiers: unknown Type '" + korvix::toUtf8(kind) + "' is left out").c_str(),
				korvix::ELL_WARNING);
		} else if (Modifiers.size() >= MaxModifiers) {
			// Warns once per list, however many modifiers are over the limit.
			if (!tooMany)
				korvix::getLogger()->log("Level modifiers: too many in one list, the rest is left out",
					korvix::ELL_WARNING);
			tooMany = true;
		} else {
			modifier->read(reader);
			Modifiers.push_back(modifier);
		}
		// Comes after the attributes have been read, since it moves the reader past this element.
		korvix::io::skipElement(reader);
	}
}

void GLevelModifiers::applyAll(GLevelModifierValues& values) const
{
	for (const auto& modifier : Modifiers)
		modifier->apply(values);
}

void GLevelModifiers::applyAll(GLevelConfiguration& configuration) const
{
	applyAll(configuration.getModifierValues());
}

} // namespace quellbay
