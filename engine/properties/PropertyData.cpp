/*
 * Builds property values from plain ones, turns values into text or names with null allowed, and
 * splits text lists into names. Each maker wraps its new object through adopt, so callers hold a
 * counted pointer and never a bare one. The list splitting relies on the trimming to recognise
 * pieces that hold nothing but whitespace.
 */
#include "engine/properties/PropertyData.h"

#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataColor.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/CPropertyDataProperties.h"
#include "engine/properties/CPropertyDataString.h"
#include "engine/properties/CPropertyDataStringW.h"
#include "engine/properties/CPropertyDataVector2d.h"
#include "engine/properties/CPropertyDataVector3d.h"

namespace korvix {

namespace {

// Takes over the reference the new object or clone already carries; counting another one would
// leak it.
CSmartPointer<IPropertyData> adopt(IPropertyData* value) { return CSmartPointer<IPropertyData>::adopt(value); }

bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

CSmartPointer<IPropertyData> makePropertyData(int32_t value) { return adopt(new CPropertyDataInt(value)); }

CSmartPointer<IPropertyData> makePropertyData(bool value) { return adopt(new CPropertyDataBool(value)); }

CSmartPointer<IPropertyData> makePropertyData(float value) { return adopt(new CPropertyDataFloat(value)); }

CSmartPointer<IPropertyData> makePropertyData(irr::video::SColor value) { return adopt(new CPropertyDataColor(value)); }

CSmartPointer<IPropertyData> makePropertyData(const irr::core::vector2df& value)
{
	return adopt(new CPropertyDataVector2d(value));
}

CSmartPointer<IPropertyData> makePropertyData(const irr::core::vector3df& value)
{
	return adopt(new CPropertyDataVector3d(value));
}

CSmartPointer<IPropertyData> makePropertyData(const std::string& value) { return adopt(new CPropertyDataString(value)); }

CSmartPointer<IPropertyData> makePropertyData(const char* value)
{
	// A std::string cannot be built from a null pointer, so null becomes the empty text.
	return adopt(new CPropertyDataString(value ? value : ""));
}

CSmartPointer<IPropertyData> makePropertyData(const wchar_t* value)
{
	return adopt(new CPropertyDataStringW(value ? value : L""));
}

CSmartPointer<IPropertyData> makePropertyData(NameId value) { return adopt(new CPropertyDataString(value.toString())); }

CSmartPointer<IPropertyData> makePropertyData(const std::wstring& value)
{
	return adopt(new CPropertyDataStringW(value));
}

CSmartPointer<IPropertyData> makePropertyData(CPropertyContainer* value)
{
	return adopt(new CPropertyDataProperties(value));
}

CSmartPointer<IPropertyData> makeAtlasTexturePropertyData(CContent* texture)
{
	return adopt(new CPropertyDataAtlasTexture(texture));
}

std::string propertyToString(const IPropertyData* value) { return value ? value->toString() : std::string(); }

std::wstring propertyToStringW(const IPropertyData* value) { return value ? value->toStringW() : std::wstring(); }

// Null passes through as empty text, so no check of its own is needed.
NameId propertyToNameId(const IPropertyData* value) { return NameId(propertyToString(value)); }

CSmartPointer<IPropertyData> clonePropertyData(const IPropertyData* value)
{
	return value ? adopt(value->clone()) : CSmartPointer<IPropertyData>();
}

std::string trimWhitespace(const std::string& text)
{
	// For text of whitespace only, begin runs up to end, the second loop does not start and the
	// result is empty: two blanks give substr(2, 0).
	size_t begin = 0;
	size_t end = text.size();
	while (begin < end && isWhitespace(text[begin]))
		++begin;
	while (end > begin && isWhitespace(text[end - 1]))
		--end;
	return text.substr(begin, end - begin);
}

std::vector<NameId> splitList(const std::string& text)
{
	std::vector<NameId> names;
	size_t begin = 0;
	// The bound includes size() itself, where find returns npos and the piece is empty. For "a;
	// ;b" the pieces are "a", a blank that trims to nothing, and "b"; begin then becomes 6, past
	// the size of 5, and the loop ends.
	while (begin <= text.size()) {
		size_t end = text.find(';', begin);
		if (end == std::string::npos)
			end = text.size();
		const std::string piece = trimWhitespace(text.substr(begin, end - begin));
		if (!piece.empty())
			names.emplace_back(piece);
		begin = end + 1;
	}
	return names;
}

} // namespace korvix
