#pragma once
// The pictures compiled into the program: ":/banner.jpg" (478 x 154), ":/banner@2x.jpg" (twice that)
// and ":/icon-16.png" to ":/icon-128.png".

#include <QIcon>
#include <QPixmap>

namespace vantrel::pictures {

// The window icon with every drawn size, so each screen gets a sharp one.
QIcon windowIcon();
// The banner for a screen of this device pixel ratio: the 2x picture from 1.5 up, with its ratio set,
// so it always lays out at 478 x 154 logical pixels.
QPixmap banner(qreal devicePixelRatio);

} // namespace vantrel::pictures
