#pragma once

#include "engine/properties/CPropertyContainer.h"

#include <string>

namespace korvix {

class CProfileManager;

// One set of values kept between runs: a player's, the common one of the
// user account or the global one of the computer. The entries are the game's;
// content-valued properties do not load here (no content manager).
class CProfile : public CPropertyContainer
{
public:
	// manager: the one that made the profile (not held; cleared when it goes).
	explicit CProfile(CProfileManager* manager);
	~CProfile() override;

	// Saves the file that holds this profile; false when nothing was written.
	bool save();
	// Replaces the values by those of the profile element the reader stands on
	// ("CommonProfile", "Profile" or "GlobalProfile"), up to the end of its
	// "Parameters" block or of the element itself, whichever comes first.
	void load(io::IXMLReader* reader);
	// The values as a "Parameters" block.
	bool writeXml(io::IXMLWriter* writer) const;
	// Adds each entry of other, in order, whose name this profile lacks; the
	// value object is shared, not copied. Values present are kept, whatever
	// their kind.
	void addMissingFrom(const CPropertyContainer* other);

	// The player's name; empty for the other profiles.
	const std::wstring& getName() const { return Name; }
	void setName(const std::wstring& name) { Name = name; }
	CProfileManager* getManager() const { return Manager; }

private:
	friend class CProfileManager;

	std::wstring Name;
	CProfileManager* Manager;
};

} // namespace korvix
