#pragma once

namespace zal::app {

// The classic look the forms are laid out for: captions on the group frames.
void applyLook();

// Start-up: the application object titled "ZAL", the main window, the event loop.
int runProgram(int argc, char *argv[]);

} // namespace zal::app
