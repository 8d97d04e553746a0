#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/IPropertyData.h"

namespace korvix {

// A nested container (may be null). It has no text form; in XML it is a
// "properties" element holding the container's values.
class CPropertyDataProperties : public IPropertyData
{
public:
	// Takes a reference to the container.
	explicit CPropertyDataProperties(CPropertyContainer* container = nullptr) : Container(container) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_PROPERTIES; }
	// Holds a deep copy of the container.
	IPropertyData* clone() const override;
	std::string toString() const override { return std::string(); }
	std::wstring toStringW() const override { return std::wstring(); }
	void fromString(const std::string&) override {}
	void fromStringW(const std::wstring&) override {}
	// The same container object, not equal contents.
	bool equals(const IPropertyData* other) const override;
	// Nested values are not blended: always false.
	bool interpolate(const IPropertyData*, IPropertyData*, float, int = 0) const override { return false; }
	// Reads the current "properties" element into the container (a new one,
	// without owner, when there is none).
	void readXml(io::IXMLReader* reader) override;
	// Nothing at all without a container.
	void writeXml(io::IXMLWriter* writer, const std::string& name) const override;

	// Lent.
	CPropertyContainer* getValue() const { return Container.get(); }
	void setValue(CPropertyContainer* container) { Container = container; }

	// Blocks nested deeper than this are skipped when read, so a hostile file
	// cannot exhaust the stack.
	static constexpr int MaxReadDepth = 64;

private:
	CSmartPointer<CPropertyContainer> Container;
};

} // namespace korvix
