#pragma once

#include <cstdint>
#include <string>

namespace korvix {

class CContentManager;

// The identity of a content object: the content manager in whose scope its
// name lives (borrowed, null for none) and the name interned in the ContentId registry.
class ContentId
{
public:
	// No owner, the empty name (-1), without touching the registry.
	ContentId() = default;
	ContentId(CContentManager* owner, const std::string& name);

	CContentManager* getOwner() const { return Owner; }
	int32_t getNameId() const { return Name; }
	const std::string& getName() const;

	bool operator==(const ContentId& other) const { return Owner == other.Owner && Name == other.Name; }
	bool operator!=(const ContentId& other) const { return !(*this == other); }

private:
	CContentManager* Owner = nullptr;
	int32_t Name = -1;
};

} // namespace korvix
