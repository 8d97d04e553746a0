#pragma once

#include "engine/scene/CNodeFactory.h"

#include <vector>

namespace quellbay {

// A game node class under the name scene files give it.
struct SGameNodeClass
{
	const wchar_t* Name;
	korvix::NodeCreator Creator;
};

// The classes the application registers before its first scene, in order.
const std::vector<SGameNodeClass>& getApplicationNodeClasses();
// The classes the start-up loading registers for every later scene, in order.
const std::vector<SGameNodeClass>& getStartupNodeClasses();

void registerApplicationNodeClasses(korvix::CNodeFactory* factory);
void registerStartupNodeClasses(korvix::CNodeFactory* factory);

} // namespace quellbay
