#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "engine/nodes/AtlasTexture.h"

#include <IReferenceCounted.h>
#include <string>
#include <vector>

namespace korvix {

// One item of a list: the texts and pictures its element shows, a template
// name that restyles the element, the check and enabled flags and an object
// for the caller. Each copy holds its own references to the pictures and the
// object, so copying and growing a list of items keeps the counts balanced.
struct ListItem
{
	// text k goes to the element's k-th "Text" text node
	std::vector<std::wstring> Texts;
	// picture k goes to the element's k-th "Image" sprite; null entries allowed
	std::vector<CSmartPointer<AtlasTexture>> Images;
	NameId TemplateName;
	bool Checked = false;
	bool Enabled = true;
	CSmartPointer<irr::IReferenceCounted> UserObject;
};

} // namespace korvix
