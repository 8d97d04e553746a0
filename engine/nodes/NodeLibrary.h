#pragma once

namespace korvix {

class CNodeFactory;

// Registers the node library's classes with the factory (null: nothing), and
// the message box as the scene manager's template scene class; the
// application does so for the process's factory.
void registerNodeLibrary(CNodeFactory* factory);

} // namespace korvix
