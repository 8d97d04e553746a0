#pragma once

#include "engine/core/CMutex.h"

#include <IReferenceCounted.h>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

namespace korvix {

// Raised by the accessor of a singleton that was already destroyed.
class CDeadReferenceError : public std::logic_error
{
public:
	CDeadReferenceError() : std::logic_error("Dead Reference Detected") {}
};

enum class ESingletonLifetime
{
	Once,   // use after destruction raises CDeadReferenceError
	Phoenix // created again when used after destruction
};

// Bookkeeping of one singleton class. The class itself calls attach() from its
// constructor and detach() from its destructor, so an instance made directly
// (not through the accessor) is the one the accessor answers, and an instance
// whose last reference was dropped early is seen as destroyed.
//
// Loki's SingletonHolder owns creation, so it cannot take an instance made
// elsewhere, nor drop a counted object instead of deleting it: hence this one.
template <class T, ESingletonLifetime Lifetime = ESingletonLifetime::Once>
class CSingletonHolder
{
public:
	using Creator = T* (*)();

	// The one instance, made by the creator on first use.
	static T* get(Creator create = &createWithNew)
	{
		if (T* instance = Instance.load(std::memory_order_acquire))
			return instance;

		CScopedLock guard(classLock());
		if (T* instance = Instance.load(std::memory_order_acquire))
			return instance;
		if (Destroyed) {
			if (Lifetime == ESingletonLifetime::Once)
				throw CDeadReferenceError();
			Destroyed = false;
		}
		T* instance = create();
		if (!instance)
			return nullptr;
		Instance.store(instance, std::memory_order_release);
		OwnedByHolder = true;
		if (!ExitHookRegistered) {
			ExitHookRegistered = true;
			std::atexit(&destroyAtExit);
		}
		return instance;
	}

	static T* peek() { return Instance.load(std::memory_order_acquire); }
	static bool isDestroyed() { return Destroyed; }

	static void attach(T* instance)
	{
		CScopedLock guard(classLock());
		Instance.store(instance, std::memory_order_release);
		Destroyed = false;
	}

	static void detach(T* instance)
	{
		CScopedLock guard(classLock());
		if (Instance.load(std::memory_order_acquire) != instance)
			return;
		Instance.store(nullptr, std::memory_order_release);
		Destroyed = true;
		OwnedByHolder = false;
	}

	// Releases the holder's reference now; the program calls this in its
	// shutdown order, the exit hook only catches what is left.
	static void destroy()
	{
		T* instance = nullptr;
		{
			CScopedLock guard(classLock());
			instance = Instance.load(std::memory_order_acquire);
			if (!instance || !OwnedByHolder)
				return;
			OwnedByHolder = false;
		}
		release(instance);
		CScopedLock guard(classLock());
		if (Instance.load(std::memory_order_acquire) == instance)
			Instance.store(nullptr, std::memory_order_release);
		Destroyed = true;
	}

private:
	static T* createWithNew() { return new T(); }

	static void release(T* instance)
	{
		if constexpr (std::is_base_of_v<irr::IReferenceCounted, T>)
			instance->drop();
		else
			delete instance;
	}

	static void destroyAtExit()
	{
		ExitHookRegistered = false;
		destroy();
	}

	// Made on first use and never freed, so it outlives every exit hook.
	static CMutex& classLock()
	{
		static CMutex* lock = new CMutex();
		return *lock;
	}

	static inline std::atomic<T*> Instance{nullptr};
	static inline bool Destroyed = false;
	static inline bool OwnedByHolder = false;
	static inline bool ExitHookRegistered = false;
};

} // namespace korvix
