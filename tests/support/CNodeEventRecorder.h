#pragma once

#include "engine/core/IEventListener.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace korvix {
class BaseNode;
}

namespace korvix::test {

// A pre-listener of a node that writes down the events the node is given, as
// "<who> <id> <node name> <state name>" for the events of the state protocol
// (67 and 68 give the state's name and parameter, 68 a final "stopped" when
// interrupted) and "<who> <id>" for the others. It consumes the ids listed in
// Consume, and calls Hook before answering, for tests that change the tree
// from inside a delivery.
class CNodeEventRecorder : public IEventListener
{
public:
	CNodeEventRecorder(std::string who, std::vector<std::string>& log);

	// Records the events of the node.
	static CSmartPointer<CNodeEventRecorder> attach(BaseNode* node, const std::string& who,
		std::vector<std::string>& log);

	bool onEvent(CEvent* event) override;

	std::set<int> Consume;
	std::function<void(CEvent*)> Hook;

private:
	std::string Who;
	std::vector<std::string>& Log;
};

std::string describeNodeEvent(const CEvent& event);

} // namespace korvix::test
