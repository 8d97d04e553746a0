#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/io/ISettingsSource.h"
#include "engine/properties/IPropertyData.h"
#include "engine/properties/PropertyData.h"

#include <SColor.h>
#include <map>
#include <string>
#include <type_traits>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace korvix {

class CContentManager;

// An ordered list of named values with a lookup by name. Several entries may
// share a name (add never checks, and a read block may repeat one): lookups
// and set see the last of them, writing and walking by position see all.
// Names are case-sensitive UTF-8. Main thread only.
class CPropertyContainer : public virtual CRefCounted, public io::ISettingsSource
{
public:
	// owner: the content manager through which content-valued properties read
	// into this container load by name (borrowed; null for none).
	explicit CPropertyContainer(CContentManager* owner = nullptr);
	~CPropertyContainer() override;

	CContentManager* getOwner() const { return Owner; }

	// Appends an entry and points the name at it. The value may be null.
	void add(const std::string& name, const CSmartPointer<IPropertyData>& value);
	// Replaces the value of the name's entry, or adds one.
	void set(const std::string& name, const CSmartPointer<IPropertyData>& value);
	// A position outside the entries is ignored.
	void setAt(int position, const CSmartPointer<IPropertyData>& value);
	// Null when the name is unknown or its value is null.
	CSmartPointer<IPropertyData> get(const std::string& name) const;
	// -1 when unknown.
	int indexOf(const std::string& name) const;

	int getCount() const { return static_cast<int>(Entries.size()); }
	// Lent; null outside the entries.
	IPropertyData* getPropertyDataAt(int position) const;
	// The empty text outside the entries.
	const std::string& getNameAt(int position) const;

	void clear();
	// A deep copy (values cloned; null stays null) with the same owner; one
	// reference for the caller.
	CPropertyContainer* clone() const;

	// The block: an element named elementName ("Properties" when empty) whose
	// children are the values' elements in entry order; entries with a null
	// value are left out. False only without a writer.
	bool writeXml(io::IXMLWriter* writer, bool writeHeader = false, const std::wstring& elementName = std::wstring(),
	              bool writeEnclosingElement = true) const;
	// Replaces the entries by the block the reader stands on (the reader ends
	// on its element end). False without a reader, or, when checkElementName
	// is set, when the current node is not named elementName.
	bool readXml(io::IXMLReader* reader, bool checkElementName = true, const std::wstring& elementName = std::wstring(),
	             int unused = 0);
	// Adds the value of the current element: its name is the kind's keyword,
	// its "Name" attribute the property's name. An unknown kind still adds the
	// name, with a null value; an element without a name adds nothing.
	void readProperty(io::IXMLReader* reader);

	void addInt(const std::string& name, int32_t value);
	void addBool(const std::string& name, bool value);
	void addFloat(const std::string& name, float value);
	void addColor(const std::string& name, irr::video::SColor value);
	void addVector2d(const std::string& name, const irr::core::vector2df& value);
	void addVector3d(const std::string& name, const irr::core::vector3df& value);
	void addString(const std::string& name, const std::string& value);
	void addProperties(const std::string& name, CPropertyContainer* value);
	// AtlasTexture is only declared here: callers that have its definition instantiate this.
	template <class T, std::enable_if_t<std::is_same_v<T, AtlasTexture>, int> = 0>
	void addAtlasTexture(const std::string& name, T* texture)
	{
		add(name, makeAtlasTexturePropertyData(texture));
	}

	void setInt(const std::string& name, int32_t value);
	void setBool(const std::string& name, bool value);
	void setFloat(const std::string& name, float value);
	void setString(const std::string& name, const std::string& value);
	void setStringW(const std::string& name, const std::wstring& value);

	// The plain value when the name holds a value of that kind, else 0 or false:
	// the getters never convert between kinds.
	int32_t getInt(const std::string& name) const;
	bool getBool(const std::string& name) const;
	float getFloat(const std::string& name) const;
	// The text of a value of any kind; empty when the name is unknown.
	std::string getString(const std::string& name) const;
	std::wstring getStringW(const std::string& name) const;
	std::wstring getSettingText(const std::string& name) const override { return getStringW(name); }

private:
	struct SEntry
	{
		std::string Name;
		CSmartPointer<IPropertyData> Value;
	};

	CContentManager* const Owner;
	std::vector<SEntry> Entries;
	std::map<std::string, int> Index;
};

} // namespace korvix
