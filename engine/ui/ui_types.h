#pragma once

namespace engine {

class Runtime;

// Makes the UI module's reflected types known to scene files.
void registerUiTypes();

// Starts the UI services of a runtime: input, the pointer router and the immediate-mode GUI (without the
// GUI the GUI hooks do not run). A canvas starts them too when it is created.
void startUiServices(Runtime& rt);

}  // namespace engine
