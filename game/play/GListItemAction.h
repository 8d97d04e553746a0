#pragma once

#include "game/play/GTutorialAction.h"

namespace korvix {
class BaseNode;
}

namespace quellbay {

// What the two list-item actions share: the list ("List", a node name) and the
// item indices ("Indices") they wait for.
class GListItemAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }
	void read(korvix::io::IXMLReader* reader) override;
	korvix::NameId getList() const { return List; }
	const std::vector<int32_t>& getIndices() const { return Indices; }

protected:
	// An empty list of indices matches nothing.
	bool matches(const korvix::BaseNode* list, int32_t item) const;

	bool Completed = false;

private:
	korvix::NameId List;
	std::vector<int32_t> Indices;
};

} // namespace quellbay
