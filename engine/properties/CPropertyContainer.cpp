/*
 * Keeps named property values in a vector that holds their order, beside a map from each name to
 * the position of its latest entry. The typed add and set methods wrap a plain value in a property
 * object and pass it to add or set; the typed getters look the object up again and cast it to the
 * one kind they serve. Entries leave only all together, through clear, so the positions in the map
 * stay right between calls. The XML methods write the entries in order and rebuild them through
 * add.
 */
#include "engine/properties/CPropertyContainer.h"

#include "engine/core/StringHelpers.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataFactory.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataInt.h"

namespace korvix {

namespace {

const wchar_t* const DefaultElementName = L"Properties";

} // namespace

CPropertyContainer::CPropertyContainer(CContentManager* owner) : Owner(owner) {}

// Clears while both members are still alive, since a value's destructor may call back into the
// container.
CPropertyContainer::~CPropertyContainer() { clear(); }

void CPropertyContainer::add(const std::string& name, const CSmartPointer<IPropertyData>& value)
{
	Entries.push_back({name, value});
	// A repeated name moves the index to the new entry and leaves the older one in the list:
	// adding "a" twice to an empty container gives entries 0 and 1, with "a" pointing at 1.
	Index[name] = static_cast<int>(Entries.size()) - 1;
}

void CPropertyContainer::set(const std::string& name, const CSmartPointer<IPropertyData>& value)
{
	const auto found = Index.find(name);
	if (found == Index.end()) {
		add(name, value);
		return;
	}
	Entries[static_cast<size_t>(found->second)].Value = value;
}

void CPropertyContainer::setAt(int position, const CSmartPointer<IPropertyData>& value)
{
	// The index needs no update, as name and position stay the same. This also reaches an earlier
	// entry of a repeated name, which set can't.
	if (position >= 0 && position < getCount())
		Entries[static_cast<size_t>(position)].Value = value;
}

CSmartPointer<IPropertyData> CPropertyContainer::get(const std::string& name) const
{
	const int position = indexOf(name);
	return position < 0 ? CSmartPointer<IPropertyData>() : Entries[static_cast<size_t>(position)].Value;
}

int CPropertyContainer::indexOf(const std::string& name) const
{
	const auto found = Index.find(name);
	return found == Index.end() ? -1 : found->second;
}

// The pointer holds no reference, so it lasts only while something keeps the value, such as its
// entry here; get returns a counted one instead.
IPropertyData* CPropertyContainer::getPropertyDataAt(int position) const
{
	if (position < 0 || position >= getCount())
		return nullptr;
	return Entries[static_cast<size_t>(position)].Value.get();
}

const std::string& CPropertyContainer::getNameAt(int position) const
{
	// The result refers into the entry itself, so a later add or clear can leave it dangling. Copy
	// the name to keep it.
	if (position < 0 || position >= getCount())
		return emptyString();
	return Entries[static_cast<size_t>(position)].Name;
}

void CPropertyContainer::clear()
{
	// a value's destructor may reach this container again: empty it first
	std::vector<SEntry> entries;
	// The old values are released when the local vector goes out of scope, after the index is
	// emptied too, so a call back in finds no name with a stale position.
	entries.swap(Entries);
	Index.clear();
}

CPropertyContainer* CPropertyContainer::clone() const
{
	auto* copy = new CPropertyContainer(Owner);
	copy->Entries.reserve(Entries.size());
	for (const SEntry& entry : Entries)
		copy->Entries.push_back({entry.Name, clonePropertyData(entry.Value)});
	// The index can be copied as it is because every entry, null values included, was copied to
	// the same position.
	copy->Index = Index;
	return copy;
}

bool CPropertyContainer::writeXml(io::IXMLWriter* writer, bool writeHeader, const std::wstring& elementName,
                                  bool writeEnclosingElement) const
{
	if (!writer)
		return false;
	if (writeHeader)
		writer->writeXMLHeader();
	const wchar_t* name = elementName.empty() ? DefaultElementName : elementName.c_str();
	if (writeEnclosingElement) {
		writer->writeElement(name, false);
		writer->writeLineBreak();
	}
	for (const SEntry& entry : Entries) {
		// A null value has no object to write its element, so its name is lost when the block is
		// read back.
		if (!entry.Value)
			continue;
		entry.Value->writeXml(writer, entry.Name);
		writer->writeLineBreak();
	}
	if (writeEnclosingElement) {
		writer->writeClosingTag(name);
		writer->writeLineBreak();
	}
	return true;
}

bool CPropertyContainer::readXml(io::IXMLReader* reader, bool checkElementName, const std::wstring& elementName, int)
{
	if (!reader)
		return false;
	// Cleared before the name check, so a block with the wrong name returns false and also leaves
	// the container empty.
	clear();
	const std::wstring name = elementName.empty() ? std::wstring(DefaultElementName) : elementName;
	if (checkElementName && reader->getNodeName() != name)
		return false;
	// An empty element has no end tag to stop at; reading on would take the elements after it for
	// properties.
	if (reader->isEmptyElement() || !reader->read())
		return true;
	// The read above already moved to the first node inside the block, so each node is handled
	// before the next read. The loop ends at an end tag with the block's name or when the reader
	// has no more nodes.
	do {
		const io::EXmlNode type = reader->getNodeType();
		if (type == io::EXML_ELEMENT)
			readProperty(reader);
		else if (type == io::EXML_ELEMENT_END && reader->getNodeName() == name)
			break;
	} while (reader->read());
	return true;
}

void CPropertyContainer::readProperty(io::IXMLReader* reader)
{
	if (!reader)
		return;
	// copied: reading the value moves the reader on
	const std::wstring keyword = reader->getNodeName();
	const std::wstring name = reader->getAttributeValue(L"Name");
	// The smart pointer takes over the reference that create returns, without adding another.
	auto value = CSmartPointer<IPropertyData>::adopt(getPropertyDataFactory()->create(keyword, Owner));
	if (value)
		value->readXml(reader);
	// Tested only after the value has read its element, so the reader moves the same way for an
	// element without a name.
	if (!name.empty())
		add(toUtf8(name), value);
}

void CPropertyContainer::addInt(const std::string& name, int32_t value) { add(name, makePropertyData(value)); }

void CPropertyContainer::addBool(const std::string& name, bool value) { add(name, makePropertyData(value)); }

void CPropertyContainer::addFloat(const std::string& name, float value) { add(name, makePropertyData(value)); }

void CPropertyContainer::addColor(const std::string& name, irr::video::SColor value)
{
	add(name, makePropertyData(value));
}

void CPropertyContainer::addVector2d(const std::string& name, const irr::core::vector2df& value)
{
	add(name, makePropertyData(value));
}

void CPropertyContainer::addVector3d(const std::string& name, const irr::core::vector3df& value)
{
	add(name, makePropertyData(value));
}

void CPropertyContainer::addString(const std::string& name, const std::string& value)
{
	add(name, makePropertyData(value));
}

void CPropertyContainer::addProperties(const std::string& name, CPropertyContainer* value)
{
	add(name, makePropertyData(value));
}

// The typed setters put a new object in the entry and don't change the old one, so whoever got the
// old object through get still sees the old value.
void CPropertyContainer::setInt(const std::string& name, int32_t value) { set(name, makePropertyData(value)); }

void CPropertyContainer::setBool(const std::string& name, bool value) { set(name, makePropertyData(value)); }

void CPropertyContainer::setFloat(const std::string& name, float value) { set(name, makePropertyData(value)); }

void CPropertyContainer::setString(const std::string& name, const std::string& value)
{
	set(name, makePropertyData(value));
}

void CPropertyContainer::setStringW(const std::string& name, const std::wstring& value)
{
	set(name, makePropertyData(value));
}

int32_t CPropertyContainer::getInt(const std::string& name) const
{
	// An unknown name (position -1), a null value and a value of another kind all end as a null
	// pointer here. A float property of 2.5 therefore reads as 0, not 2.
	const auto* value = dynamic_cast<const CPropertyDataInt*>(getPropertyDataAt(indexOf(name)));
	return value ? value->getValue() : 0;
}

bool CPropertyContainer::getBool(const std::string& name) const
{
	const auto* value = dynamic_cast<const CPropertyDataBool*>(getPropertyDataAt(indexOf(name)));
	return value && value->getValue();
}

float CPropertyContainer::getFloat(const std::string& name) const
{
	const auto* value = dynamic_cast<const CPropertyDataFloat*>(getPropertyDataAt(indexOf(name)));
	return value ? value->getValue() : 0.f;
}

std::string CPropertyContainer::getString(const std::string& name) const { return propertyToString(get(name)); }

std::wstring CPropertyContainer::getStringW(const std::string& name) const { return propertyToStringW(get(name)); }

} // namespace korvix
