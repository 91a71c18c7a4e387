// The composition root's two tables and how the floors below are handed them at start-up.
#pragma once

namespace moxtrell {

// The table of globals (JSRegisterAll.cpp) to the script state, before it is initialised.
void HandDownGlobals();
// The table of content kinds (ContentKinds.cpp) and the file watch to the content manager,
// before anything loads.
void HandDownContentKinds();

// Both, once the script state and the content manager exist: start-up, and whatever starts the
// engine as start-up does.
inline void HandDownEngineTables() {
  HandDownGlobals();
  HandDownContentKinds();
}

}  // namespace moxtrell
