#pragma once
// The program's style and fonts: the layout was drawn for an 8 pt system font, which Linux lacks.

class QApplication;

namespace vantrel::ui {

void applyLook(QApplication& app);

} // namespace vantrel::ui
