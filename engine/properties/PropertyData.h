#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "engine/properties/IPropertyData.h"

#include <SColor.h>
#include <string>
#include <type_traits>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace korvix {

class AtlasTexture;
class CContent;
class CPropertyContainer;

// New values of the kind that matches the plain value.
CSmartPointer<IPropertyData> makePropertyData(int32_t value);
CSmartPointer<IPropertyData> makePropertyData(bool value);
CSmartPointer<IPropertyData> makePropertyData(float value);
CSmartPointer<IPropertyData> makePropertyData(irr::video::SColor value);
CSmartPointer<IPropertyData> makePropertyData(const irr::core::vector2df& value);
CSmartPointer<IPropertyData> makePropertyData(const irr::core::vector3df& value);
CSmartPointer<IPropertyData> makePropertyData(const std::string& value);
// Without these a text literal would pick the bool overload.
CSmartPointer<IPropertyData> makePropertyData(const char* value);
CSmartPointer<IPropertyData> makePropertyData(const wchar_t* value);
// A string value holding the name's text.
CSmartPointer<IPropertyData> makePropertyData(NameId value);
CSmartPointer<IPropertyData> makePropertyData(const std::wstring& value);
// A properties value; takes a reference to the container.
CSmartPointer<IPropertyData> makePropertyData(CPropertyContainer* value);
// An atlasTexture value around an atlas texture (taking a reference), its
// content manager the texture's owner.
CSmartPointer<IPropertyData> makeAtlasTexturePropertyData(CContent* texture);
// AtlasTexture is only declared here: callers that have its definition instantiate this.
template <class T, std::enable_if_t<std::is_same_v<T, AtlasTexture>, int> = 0>
CSmartPointer<IPropertyData> makePropertyData(T* texture)
{
	return makeAtlasTexturePropertyData(texture);
}

// The value's text; empty for null.
std::string propertyToString(const IPropertyData* value);
std::wstring propertyToStringW(const IPropertyData* value);
// The NameId of the value's text; the empty name for null.
NameId propertyToNameId(const IPropertyData* value);
// A deep copy; null for null.
CSmartPointer<IPropertyData> clonePropertyData(const IPropertyData* value);

inline std::string propertyToString(const CSmartPointer<IPropertyData>& value) { return propertyToString(value.get()); }
inline std::wstring propertyToStringW(const CSmartPointer<IPropertyData>& value) { return propertyToStringW(value.get()); }
inline NameId propertyToNameId(const CSmartPointer<IPropertyData>& value) { return propertyToNameId(value.get()); }
inline CSmartPointer<IPropertyData> clonePropertyData(const CSmartPointer<IPropertyData>& value)
{
	return clonePropertyData(value.get());
}

// Blanks, tabs, line feeds and carriage returns off both ends.
std::string trimWhitespace(const std::string& text);
// The ";"-separated names of the text, each trimmed; empty pieces are dropped.
std::vector<NameId> splitList(const std::string& text);

} // namespace korvix
