/*
 * Carries the common part of an animation element's run: joining and leaving the timer manager,
 * reporting the end to the listener, and writing the shared XML attributes. A run goes from start
 * to notifyFinished, which clears Running and sends the finished event. The property mapping turns
 * names into table rows once, so that later access can go by index.
 */
#include "engine/scene/Base.h"

#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/State.h"

namespace korvix {

Base::Base() { setInterval(20); }

bool Base::start(CTimerManager* timerManager)
{
	if (timerManager != getTimerManager())
		setTimerManager(timerManager);
	Running = true;
	// a looping element reports its first round without allocating
	FinishedEvent.prepare();
	return true;
}

void Base::stop(bool /*jumpToEnd*/, bool report)
{
	// Held because leaving the timer manager or a handler of the report may let go of the last
	// other reference.
	CSmartPointer<Base> self(this);
	if (getTimerManager())
		setTimerManager(nullptr);
	if (report)
		notifyFinished(0, false);
}

bool Base::notifyFinished(uint32_t time, bool looped)
{
	// Cleared before the listener is told, so a handler that starts the element again leaves it
	// running.
	Running = false;
	if (!Listener || !(Listener->getCategoryMask() & EEC_SCENE))
		return false;
	CSmartPointer<Base> self(this);
	return Listener->onEvent(FinishedEvent.make(this, time, looped).get());
}

void Base::writeStart(io::IXMLWriter* writer, const std::wstring& elementName, std::vector<std::wstring> names,
	std::vector<std::wstring> values) const
{
	// Both lists must stay parallel: "Type" goes to index 0, "Name" to index 1 when set, and the
	// extra pairs follow in their given order.
	names.insert(names.begin(), L"Type");
	values.insert(values.begin(), getTypeName());
	if (!Name.isEmpty()) {
		names.insert(names.begin() + 1, L"Name");
		values.insert(values.begin() + 1, fromUtf8(Name.toString()));
	}
	writer->writeElement(elementName.c_str(), false, names, values);
	writer->writeLineBreak();
}

void Base::copyBaseTo(Base& copy) const
{
	copy.Name = Name;
	copy.setPeriod(getPeriod());
}

std::vector<int32_t> mapProperties(const BaseNode& node, const CPropertyContainer& values)
{
	// Entry i belongs to the container's entry i, so the result fits only while the container
	// keeps its order.
	std::vector<int32_t> indices(static_cast<size_t>(values.getCount()), -1);
	const PropertyTable& table = node.getPropertyTable();
	for (int i = 0; i < values.getCount(); ++i)
		indices[static_cast<size_t>(i)] = findPropertyRow(table, values.getNameAt(i));
	return indices;
}

} // namespace korvix
