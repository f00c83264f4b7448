#pragma once
// The program's style and fonts: the layout was drawn for an 8 pt system font, which Linux and Wine
// lack; the program brings free faces close to it and to the About title's Bookman.

class QApplication;
class QFont;

namespace vantrel::ui {

void applyLook(QApplication& app);

// The main window's credit line over the banner: bold and a size above the default.
QFont creditLineFont(const QFont& base);

// The About window's title: Bookman Old Style 9.75 pt, weight 600, or its free twin.
QFont aboutTitleFont(const QFont& base);

} // namespace vantrel::ui
