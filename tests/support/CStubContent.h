#pragma once

#include "engine/content/CContent.h"

#include <string>
#include <vector>

namespace korvix::test {

// Content of any type code and flags; copies know their original, and the
// destruction of each object can be written down.
class CStubContent : public CContent
{
public:
	CStubContent(const ContentId& id, ContentTypeCode type, uint32_t flags, bool copyable = true,
		std::vector<std::string>* destroyed = nullptr);
	~CStubContent() override;

	CContent* clone() override;
	ContentTypeCode getTypeCode() const override { return Type; }

	// Held until this object goes, as a content object holds the ones it uses.
	void hold(CContent* other) { Held.emplace_back(other); }

	// The cached object this one was copied from; null for a loaded one.
	CStubContent* Original = nullptr;

private:
	ContentTypeCode Type;
	bool Copyable;
	std::vector<std::string>* Destroyed;
	std::vector<CSmartPointer<CContent>> Held;
};

} // namespace korvix::test
