#pragma once
// Form3, the About window: credits, version, a short help text, two joke messages and the
// contact address for the clipboard. "Close" destroys it; the main window keeps at most one.

#include "message.h"

#include <QWidget>

namespace vantrel::ui {

class AboutWindow final : public QWidget {
public:
    AboutWindow(QWidget* mainWindow, MessageSink& messages, const QString& contactAddress);

    static QString helpText();

private:
    void Label1_Click();
    void Label2_Click();
    void Label5_Click();
    void Command1_Click();
    void showJoke(const char* first);

    MessageSink& messages_;
    QString contactAddress_;
};

} // namespace vantrel::ui
