#pragma once
// Options (level options, the side buttons) as assistive technology presses them.

namespace vantrel::ui {

// Makes the accessible Press and Toggle of every checkable button a click, once for the program.
// Qt's own Toggle only flips the check: it emits toggled, never clicked, and the handlers follow
// clicked (clearing an option emits toggled too), so a screen reader's Toggle would show a choice
// the bot does not get. Called before a window builds its controls.
void useClickingOptions();

} // namespace vantrel::ui
