#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/Base.h"

namespace korvix {

// Sets properties of its node at once when applied. It never reports: among
// a state's animators it keeps the state running until it is stopped.
class SetProps : public Base
{
public:
	static constexpr int TypeId = 2;

	SetProps();

	const wchar_t* getTypeName() const override { return L"SetProps"; }
	int getTypeId() const override { return TypeId; }
	bool isKindOf(int typeId) const override { return typeId == TypeId || Base::isKindOf(typeId); }

	void attach(BaseNode* node) override;
	void apply(uint32_t startTime, bool writeValues) override;
	uint32_t getElapsed() const override { return 0; }
	uint32_t getLength() const override { return 0; }
	bool read(io::IXMLReader* reader, int unused, CContentManager* owner, const std::wstring& elementName) override;
	void write(io::IXMLWriter* writer, int unused, const std::wstring& elementName) const override;
	Base* clone(BaseNode* node, INodeOwner* owner) const override;

	// Lent; never null.
	CPropertyContainer* getValues() const { return Values.get(); }

private:
	std::vector<int32_t> Indices;
	CSmartPointer<CPropertyContainer> Values;
};

} // namespace korvix
