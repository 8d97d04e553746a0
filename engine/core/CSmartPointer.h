#pragma once

#include <IReferenceCounted.h>
#include <cstddef>
#include <utility>

namespace korvix {

// Holds one reference to an engine or Irrlicht object.
//
// The two ways in: CSmartPointer<T>(object) grabs a borrowed object (from a
// get... or a member), CSmartPointer<T>::adopt(object) takes over the one
// reference a create... or new handed the caller. The constructor is explicit
// so that "CSmartPointer<T> p = createT();" does not compile and leak.
template <class T>
class CSmartPointer
{
public:
	CSmartPointer() = default;
	CSmartPointer(std::nullptr_t) {}
	explicit CSmartPointer(T* object) : Object(object) { grabObject(); }
	CSmartPointer(const CSmartPointer& other) : Object(other.Object) { grabObject(); }
	CSmartPointer(CSmartPointer&& other) noexcept : Object(other.Object) { other.Object = nullptr; }
	template <class U>
	CSmartPointer(const CSmartPointer<U>& other) : Object(other.get()) { grabObject(); }
	~CSmartPointer() { dropObject(); }

	// Takes over a reference the caller already owns (right after create...).
	static CSmartPointer adopt(T* object)
	{
		CSmartPointer pointer;
		pointer.Object = object;
		return pointer;
	}

	CSmartPointer& operator=(T* object)
	{
		if (object == Object)
			return *this;
		if (object)
			object->grab();
		dropObject();
		Object = object;
		return *this;
	}
	CSmartPointer& operator=(const CSmartPointer& other) { return *this = other.Object; }
	CSmartPointer& operator=(CSmartPointer&& other) noexcept
	{
		if (this != &other) {
			// taken first: other may live inside the object that the drop destroys
			T* taken = other.Object;
			other.Object = nullptr;
			dropObject();
			Object = taken;
		}
		return *this;
	}

	// Gives the held reference to the caller without dropping it.
	T* release()
	{
		T* object = Object;
		Object = nullptr;
		return object;
	}

	T* get() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }
	bool operator==(const T* object) const { return Object == object; }
	bool operator!=(const T* object) const { return Object != object; }

private:
	void grabObject()
	{
		if (Object)
			Object->grab();
	}
	void dropObject()
	{
		if (Object)
			Object->drop();
	}

	T* Object = nullptr;
};

} // namespace korvix
