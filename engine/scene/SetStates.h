#pragma once

#include "engine/scene/Base.h"

namespace korvix {

// A state to enter and the direct children to enter it; no children: all of
// them, through the node's setChildrenState.
struct SetStatesEntry
{
	NameId State;
	std::vector<NameId> Children;
};

// Puts children of its node into states when applied; never reports.
class SetStates : public Base
{
public:
	static constexpr int TypeId = 3;

	SetStates();

	const wchar_t* getTypeName() const override { return L"SetStates"; }
	int getTypeId() const override { return TypeId; }
	bool isKindOf(int typeId) const override { return typeId == TypeId || Base::isKindOf(typeId); }

	void apply(uint32_t startTime, bool writeValues) override;
	uint32_t getElapsed() const override { return 0; }
	uint32_t getLength() const override { return 0; }
	bool read(io::IXMLReader* reader, int unused, CContentManager* owner, const std::wstring& elementName) override;
	void write(io::IXMLWriter* writer, int unused, const std::wstring& elementName) const override;
	Base* clone(BaseNode* node, INodeOwner* owner) const override;

	std::vector<SetStatesEntry>& getEntries() { return Entries; }

private:
	std::vector<SetStatesEntry> Entries;
};

} // namespace korvix
