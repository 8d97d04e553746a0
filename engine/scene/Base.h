#pragma once

#include "engine/core/CKeptEvent.h"
#include "engine/core/IEventListener.h"
#include "engine/core/ITimerListener.h"
#include "engine/core/NameId.h"
#include "engine/scene/IPropertyIO.h"
#include "engine/scene/SceneEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {

namespace io {
class IXMLReader;
class IXMLWriter;
}

class BaseNode;
class CContentManager;
class INodeOwner;
class State;

// An animation element that a State runs on its node. It reaches the node's
// properties by name through the node class's property table, ticks on the
// scene's timer manager and reports the end of a run (66) to its state. The
// state and the target are borrowed: the state clears both before it lets an
// element go.
class Base : public IEventListener, public IPropertyIO, public ITimerListener
{
public:
	static constexpr int TypeId = 0;

	Base();

	virtual const wchar_t* getTypeName() const { return L"Base"; }
	virtual int getTypeId() const { return TypeId; }
	virtual bool isKindOf(int typeId) const { return typeId == TypeId; }

	void setListener(State* listener) { Listener = listener; }
	State* getListener() const { return Listener; }
	BaseNode* getTarget() const { return Target; }
	NameId getName() const { return Name; }
	void setName(NameId name) { Name = name; }
	// The timer interval; each tick advances the element by this much.
	uint32_t getPeriod() const { return getInterval(); }
	void setPeriod(uint32_t milliseconds) { setInterval(milliseconds); }
	bool isRunning() const { return Running; }

	virtual void attach(BaseNode* node) { Target = node; }
	// The starting condition; the target is only written with writeValues.
	virtual void apply(uint32_t startTime, bool writeValues) = 0;
	virtual uint32_t getElapsed() const = 0;
	virtual uint32_t getLength() const = 0;
	// Joins the timer manager (the first tick one period later) when it is
	// not the present one, and runs.
	virtual bool start(CTimerManager* timerManager);
	virtual void stop(bool jumpToEnd, bool report);
	// The body of the element the reader stands on, up to its element end of
	// elementName; owner is the content owner of read values.
	virtual bool read(io::IXMLReader* reader, int unused, CContentManager* owner, const std::wstring& elementName) = 0;
	virtual void write(io::IXMLWriter* writer, int unused, const std::wstring& elementName) const = 0;
	// A new element of the same class for the caller; not attached.
	virtual Base* clone(BaseNode* node, INodeOwner* owner) const = 0;

	bool onTick(uint32_t) override { return false; }

	// Ends the run and hands 66 to the listener; the listener's answer.
	bool notifyFinished(uint32_t time, bool looped);

protected:
	// Element start (not empty) with "Type", "Name" when set and the extra
	// pairs, then a line break.
	void writeStart(io::IXMLWriter* writer, const std::wstring& elementName, std::vector<std::wstring> names = {},
		std::vector<std::wstring> values = {}) const;
	// Copies name and period into the clone.
	void copyBaseTo(Base& copy) const;

	NameId Name;
	State* Listener = nullptr;
	BaseNode* Target = nullptr;
	bool Running = false;

private:
	// a looping element reports every round
	CKeptEvent<CEventAnimatorFinished> FinishedEvent;
};

// The element as TElement when its ancestry accepts TElement's type id, else
// null (null in, null out): castIfKind<KeyFrame>(state->itemAt(0)).
template <class TElement>
TElement* castIfKind(Base* element)
{
	return element && element->isKindOf(TElement::TypeId) ? static_cast<TElement*>(element) : nullptr;
}

// The positions of the named properties in the node's table; -1 for a name
// the class lacks.
class CPropertyContainer;
std::vector<int32_t> mapProperties(const BaseNode& node, const CPropertyContainer& values);

} // namespace korvix
