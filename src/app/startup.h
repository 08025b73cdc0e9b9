#pragma once

namespace zal::app {

// Start-up: the application object titled "ZAL", the main window, the event loop.
int runProgram(int argc, char *argv[]);

} // namespace zal::app
