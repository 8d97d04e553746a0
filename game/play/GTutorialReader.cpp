/*
 * Pulls a tutorial file through a forward-only XML reader, with one loop for each level of
 * nesting. A loop returns at its own end tag and passes over what it does not know, so a helper
 * must use up exactly the element it was given, or the loop above loses its place. Each hint is
 * filled, added to the list and then checked for settings that cannot work.
 */
#include "game/play/GTutorialReader.h"

#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "game/play/GTutorialHints.h"

namespace quellbay {

using namespace korvix;

namespace {

// Only the exact text counts: "True" or "1" gives false.
bool isTrue(const std::wstring& value) { return value == L"true"; }

double readNumber(const std::wstring& text)
{
	// The start value is the result for text that holds no number.
	double number = 0.0;
	scanNumbersW(text, &number, 1);
	return number;
}

bool isEnd(io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeType() == io::EXML_ELEMENT_END && reader->getNodeName() == name;
}

// Past the element the reader is on, its children included.
void passOver(io::IXMLReader* reader)
{
	// An element closed in its own tag has no children and no end node to read past.
	if (!reader->isEmptyElement())
		io::skipElement(reader);
}

} // namespace

bool GTutorialReader::read(io::IXMLReader* reader, GTutorialHints& hints)
{
	if (!reader)
		return false;
	bool tooMany = false;
	while (reader->read()) {
		if (isEnd(reader, L"Tutorial"))
			return true;
		if (reader->getNodeType() != io::EXML_ELEMENT || reader->getNodeName() != L"Hint")
			continue;
		// The 1025th hint logs the warning, and the flag keeps later ones quiet. Reading goes on
		// so that the end tag "Tutorial" can still be reached.
		if (hints.size() >= MaxHints) {
			if (!tooMany)
				warn("more than " + std::to_string(MaxHints) + " hints, the rest is left out");
			tooMany = true;
			passOver(reader);
			continue;
		}
		auto hint = CSmartPointer<GTutorialHint>::adopt(new GTutorialHint());
		readHint(reader, *hint);
		hints.add(hint.get());
		// Checked after it is added, so that the size is the hint's number counted from 1.
		checkHint(*hint, hints.size());
	}
	// The input ran out before the end tag; the hints read so far stay in the list.
	return false;
}

void GTutorialReader::readHint(io::IXMLReader* reader, GTutorialHint& hint)
{
	hint.Tip = isTrue(reader->getAttributeValue(L"Tip"));
	hint.MessageBox = isTrue(reader->getAttributeValue(L"MessageBox"));
	hint.Linnet = isTrue(reader->getAttributeValue(L"Linnet"));
	// An empty hint has no end tag, so the loop below would swallow the hints after it while
	// looking for one.
	if (reader->isEmptyElement())
		return;
	while (reader->read()) {
		if (isEnd(reader, L"Hint"))
			return;
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		const std::wstring& name = reader->getNodeName();
		const std::wstring& value = reader->getAttributeValue(L"Value");
		if (name == L"Position")
			hint.Position = parseVector3dW(value);
		else if (name == L"TextBgType")
			hint.TextBgType = saturateToInt(readNumber(value));
		else if (name == L"TextPosition")
			hint.TextPosition = parseVector3dW(value);
		else if (name == L"Text")
			hint.Text = value;
		else if (name == L"ImageFilename")
			hint.ImageFilename = toUtf8(value);
		else if (name == L"Actions") {
			if (!reader->isEmptyElement())
				readActions(reader, hint);
			// The list was read up to its own end tag, so passOver must not run as well: it
			// expects the reader on a start tag.
			continue;
		} else if (name == L"Arrows") {
			if (!reader->isEmptyElement())
				readArrows(reader, hint);
			continue;
		}
		passOver(reader);
	}
}

void GTutorialReader::readActions(io::IXMLReader* reader, GTutorialHint& hint)
{
	while (reader->read()) {
		if (isEnd(reader, L"Actions"))
			return;
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Action" && hint.Actions.size() < MaxActionsPerHint) {
			auto action = CSmartPointer<GTutorialAction>::adopt(createTutorialAction(reader->getAttributeValue(L"Type")));
			if (action) {
				// An action may take only attributes here, since passOver below relies on the
				// reader still being on this element.
				action->read(reader);
				hint.Actions.push_back(action);
			}
		}
		passOver(reader);
	}
}

void GTutorialReader::readArrows(io::IXMLReader* reader, GTutorialHint& hint)
{
	while (reader->read()) {
		if (isEnd(reader, L"Arrows"))
			return;
		if (reader->getNodeType() != io::EXML_ELEMENT)
			continue;
		// Arrows past the limit are dropped without a log line, as actions are.
		if (reader->getNodeName() == L"Arrow" && hint.Arrows.size() < MaxArrowsPerHint)
			hint.Arrows.emplace_back(parseVector3dW(reader->getAttributeValue(L"Position")),
				static_cast<float>(readNumber(reader->getAttributeValue(L"Rotation"))));
		passOver(reader);
	}
}

void GTutorialReader::checkHint(const GTutorialHint& hint, size_t number) const
{
	const std::string which = "hint " + std::to_string(number);
	// One way out is enough: of two actions, one that can complete makes canEnd true. A hint with
	// neither actions nor a message box stays false and is logged.
	bool canEnd = hint.MessageBox;
	for (const CSmartPointer<GTutorialAction>& action : hint.Actions) {
		canEnd = canEnd || action->canComplete();
		if (const char* list = action->missingFilterList())
			warn(which + ": an action filters by an empty \"" + list + "\" and refuses every click of its kind");
	}
	if (!canEnd)
		warn(which + (hint.Text.empty() ? ": cannot end by itself and has no text to skip it by; a level it paused stays paused"
										: ": cannot end by itself; it waits until its kind is skipped"));
}

void GTutorialReader::warn(const std::string& text) const
{
	getLogger()->logWithSource(("Tutorial: " + text).c_str(), Source.c_str(), ELL_WARNING);
}

} // namespace quellbay
