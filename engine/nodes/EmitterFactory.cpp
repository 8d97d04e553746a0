/*
 * Maps type names to creator functions and makes emitters by calling the creator found. The
 * constructor attaches the object to the singleton holder and registers both built-in classes, so
 * names resolve as soon as it exists.
 */
#include "engine/nodes/EmitterFactory.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/nodes/PointEmitter.h"
#include "engine/nodes/RectangleEmitter.h"

namespace korvix {

namespace {

using FactoryHolder = CSingletonHolder<EmitterFactory>;

// Each instantiation is a plain function matching EmitterCreator, so the map can hold its address
// without a factory object per class.
template <class TEmitter>
BaseEmitter* createEmitterOfClass(const ContentId& id)
{
	return new TEmitter(id);
}

} // namespace

EmitterFactory* getEmitterFactory() { return FactoryHolder::get(); }

EmitterFactory::EmitterFactory()
{
	FactoryHolder::attach(this);
	registerEmitter(L"PointEmitter", &createEmitterOfClass<PointEmitter>);
	registerEmitter(L"RectangleEmitter", &createEmitterOfClass<RectangleEmitter>);
}

EmitterFactory::~EmitterFactory()
{
	Creators.clear();
	FactoryHolder::detach(this);
}

void EmitterFactory::registerEmitter(const std::wstring& typeName, EmitterCreator creator)
{
	// emplace leaves an existing entry alone, where operator[] would replace it.
	if (creator)
		Creators.emplace(typeName, creator);
}

std::vector<std::wstring> EmitterFactory::getTypeNames() const
{
	std::vector<std::wstring> names;
	for (const auto& entry : Creators)
		names.push_back(entry.first);
	return names;
}

BaseEmitter* EmitterFactory::create(const std::wstring& typeName, const ContentId& id) const
{
	const auto found = Creators.find(typeName);
	return found == Creators.end() ? nullptr : found->second(id);
}

} // namespace korvix
