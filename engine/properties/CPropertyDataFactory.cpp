/*
 * Maps type keywords to small functions that construct the matching property value. The
 * constructor fills the map, create() looks a keyword up and calls its function, and
 * registerCreator() can add further kinds. The process-wide instance is reached and destroyed
 * through the singleton holder at the end of the file.
 */
#include "engine/properties/CPropertyDataFactory.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/properties/CPropertyDataAtlasTexture.h"
#include "engine/properties/CPropertyDataBool.h"
#include "engine/properties/CPropertyDataColor.h"
#include "engine/properties/CPropertyDataColorf.h"
#include "engine/properties/CPropertyDataFloat.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/CPropertyDataProperties.h"
#include "engine/properties/CPropertyDataRect.h"
#include "engine/properties/CPropertyDataSound.h"
#include "engine/properties/CPropertyDataString.h"
#include "engine/properties/CPropertyDataStringW.h"
#include "engine/properties/CPropertyDataStringWArray.h"
#include "engine/properties/CPropertyDataVector2d.h"
#include "engine/properties/CPropertyDataVector3d.h"

namespace korvix {

namespace {

using FactoryHolder = CSingletonHolder<CPropertyDataFactory>;

// For kinds that need no content manager; the argument is ignored but kept so that the signature
// matches Creator.
template <class T>
IPropertyData* createPlain(CContentManager*)
{
	return new T();
}

// Starts without content but with the manager, because CPropertyDataContent::fromString() does
// nothing when it has none.
template <class T>
IPropertyData* createContent(CContentManager* owner)
{
	return new T(nullptr, owner);
}

} // namespace

CPropertyDataFactory::CPropertyDataFactory()
{
	// These literals are separate from those in the getKeyword() methods, so renaming a kind means
	// changing both places.
	registerCreator(L"bool", &createPlain<CPropertyDataBool>);
	registerCreator(L"int", &createPlain<CPropertyDataInt>);
	registerCreator(L"float", &createPlain<CPropertyDataFloat>);
	registerCreator(L"color", &createPlain<CPropertyDataColor>);
	registerCreator(L"colorf", &createPlain<CPropertyDataColorf>);
	registerCreator(L"vector2d", &createPlain<CPropertyDataVector2d>);
	registerCreator(L"vector3d", &createPlain<CPropertyDataVector3d>);
	registerCreator(L"rect", &createPlain<CPropertyDataRect>);
	registerCreator(L"string", &createPlain<CPropertyDataString>);
	registerCreator(L"stringw", &createPlain<CPropertyDataStringW>);
	registerCreator(L"stringwArray", &createPlain<CPropertyDataStringWArray>);
	registerCreator(L"font", &createContent<CPropertyDataFont>);
	registerCreator(L"atlasTexture", &createContent<CPropertyDataAtlasTexture>);
	registerCreator(L"sound", &createContent<CPropertyDataSound>);
	registerCreator(L"properties", &createPlain<CPropertyDataProperties>);
}

// Tells the holder which object is going away, however the destruction was started.
CPropertyDataFactory::~CPropertyDataFactory() { FactoryHolder::detach(this); }

IPropertyData* CPropertyDataFactory::create(const std::wstring& keyword, CContentManager* owner) const
{
	// Uses find() rather than operator[], which would add an empty entry and is not available in a
	// const method.
	const auto found = Creators.find(keyword);
	return found == Creators.end() ? nullptr : found->second(owner);
}

void CPropertyDataFactory::registerCreator(const std::wstring& keyword, Creator creator)
{
	// A null creator is dropped here, so create() can call whatever it finds without a check.
	if (creator)
		Creators.emplace(keyword, creator);
}

CPropertyDataFactory* getPropertyDataFactory() { return FactoryHolder::get(); }

void destroyPropertyDataFactory() { FactoryHolder::destroy(); }

} // namespace korvix
