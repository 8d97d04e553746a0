/*
 * Notes its name in a list on destruction, if it was given one.
 */
#include "tests/support/CStubContent.h"

namespace korvix::test {

CStubContent::CStubContent(
	const ContentId& id, ContentTypeCode type, uint32_t flags, bool copyable, std::vector<std::string>* destroyed)
	: CContent(id), Type(type), Copyable(copyable), Destroyed(destroyed)
{
	Flags = flags;
}

CStubContent::~CStubContent()
{
	if (Destroyed)
		Destroyed->push_back(Id.getName());
}

CContent* CStubContent::clone()
{
	if (!Copyable)
		return nullptr;
	// The copy gets no list and none of the held content, so its own end is not written down.
	auto* copy = new CStubContent(Id, Type, Flags, Copyable);
	// A plain pointer that keeps nothing alive; do not follow it once the source is gone.
	copy->Original = this;
	return copy;
}

} // namespace korvix::test
