#pragma once
// The program's style and fonts: the layout was drawn for an 8 pt system font, which Linux lacks.

class QApplication;
class QFont;

namespace vantrel::ui {

void applyLook(QApplication& app);

// The main window's credit line over the banner: bold and a size above the default.
QFont creditLineFont(const QFont& base);

} // namespace vantrel::ui
