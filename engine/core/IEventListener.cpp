/*
 * Delivers an event to one listener and, by routing mode, onward from it. route joins onEvent with
 * sendUp or sendDown; both answer false here, so an event travels further only in classes that
 * override them. onEvent asks the two listener lists around the class's event map, and a true
 * answer skips whatever would follow.
 */
#include "engine/core/IEventListener.h"

#include <algorithm>

namespace korvix {

const CEventMap& IEventListener::classEventMap()
{
	// Built on the first call and shared by the classes that keep the default getEventMap.
	static const CEventMap empty;
	return empty;
}

namespace {

bool askInTurn(const CSmartPointer<IEventListener>* listeners, size_t count, CEvent* event)
{
	for (size_t i = 0; i < count; ++i) {
		if (listeners[i]->onEvent(event))
			return true;
	}
	return false;
}

} // namespace

bool IEventListener::askEach(const ListenerList& listeners, CEvent* event)
{
	// a snapshot, each listener held: a listener may change the lists while it
	// is asked. A few are held on the stack, so that a node's listeners cost
	// no allocation on every event of every frame.
	constexpr size_t HeldOnTheStack = 4;
	const size_t count = listeners.size();
	if (count > HeldOnTheStack) {
		const ListenerList snapshot = listeners;
		return askInTurn(snapshot.data(), count, event);
	}
	// Slots from count on are not read: with two listeners, askInTurn looks only at entries 0 and
	// 1.
	CSmartPointer<IEventListener> snapshot[HeldOnTheStack];
	std::copy(listeners.begin(), listeners.end(), snapshot);
	return askInTurn(snapshot, count, event);
}

bool IEventListener::onEvent(CEvent* event)
{
	if (!event)
		return false;
	// A handler may drop the last outside reference to this object; holding one here keeps the
	// lists and the event map usable until the call returns.
	CSmartPointer<IEventListener> self(this);
	if (askEach(PreListeners, event))
		return true;
	if (getEventMap().handle(*this, *event))
		return true;
	return askEach(PostListeners, event);
}

bool IEventListener::sendUp(int, CEvent*) { return false; }

bool IEventListener::sendDown(int, CEvent*) { return false; }

bool IEventListener::route(int mode, CEvent* event)
{
	// The || operators carry the order: the right side runs only when the left answered false. An
	// unknown mode asks nobody.
	switch (mode) {
	case ERM_SELF:
		return onEvent(event);
	case ERM_SELF_THEN_DOWN:
		return onEvent(event) || sendDown(mode, event);
	case ERM_DOWN_THEN_SELF:
		return sendDown(mode, event) || onEvent(event);
	case ERM_SELF_THEN_UP:
		return onEvent(event) || sendUp(mode, event);
	case ERM_UP_THEN_SELF:
		return sendUp(mode, event) || onEvent(event);
	default:
		return false;
	}
}

namespace {

void addUnique(std::vector<CSmartPointer<IEventListener>>& list, IEventListener* listener)
{
	// A listener already in the list is not added again, so it is asked once per pass and a single
	// removal takes it out.
	if (listener && std::find(list.begin(), list.end(), listener) == list.end())
		list.emplace_back(listener);
}

void removeFrom(std::vector<CSmartPointer<IEventListener>>& list, IEventListener* listener)
{
	auto found = std::find(list.begin(), list.end(), listener);
	if (found != list.end())
		list.erase(found);
}

} // namespace

void IEventListener::addPreListener(IEventListener* listener) { addUnique(PreListeners, listener); }

void IEventListener::removePreListener(IEventListener* listener) { removeFrom(PreListeners, listener); }

void IEventListener::addPostListener(IEventListener* listener) { addUnique(PostListeners, listener); }

void IEventListener::removePostListener(IEventListener* listener) { removeFrom(PostListeners, listener); }

} // namespace korvix
