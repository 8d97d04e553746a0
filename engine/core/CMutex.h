#pragma once

#include "engine/core/CRefCounted.h"

#include <mutex>

namespace korvix {

// A lock that the thread holding it may take again (and must leave as often).
class CMutex : public CRefCounted
{
public:
	void lock() { Mutex.lock(); }
	void unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

class CScopedLock
{
public:
	explicit CScopedLock(CMutex& mutex) : Mutex(mutex) { Mutex.lock(); }
	~CScopedLock() { Mutex.unlock(); }
	CScopedLock(const CScopedLock&) = delete;
	CScopedLock& operator=(const CScopedLock&) = delete;

private:
	CMutex& Mutex;
};

} // namespace korvix
