#pragma once

#include <IReferenceCounted.h>

namespace korvix {

// Ownership rule of the whole code base: an operation named create... hands the
// caller one reference, which the caller drops; get... lends a pointer that the
// caller grabs if it keeps it. A setter of a counted member grabs the new value
// before it drops the old one.
//
// Irrlicht's count is the one count: an object that is both an engine object and
// an Irrlicht interface (a read file, an image) reaches IReferenceCounted once,
// through this virtual base. grab() adds one; drop() takes one away and destroys
// the object when it was the last, answering true.
class CRefCounted : public virtual irr::IReferenceCounted
{
public:
	CRefCounted() = default;
	CRefCounted(const CRefCounted&) = delete;
	CRefCounted& operator=(const CRefCounted&) = delete;
	~CRefCounted() override = default;
};

} // namespace korvix
