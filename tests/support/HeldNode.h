#pragma once

namespace korvix::test {

// A node made with a parent: the parent holds it, the creation reference goes.
template <class TNode>
TNode* held(TNode* node)
{
	node->drop();
	return node;
}

} // namespace korvix::test
