#pragma once

#include "engine/core/CRefCounted.h"

#include <string>

namespace korvix {

namespace io {
class IXMLReader;
class IXMLWriter;
} // namespace io

// Type ids of the property kinds; compared by isKindOf, never written to files.
enum EPropertyType
{
	EPT_NONE = 0,
	EPT_INT = 1,
	EPT_BOOL = 2,
	EPT_FLOAT = 3,
	EPT_COLOR = 4,
	EPT_COLORF = 5,
	EPT_VECTOR2D = 6,
	EPT_VECTOR3D = 7,
	EPT_RECT = 8,
	EPT_STRING = 9,
	EPT_STRINGW = 10,
	EPT_STRINGW_ARRAY = 11,
	EPT_PROPERTIES = 12,
	EPT_ATLAS_TEXTURE = 13,
	EPT_FONT = 14,
	EPT_SOUND = 15
};

// One typed value that turns itself into text and back, compares itself with
// a value of its kind, blends toward one for key-frame animation and reads and
// writes itself as one XML element. Values are changed in place, so everyone
// holding the same value sees the change. Narrow text is UTF-8.
class IPropertyData : public virtual CRefCounted
{
public:
	// The element name in XML; one shared string per kind.
	virtual const std::wstring& getKeyword() const;
	virtual const std::wstring& getClassName() const;
	virtual int getTypeId() const { return EPT_NONE; }
	// True for the kind's own type id and for EPT_NONE.
	virtual bool isKindOf(int typeId) const { return typeId == EPT_NONE || typeId == getTypeId(); }

	// A copy with one reference for the caller.
	virtual IPropertyData* clone() const = 0;
	// Takes the value of source, of the same kind, as a clone of it would
	// hold it, without a new object. False, and nothing changed, for another
	// kind or a kind that does not take values in place.
	virtual bool assign(const IPropertyData* /*source*/) { return false; }

	virtual std::string toString() const = 0;
	virtual std::wstring toStringW() const;
	// Bad text gives the kind's fallback; nothing is reported.
	virtual void fromString(const std::string& text) = 0;
	virtual void fromStringW(const std::wstring& text);

	// False for null and for a value of another kind.
	virtual bool equals(const IPropertyData* other) const = 0;
	// Blends from this value (t = 0) toward target (t = 1) into output, both of
	// this kind (otherwise nothing happens and the answer is false). The answer
	// says whether the output should be applied. extra is passed 0 and unused.
	virtual bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const = 0;
	virtual void prepareInterpolation(const IPropertyData* /*target*/) {}

	// Reads the current element: its "Value" attribute, empty when missing.
	virtual void readXml(io::IXMLReader* reader);
	// One empty element named by the keyword, with "Name" and "Value".
	virtual void writeXml(io::IXMLWriter* writer, const std::string& name) const;

protected:
	// assign() of a kind whose whole value is one member.
	template <class TKind, class TValue>
	static bool assignMember(TKind* self, const IPropertyData* source, TValue TKind::*member)
	{
		const auto* other = dynamic_cast<const TKind*>(source);
		if (!other)
			return false;
		self->*member = other->*member;
		return true;
	}
};

} // namespace korvix
