#pragma once

#include "engine/properties/IPropertyData.h"

#include <map>
#include <string>

namespace korvix {

class CContentManager;

// Makes property values from their type keyword (case-sensitive) when a
// property block is read. One per process.
class CPropertyDataFactory
{
public:
	// A new value with one reference for the caller; owner is the content
	// manager of the container being read (null for none).
	using Creator = IPropertyData* (*)(CContentManager* owner);

	// Registers the fifteen kinds.
	CPropertyDataFactory();
	CPropertyDataFactory(const CPropertyDataFactory&) = delete;
	CPropertyDataFactory& operator=(const CPropertyDataFactory&) = delete;
	virtual ~CPropertyDataFactory();

	// One reference for the caller; null for an unknown keyword.
	IPropertyData* create(const std::wstring& keyword, CContentManager* owner) const;
	// A keyword already registered keeps its first creator.
	void registerCreator(const std::wstring& keyword, Creator creator);

private:
	std::map<std::wstring, Creator> Creators;
};

// Made on first use, destroyed at exit or by the shutdown's destroy call;
// using it afterwards raises CDeadReferenceError.
CPropertyDataFactory* getPropertyDataFactory();
void destroyPropertyDataFactory();

} // namespace korvix
