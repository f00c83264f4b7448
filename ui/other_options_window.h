#pragma once
// Form2, the Other options window: character and model, saber colour, bot path, credits,
// the nine chat groups and the emotional attachments. It opens with what the load routine set up
// from the main window's bot name (OtherOptions::loadedFor); Exit hides it, the close box discards it.

#include "bot_definition.h"
#include "message.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantrel::ui {

class OtherOptionsWindow final : public QWidget {
public:
    OtherOptionsWindow(QWidget* mainWindow, const OtherOptions& loaded, MessageSink& messages);

    // The fields the Create command reads, CR LF in the multi-line ones.
    OtherOptions values() const;

private:
    void Form_Load(const OtherOptions& loaded);
    void Combo1_Click(int entry);
    void Combo2_Click(int entry);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Text11_Click();
    void Text12_Click();

    void buildChat();
    void buildAttachments();
    void buildFields();
    void setTabOrder();
    void paintSaberList(const Rgb& colour);

    // The chat captions, the saber colour list and Exit: the window's font, bold.
    QFont boldFont() const;

    MessageSink& messages_;
    AttachmentList attachments_;

    std::array<QPlainTextEdit*, kChatGroupCount> chatBoxes_{};
    QLineEdit* Text10 = nullptr;      // attachment level
    QLineEdit* Text11 = nullptr;      // attachment name
    QPlainTextEdit* Text12 = nullptr; // attachment list
    QPushButton* Command3 = nullptr;  // Add
    QPushButton* Command4 = nullptr;  // Clear
    QPushButton* Command2 = nullptr;  // Exit
    QComboBox* Combo1 = nullptr;      // character list
    QComboBox* Combo2 = nullptr;      // saber colour list
    QLineEdit* Text13 = nullptr;      // comment
    QLineEdit* Text14 = nullptr;      // bot path
    QLineEdit* Text15 = nullptr;      // saber colour number, hidden
    QLineEdit* Text16 = nullptr;      // creator name
    QLineEdit* Text17 = nullptr;      // creator e-mail
    QLineEdit* Text18 = nullptr;      // creator ICQ
    QLineEdit* Text19 = nullptr;      // bot-name credit
    QLineEdit* Text20 = nullptr;      // model
};

} // namespace vantrel::ui
