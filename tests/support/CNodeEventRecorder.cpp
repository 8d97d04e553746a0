/*
 * Turns the events a node is given into lines of a log that several recorders can share, which
 * shows the order of delivery between nodes. attach() puts a recorder on a node; onEvent() then
 * writes the line, runs the hook and answers from Consume.
 */
#include "tests/support/CNodeEventRecorder.h"

#include "engine/scene/SceneEvents.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/State.h"

namespace korvix::test {

namespace {

std::string nodeName(const BaseNode* node) { return node ? node->getName().toString() : "(null)"; }

} // namespace

CNodeEventRecorder::CNodeEventRecorder(std::string who, std::vector<std::string>& log) : Who(std::move(who)), Log(log)
{
	CategoryMask = 0xFFFFFFFFu;
}

CSmartPointer<CNodeEventRecorder> CNodeEventRecorder::attach(
	BaseNode* node, const std::string& who, std::vector<std::string>& log)
{
	// The log is kept by reference and must outlive the recorder.
	auto recorder = CSmartPointer<CNodeEventRecorder>::adopt(new CNodeEventRecorder(who, log));
	node->addPreListener(recorder.get());
	return recorder;
}

std::string describeNodeEvent(const CEvent& event)
{
	std::string text = std::to_string(event.getTypeId());
	if (const auto* payload = dynamic_cast<const CNodeStatePayload*>(&event))
		return text + " " + nodeName(payload->getNode()) + " " + payload->getStateName().toString();
	if (const auto* entered = dynamic_cast<const CEventStateEntered*>(&event))
		return text + " " + (entered->getState() ? entered->getState()->getName().toString() : "(null)") + " " +
			entered->getParameter().toString();
	if (const auto* left = dynamic_cast<const CEventStateLeft*>(&event))
		return text + " " + (left->getState() ? left->getState()->getName().toString() : "(null)") + " " +
			left->getParameter().toString() + (left->isInterrupted() ? " stopped" : "");
	return text;
}

bool CNodeEventRecorder::onEvent(CEvent* event)
{
	if (!event)
		return false;
	// Written before the hook runs, so events delivered from inside the hook come after this line
	// in the log.
	Log.push_back(Who + " " + describeNodeEvent(*event));
	if (Hook)
		Hook(event);
	// Looked up after the hook, which can therefore still change the answer for this very event.
	return Consume.count(event->getTypeId()) != 0;
}

} // namespace korvix::test
