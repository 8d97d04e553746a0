/*
 * A state's run goes from start, through the reports of its animators, to endRun, which tells the
 * node that the run is over; stop takes the short way there. RunningCount holds the reports still
 * awaited, and EndApplied keeps the end animators from being applied twice in a run. Elements
 * report to the state because it is set as their listener, and the state passes events on to its
 * node through sendUp. Handlers reached on the way may change the lists or release the state,
 * hence the self references and the walks over snapshots.
 */
#include "engine/scene/State.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CNodeFactory.h"

#include <algorithm>

namespace korvix {

namespace {

// Elements of one state read from a file; more is taken as a broken file.
constexpr size_t MaxElements = 1024;

} // namespace

KORVIX_EVENT_MAP(State, IEventListener,
	map.on(EVENT_ID_NODE_65, &State::onEvent65);
	map.on(CEventAnimatorFinished::TypeId, &State::onAnimatorFinished))

State::State(NameId name) : Name(name) { CategoryMask = EEC_SCENE | EEC_GAME; }

// An element held elsewhere can outlive the state, so each is detached first.
State::~State() { clearAnimators(); }

void State::attach(BaseNode* node)
{
	Node = node;
	// a figure with a state for each heading enters most of them seldom: their
	// first run allocates no more than the later ones
	if (node) {
		EnteredEvent.prepare();
		LeftEvent.prepare();
		NodeStateDoneEvent.prepare();
	}
	for (const ElementList* list : {&Animators, &StartAnimators, &EndAnimators}) {
		for (const auto& element : *list)
			element->attach(node);
	}
}

template <class TCall>
void State::forEachOf(const ElementList& list, TCall call)
{
	// the kept snapshot is a member: the state stays until the walk is done
	CSmartPointer<State> self(this);
	// a few on the stack: a state seldom entered makes no list on its first run
	constexpr size_t HeldOnTheStack = 4;
	// Read before the first call, which may change the list; the loop must match the copy. Four
	// elements fit on the stack, a fifth moves the walk to the kept snapshot.
	const size_t count = list.size();
	if (count <= HeldOnTheStack) {
		CSmartPointer<Base> few[HeldOnTheStack];
		std::copy(list.begin(), list.end(), few);
		for (size_t i = 0; i < count; ++i)
			call(few[i].get());
		return;
	}
	CKeptSnapshot<CSmartPointer<Base>>::CWalk walk(WalkSnapshot);
	ElementList& snapshot = walk.get();
	snapshot = list;
	for (const auto& element : snapshot)
		call(element.get());
}

void State::applyAll(const ElementList& list)
{
	forEachOf(list, [](Base* element) { element->apply(0, true); });
}

void State::start(CTimerManager* timerManager, NameId parameter)
{
	// the node's handlers may release this state while it sends
	CSmartPointer<State> self(this);
	Parameter = parameter.isEmpty() ? Name : parameter;
	// Sent before any element is applied, so the node's handlers run ahead of the start animators.
	sendToNode(EnteredEvent, this, Parameter);
	EndApplied = false;
	applyAll(StartAnimators);
	applyAll(Animators);
	RunningCount = 0;
	if (timerManager) {
		// Set before the elements start, so that a report arriving during the walk counts down
		// from the full number. An element that never reports, such as SetProps, keeps the count
		// above 0 until stop.
		RunningCount = static_cast<int32_t>(Animators.size());
		forEachOf(Animators, [timerManager](Base* element) { element->start(timerManager); });
	}
	if (RunningCount == 0)
		endRun(false);
}

void State::stop(bool jumpToEnd)
{
	CSmartPointer<State> self(this);
	// Stopped without a report, so onAnimatorFinished does not end the run a second time.
	forEachOf(Animators, [jumpToEnd](Base* element) { element->stop(jumpToEnd, false); });
	// Still false after a run that ended without its end animators, as after a looped finish; a
	// later stop then applies them, though it sends no event.
	if (!EndApplied) {
		EndApplied = true;
		applyAll(EndAnimators);
	}
	if (RunningCount == 0)
		return;
	// Cleared before the event goes out: a handler then sees the state as not running, and a stop
	// it makes sends no second event.
	RunningCount = 0;
	endRun(true);
}

bool State::onAnimatorFinished(CEventAnimatorFinished* event)
{
	CSmartPointer<State> self(this);
	// The node hears of it first and its handlers may stop the state, so the count is tested only
	// afterwards.
	sendUp(ERM_SELF, event);
	if (RunningCount == 0)
		return false;
	// With 3 animators the count goes 2, 1, 0, and just the third report passes this line. Whether
	// the end animators are applied therefore depends on that last event's loop flag.
	if (--RunningCount > 0)
		return false;
	if (!event->isLooped()) {
		// Set before applying, so that a stop made from within the walk does not apply them again.
		EndApplied = true;
		applyAll(EndAnimators);
	}
	endRun(false);
	return false;
}

bool State::onEvent65(CEvent* event)
{
	sendUp(ERM_SELF, event);
	return false;
}

State* State::clone(BaseNode* node, INodeOwner* owner) const
{
	State* copy = new State(Name);
	copy->NextState = NextState;
	// The two arrays run in step, so each list is copied into its counterpart.
	const ElementList* from[] = {&Animators, &StartAnimators, &EndAnimators};
	ElementList* to[] = {&copy->Animators, &copy->StartAnimators, &copy->EndAnimators};
	for (size_t list = 0; list < 3; ++list) {
		for (const auto& element : *from[list]) {
			auto elementCopy = CSmartPointer<Base>::adopt(element->clone(node, owner));
			if (!elementCopy)
				continue;
			// The copy becomes the listener, but nothing is attached yet: attaching the copied
			// state later passes the node to its elements.
			elementCopy->setListener(copy);
			to[list]->push_back(elementCopy);
		}
	}
	return copy;
}

Base* State::findAnimator(NameId name) const
{
	for (const auto& element : Animators) {
		if (element->getName() == name)
			return element.get();
	}
	return nullptr;
}

void State::addTo(ElementList& list, Base* element)
{
	if (!element)
		return;
	list.emplace_back(element);
	element->setListener(this);
	// Node is null while the state is unattached; State::attach hands the real one to the element
	// later.
	element->attach(Node);
}

void State::addAnimator(Base* element) { addTo(Animators, element); }

void State::addStartAnimator(Base* element) { addTo(StartAnimators, element); }

void State::addEndAnimator(Base* element) { addTo(EndAnimators, element); }

void State::clearAnimators()
{
	ElementList animators;
	ElementList starts;
	ElementList ends;
	// Emptied first: code reached from stop or attach then finds no elements in the state, while
	// the local lists keep them alive to the end.
	animators.swap(Animators);
	starts.swap(StartAnimators);
	ends.swap(EndAnimators);
	for (const auto& element : animators) {
		// Unset before the stop, so nothing can be reported to this state.
		element->setListener(nullptr);
		element->stop(false, false);
	}
	for (ElementList* list : {&animators, &starts, &ends}) {
		for (const auto& element : *list) {
			element->setListener(nullptr);
			element->attach(nullptr);
		}
	}
}

bool State::read(io::IXMLReader* reader, CContentManager* owner)
{
	clearAnimators();
	if (!reader)
		return false;
	if (reader->isEmptyElement())
		return true;
	CNodeFactory* factory = CNodeFactory::getInstance();
	size_t count = 0;
	bool tooManyLogged = false;
	while (reader->read()) {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT_END && reader->getNodeName() == L"State")
			break;
		if (type != io::EXML_ELEMENT)
			continue;
		// copied: reading the body moves the reader on
		const std::wstring elementName = reader->getNodeName();
		ElementList* list = elementName == L"Animator"        ? &Animators
							: elementName == L"StartAnimator" ? &StartAnimators
							: elementName == L"EndAnimator"   ? &EndAnimators
															  : nullptr;
		if (!list)
			continue;
		if (count >= MaxElements && !tooManyLogged) {
			getLogger()->log(
				("State '" + Name.toString() + "': more elements than a state may hold, the rest is left out").c_str(),
				ELL_WARNING);
			tooManyLogged = true;
		}
		// Past the limit no element is made, and the null takes the same way as an unknown class:
		// the body is skipped. Skipped ones do not count towards the 1024.
		auto element = CSmartPointer<Base>::adopt(
			count < MaxElements ? factory->createAnimator(reader->getAttributeValue(L"Type"), ContentId(owner, ""))
								: nullptr);
		if (!element) {
			// an unknown class is skipped with its body
			io::skipElement(reader);
			continue;
		}
		++count;
		// Fetched before the element reads its body, which moves the reader off these attributes.
		const std::wstring name = reader->getAttributeValue(L"Name");
		element->setName(name.empty() ? NameId() : NameId(toUtf8(name)));
		element->read(reader, 0, owner, elementName);
		// Attached only after reading, because attaching may depend on what was read: SetProps
		// matches its values to the node's properties there.
		addTo(*list, element.get());
	}
	return true;
}

void State::write(io::IXMLWriter* writer) const
{
	if (!writer)
		return;
	std::vector<std::wstring> names{L"Name"};
	std::vector<std::wstring> values{fromUtf8(Name.toString())};
	if (!NextState.isEmpty()) {
		names.push_back(L"NextState");
		values.push_back(fromUtf8(NextState.toString()));
	}
	writer->writeElement(L"State", false, names, values);
	writer->writeLineBreak();
	// Grouped by kind: the order within each list survives a round trip, but how the three kinds
	// were mixed in the file does not.
	for (const auto& element : Animators)
		element->write(writer, 0, L"Animator");
	for (const auto& element : StartAnimators)
		element->write(writer, 0, L"StartAnimator");
	for (const auto& element : EndAnimators)
		element->write(writer, 0, L"EndAnimator");
	writer->writeClosingTag(L"State");
	writer->writeLineBreak();
}

bool State::sendUp(int mode, CEvent* event)
{
	// One shared category bit is enough. Without a node the event is dropped, so an unattached
	// state can run without telling anyone.
	if (!Node || !event || !(Node->getCategoryMask() & event->getCategory()))
		return false;
	return Node->route(mode, event);
}

void State::endRun(bool interrupted)
{
	CSmartPointer<State> self(this);
	// interrupted is true when stop cut the run short and false when it ended by itself.
	sendToNode(LeftEvent, this, Parameter, interrupted);
}

} // namespace korvix
