#pragma once

#include "engine/core/ContentId.h"
#include "engine/core/IEventListener.h"

#include <map>
#include <string>
#include <vector>

namespace korvix {

class BaseEmitter;

// A new emitter of its class with its defaults, count 1 for the caller.
using EmitterCreator = BaseEmitter* (*)(const ContentId& id);

// Makes particle emitters from the type names that collection files give.
// "PointEmitter" and "RectangleEmitter" are registered when it is made.
class EmitterFactory : public IEventListener
{
public:
	EmitterFactory();
	~EmitterFactory() override;

	// Nothing when the name is taken, so the first creator of a name stays; null is ignored.
	void registerEmitter(const std::wstring& typeName, EmitterCreator creator);
	// Null for a name that is not registered (exact, case-sensitive).
	BaseEmitter* create(const std::wstring& typeName, const ContentId& id) const;
	// The registered type names, in name order.
	std::vector<std::wstring> getTypeNames() const;

private:
	std::map<std::wstring, EmitterCreator> Creators;
};

// The process's factory, made on first use.
EmitterFactory* getEmitterFactory();

} // namespace korvix
