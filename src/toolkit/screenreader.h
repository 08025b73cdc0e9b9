// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a screen reader speaks for the user. Other clients of the accessibility interfaces
// (test tools, magnifiers, on-screen keyboards) make Qt's accessibility active as well, but say
// nothing: the program waits for no speech on their account.
#pragma once

#include <optional>

namespace zal::toolkit {

// Asked each time, since a screen reader may start or stop while the program runs. Linux: the
// accessibility bus's status says a screen reader is enabled, or Orca's process is one of the
// clients of that bus (desktops that start Orca by hand leave the status unset). Windows: the
// system's screen reader flag, which screen readers set. Elsewhere: whenever Qt's accessibility
// is active. On Linux it costs a call to the bus daemons per client, each bounded in time: ask it
// once per pause, never for every event.
bool screenReaderRunning();

// For tests: from now on screenReaderRunning() answers `running`; nothing asks the platform again.
void setScreenReaderRunningForTesting(std::optional<bool> running);

} // namespace zal::toolkit
