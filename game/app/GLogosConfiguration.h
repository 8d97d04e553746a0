#pragma once

#include "engine/core/CRefCounted.h"
#include "game/app/GLogoEntry.h"
#include "game/app/GMenuLogoEntry.h"

#include <deque>
#include <string>
#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// "logos/Logos.xml": the start-up logos in order, the main menu's logos and
// its store button.
//
//   <Logos>
//     <Logo Image="logos/Studio.png" Time="2500" Skippable="true"/>
//     <MMLogo Image="..." Pos="10;700" URL="https://..."/>
//     <MMAppStoreButton Mode="2" URL="https://..."/>
//   </Logos>
class GLogosConfiguration : public korvix::CRefCounted
{
public:
	// More entries of a list than a screen could show are left out.
	static constexpr size_t MaxEntries = 64;

	// Reads the reader's file (the caller keeps the reader) up to the end of
	// "Logos"; appends to the lists.
	void load(korvix::io::IXMLReader* reader);

	int StoreButtonMode = 0;
	std::string StoreButtonUrl;
	// the logos scene takes them from the front as it shows them
	std::deque<GLogoEntry> Logos;
	std::vector<GMenuLogoEntry> MenuLogos;
};

} // namespace quellbay
