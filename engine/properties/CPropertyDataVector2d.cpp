/*
 * Supplies the XML keyword and the class name of the two-float value, each one shared string built
 * on first use.
 */
#include "engine/properties/CPropertyDataVector2d.h"

namespace korvix {

const std::wstring& CPropertyDataVector2d::getKeyword() const
{
	static const std::wstring keyword(L"vector2d");
	return keyword;
}

const std::wstring& CPropertyDataVector2d::getClassName() const
{
	static const std::wstring name(L"CPropertyDataVector2d");
	return name;
}

} // namespace korvix
