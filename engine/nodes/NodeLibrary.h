#pragma once

namespace korvix {

class CNodeFactory;

// Registers the node library's classes with the factory (null: nothing); the
// application does so for the process's factory.
void registerNodeLibrary(CNodeFactory* factory);

} // namespace korvix
