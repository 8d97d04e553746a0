/*
 * Supplies the keyword and class name of the rectangle kind; everything else comes from
 * CPropertyDataFloatList.
 */
#include "engine/properties/CPropertyDataRect.h"

namespace korvix {

const std::wstring& CPropertyDataRect::getKeyword() const
{
	static const std::wstring keyword(L"rect");
	return keyword;
}

const std::wstring& CPropertyDataRect::getClassName() const
{
	static const std::wstring name(L"CPropertyDataRect");
	return name;
}

} // namespace korvix
