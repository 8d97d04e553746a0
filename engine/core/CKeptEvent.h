#pragma once

#include <new>
#include <utility>

namespace korvix {

// An event that its sender keeps from send to send, for events sent often
// enough that making one per send shows. A send gets the kept event, made anew
// in place from the arguments, when the keeper's is the only reference to it;
// a fresh one while a send of the kept one is still under way (a send nested
// in a handler). After the send the kept event is made empty again, so that it
// holds none of the objects it named (often its own sender). When a receiver
// kept it, the event is the receiver's and the next send makes another.
//
//   auto left = LeftEvent.make(this, Parameter, interrupted);
//   sendUp(ERM_SELF, left.get());
//
// The keeper must outlive the send: a sender holds itself while it sends.
// TEvent is default constructible, and its constructors do not throw.
template <class TEvent>
class CKeptEvent
{
public:
	// One send's reference to the event, given back at the end of its scope.
	class CSend
	{
	public:
		CSend(const CSend&) = delete;
		CSend& operator=(const CSend&) = delete;
		~CSend() { Keeper.giveBack(Event); }

		TEvent* get() const { return Event; }
		TEvent* operator->() const { return Event; }

	private:
		friend class CKeptEvent;
		CSend(CKeptEvent& keeper, TEvent* event) : Keeper(keeper), Event(event) {}

		CKeptEvent& Keeper;
		TEvent* Event;
	};

	CKeptEvent() = default;
	CKeptEvent(const CKeptEvent&) = delete;
	CKeptEvent& operator=(const CKeptEvent&) = delete;
	~CKeptEvent()
	{
		if (Kept)
			Kept->drop();
	}

	// Makes the kept event ahead of the first send, for a sender whose first
	// send should allocate no more than the later ones; nothing when one is kept.
	void prepare()
	{
		if (!Kept)
			Kept = new TEvent();
	}

	template <class... TArgs>
	CSend make(TArgs&&... args)
	{
		if (Kept && Kept->getReferenceCount() != 1)
			return CSend(*this, new TEvent(std::forward<TArgs>(args)...));
		if (Kept)
			remake(std::forward<TArgs>(args)...);
		else
			Kept = new TEvent(std::forward<TArgs>(args)...);
		Kept->grab();
		return CSend(*this, Kept);
	}

private:
	void giveBack(TEvent* event)
	{
		const bool kept = event == Kept;
		const bool heldByReceiver = kept && Kept->getReferenceCount() > 2;
		event->drop();
		if (!kept)
			return;
		if (heldByReceiver) {
			Kept->drop();
			Kept = nullptr;
		} else {
			remake();
		}
	}

	// Destroyed and built again in the same place: every field comes from the
	// arguments and the count starts again at the keeper's one reference.
	template <class... TArgs>
	void remake(TArgs&&... args)
	{
		Kept->~TEvent();
		Kept = ::new (static_cast<void*>(Kept)) TEvent(std::forward<TArgs>(args)...);
	}

	TEvent* Kept = nullptr;
};

} // namespace korvix
