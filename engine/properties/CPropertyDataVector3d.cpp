/*
 * Supplies the XML keyword and the class name of the three-float value, each one shared string
 * built on first use.
 */
#include "engine/properties/CPropertyDataVector3d.h"

namespace korvix {

const std::wstring& CPropertyDataVector3d::getKeyword() const
{
	static const std::wstring keyword(L"vector3d");
	return keyword;
}

const std::wstring& CPropertyDataVector3d::getClassName() const
{
	static const std::wstring name(L"CPropertyDataVector3d");
	return name;
}

} // namespace korvix
