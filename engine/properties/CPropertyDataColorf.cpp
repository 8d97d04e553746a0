/*
 * Supplies the keyword and class name of the float colour; text, comparison and blending come from
 * CPropertyDataFloatList.
 */
#include "engine/properties/CPropertyDataColorf.h"

namespace korvix {

const std::wstring& CPropertyDataColorf::getKeyword() const
{
	static const std::wstring keyword(L"colorf");
	return keyword;
}

const std::wstring& CPropertyDataColorf::getClassName() const
{
	static const std::wstring name(L"CPropertyDataColorf");
	return name;
}

} // namespace korvix
