#pragma once
// The pictures compiled into the program, as pixels ready to paint (raw_pictures.h): the banner
// (478 x 154 and twice that) and the window icon at 16, 32, 48, 64 and 128 pixels.

#include <QIcon>
#include <QPixmap>

namespace vantrel::pictures {

// The window icon with every drawn size, so each screen gets a sharp one.
QIcon windowIcon();
// The banner for a screen of this device pixel ratio: the 2x picture from 1.5 up, with its ratio set,
// so it always lays out at 478 x 154 logical pixels.
QPixmap banner(qreal devicePixelRatio);

} // namespace vantrel::pictures
