#pragma once

namespace Program {

// The desktop id (the Wayland app id and the .desktop file's name) and the window icon, from the
// icon theme or the copy built into the program. With VELMORA_QUIT_AFTER_LOAD set, the app closes
// its window once the main page has shown its first frame (a start-up check of an installation).
void InstallDesktopIdentity();

} // namespace Program
