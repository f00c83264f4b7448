#pragma once
// The program's style and fonts: the layout was drawn for an 8 pt system font, which Linux lacks.

class QApplication;
class QFont;

namespace vantrel::ui {

void applyLook(QApplication& app);
// 8.25 pt bold of the original layout: chat captions, the saber colour list, the Exit button.
QFont boldFont();

} // namespace vantrel::ui
