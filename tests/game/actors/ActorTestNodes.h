#pragma once

#include "engine/scene/BaseNode.h"

#include <string>
#include <vector>

namespace quellbay::test {

// A child that writes down every state it is asked to enter.
class GStateLogNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(GStateLogNode, 1990, BaseNode)
public:
	using BaseNode::BaseNode;
	void setState(korvix::NameId name, korvix::StateResolver resolver, korvix::NameId parameter) override
	{
		Entered.push_back(name.toString());
		BaseNode::setState(name, resolver, parameter);
	}
	std::vector<std::string> Entered;
};

} // namespace quellbay::test
