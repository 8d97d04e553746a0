/*
 * Owns the random events of a level and passes start, stop and pause on to each in list order.
 * Loading and destruction both stop the listed events before letting go of them.
 */
#include "game/level/GRandomEvents.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

namespace quellbay {

namespace {

constexpr size_t MaxEvents = 256;

} // namespace

GRandomEvents::~GRandomEvents() { stopAll(); }

void GRandomEvents::load(korvix::io::IXMLReader* reader)
{
	stopAll();
	Events.clear();
	// An empty element has no end tag of its own, so the loop would run on into whatever follows
	// it.
	if (!reader || reader->isEmptyElement())
		return;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"RandomEvents")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"Event") {
			const std::wstring kind = reader->getAttributeValue(L"Type");
			// Made before the limit is checked, so an unknown Type is reported even when the list
			// is full.
			auto event = korvix::CSmartPointer<GRandomEvent>::adopt(createRandomEvent(kind));
			if (!event) {
				korvix::getLogger()->log(
					("Random events: unknown Type '" + korvix::toUtf8(kind) + "' is left out").c_str(),
					korvix::ELL_WARNING);
			} else if (Events.size() >= MaxEvents) {
				korvix::getLogger()->log("Random events: too many, the rest is left out", korvix::ELL_WARNING);
			} else {
				// The attributes must be read before the skip below moves the reader on.
				event->read(reader);
				Events.push_back(event);
			}
		}
		korvix::io::skipElement(reader);
	}
}

void GRandomEvents::startAll(korvix::IEventListener* listener, korvix::CTimerManager* timers)
{
	for (const auto& event : Events)
		event->start(listener, timers);
}

void GRandomEvents::stopAll()
{
	for (const auto& event : Events)
		event->stop();
}

void GRandomEvents::setPaused(bool paused)
{
	for (const auto& event : Events)
		event->setPaused(paused);
}

} // namespace quellbay
