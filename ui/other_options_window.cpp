/*
 * Builds the secondary window for chat texts, attachments, saber colour, model and creator
 * details, fills it from a loaded set of options and hands its contents back as such a set. The
 * constructor makes the widgets, links them and fills them last. A pick of a colour or character
 * writes its number or model to another box, and values() reads these from there. The attachments
 * live in attachments_, and their box only displays them.
 */
#include "other_options_window.h"

#include "widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace vantrel::ui {

namespace {
using namespace colour;

// Limits what the user types or pastes: a paste is cut to fit, typing stops at the limit. Text the
// window sets itself (a long bot name copied into the credit) stays whole, and while it is longer
// than the limit the box takes no more characters.
void limitTyping(QLineEdit* box, int max) {
    // With a limit of 20, a text of 30 gives max(20, 30) = 30. When the user shortens it to 25 the
    // limit follows to 25, and from 20 downwards it stays at 20.
    const auto follow = [box, max] {
        box->setMaxLength(std::max(max, static_cast<int>(box->text().size())));
    };
    QObject::connect(box, &QLineEdit::textChanged, box, follow);
    // No textChanged has come yet, so the first limit is set directly.
    follow();
}

// setText cuts at the maximum length; this box's own text is cut only where every box's is.
void setWholeText(QLineEdit* box, const QString& text) {
    // The limit has to rise before setText runs. From a limit of 20, a text of 30 raises it to 30,
    // while one of 10 leaves it at 20. std::clamp needs its lower bound not above the upper one,
    // so the box's limit must not exceed kLongestBoxText.
    box->setMaxLength(std::clamp(static_cast<int>(text.size()), box->maxLength(), kLongestBoxText));
    box->setText(text);
}

QLabel* addCaption(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r) {
    auto* l = addLabel(parent, name, caption, r);
    setColours(l, black, white);
    return l;
}

QLineEdit* addBox(QWidget* parent, std::string_view name, const QRect& r, std::string_view accessible,
                  std::string_view tooltip, int maxTyped = 0) {
    auto* e = addLineEdit(parent, name, "", r, accessible, tooltip);
    setBoxBackground(e, light3D);
    if (maxTyped > 0) limitTyping(e, maxTyped);
    return e;
}

// An editable list whose entries count only when picked: typing an entry's text and pressing
// Enter or leaving the box must not act as a pick.
QComboBox* addPickList(QWidget* parent, std::string_view name, const QRect& r, std::string_view accessible,
                       std::string_view tooltip) {
    auto* c = placed(new QComboBox(parent), name, r, qs(accessible));
    // Has to come first: lineEdit() is null until the list is editable, and the lines below use
    // it.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->lineEdit()->setMaxLength(kLongestBoxText);
    c->setToolTip(qs(tooltip));
    // With no slot named, this drops all links from the signal to the list, those that Qt makes
    // for an editable list among them.
    QObject::disconnect(c->lineEdit(), &QLineEdit::returnPressed, c, nullptr);
    QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
    return c;
}
} // namespace

// messages is kept as a reference and must outlive the window. loaded is read only during
// construction, so a temporary will do.
OtherOptionsWindow::OtherOptionsWindow(QWidget* mainWindow, const OtherOptions& loaded, MessageSink& messages)
    : QWidget(mainWindow)
    , messages_(messages) {
    // The close box discards the window; the next load starts from the defaults.
    setAccessibleRole(this, QAccessible::Dialog);
    setUpSecondaryWindow(this, "Form2", QStringLiteral("Other options..."), 10665, 7980, darkShadow3D);
    buildChat();
    // Has to run before buildFields, which looks up the attachments caption by its name to link it
    // to Text12.
    buildAttachments();
    buildFields();
    setTabOrder();
    Form_Load(loaded);
}

QFont OtherOptionsWindow::boldFont() const {
    QFont f = font();
    f.setBold(true);
    return f;
}

// Each group takes 1320 twips of height. Group 6 is the second of the right column: left 5400, k =
// 1, caption at 1440 and box at 1680. The same index picks its text in Form_Load and values().
void OtherOptionsWindow::buildChat() {
    for (std::size_t i = 0; i < kChatGroupCount; ++i) {
        const ChatGroup& g = kChatGroups[i];
        // Five groups in the left column, four in the right.
        const int left = i < 5 ? 120 : 5400;
        const int k = static_cast<int>(i < 5 ? i : i - 5);
        auto* caption = addCaption(this, g.label, g.caption, twips(left, 120 + 1320 * k, 5175, 255));
        caption->setFont(boldFont());
        auto* box = addTextArea(this, g.box, twips(left, 360 + 1320 * k, 5175, 975), g.caption);
        caption->setBuddy(box);
        setBoxBackground(box, light3D);
        chatBoxes_[i] = box;
    }
}

void OtherOptionsWindow::buildAttachments() {
    const OtherOptionsField& list = otherOptionsField(OtherField::Attachments);
    addCaption(this, list.label, list.labelText, twips(120, 6720, 1815, 255));
    Text11 = addBox(this, "Text11", twips(120, 6960, 1815, 285), "Attachment name", "");
    Text10 = addBox(this, "Text10", twips(2040, 6960, 495, 285), "Attachment level",
                    "If 2 - then that bot allied with you, if 1 - then enemy (to my mind :) )");
    Text12 =
        placed(new QPlainTextEdit(this), list.control, twips(2640, 6960, 2655, 975), qs(list.accessibleName));
    // This resets the interaction flags, so the wider ones have to be set after it.
    Text12->setReadOnly(true);
    // A caret, so the keyboard can go through the entries and the focus shows.
    Text12->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Text12->setTabChangesFocus(true);
    setBoxBackground(Text12, light3D);
    Command3 = addButton(this, "Command3", "Add", twips(120, 7560, 1815, 375));
    Command4 = addButton(this, "Command4", "Clear", twips(2040, 7560, 495, 375));
    onClick(Text11, [this] { Text11_Click(); });
    onClick(Text12, [this] { Text12_Click(); });
    connect(Command3, &QPushButton::clicked, this, &OtherOptionsWindow::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &OtherOptionsWindow::Command4_Click);
}

void OtherOptionsWindow::buildFields() {
    // The label and the box (or list) of one field, from its row.
    const auto caption = [this](OtherField f, const QRect& r) {
        const OtherOptionsField& row = otherOptionsField(f);
        addCaption(this, row.label, row.labelText, r);
    };
    const auto box = [this](OtherField f, const QRect& r) {
        const OtherOptionsField& row = otherOptionsField(f);
        return addBox(this, row.control, r, row.accessibleName, row.tooltip, row.maxTyped);
    };
    caption(OtherField::BotPath, twips(5520, 5440, 975, 255));
    // Stays hidden and carries the number of the chosen saber colour: Form_Load and Combo2_Click
    // write it, values() reads it.
    Text15 = addBox(this, "Text15", twips(6360, 5400, 255, 285), "Saber colour number", "");
    Text15->setVisible(false);
    Text14 = box(OtherField::BotPath, twips(6600, 5400, 1695, 285));
    caption(OtherField::Model, twips(8400, 5400, 495, 255));
    Text20 = box(OtherField::Model, twips(9000, 5400, 1575, 285));

    caption(OtherField::SaberColour, twips(5520, 5805, 975, 255));
    const OtherOptionsField& colour = otherOptionsField(OtherField::SaberColour);
    Combo2 = addPickList(this, colour.control, twips(6600, 5760, 1695, 315), colour.accessibleName,
                         colour.tooltip);
    for (const SaberColour& c : kSaberColours)
        Combo2->addItem(qs(c.entry));
    Combo2->setFont(boldFont());
    // activated comes from a pick by the user, not from setCurrentIndex, so Form_Load has to set
    // the number and the colour itself.
    connect(Combo2, &QComboBox::activated, this, &OtherOptionsWindow::Combo2_Click);

    Command2 = addButton(this, "Command2", "Exit", twips(8400, 5880, 2175, 375));
    Command2->setFont(boldFont());
    connect(Command2, &QPushButton::clicked, this, &OtherOptionsWindow::Command2_Click);

    addCaption(this, "Label14", "Bot models", twips(5520, 6160, 975, 255));
    Combo1 = addPickList(this, "Combo1", twips(6600, 6120, 1695, 315), "Bot models", "Model");
    for (const Character& c : kCharacters)
        Combo1->addItem(qs(c.entry));
    setBoxBackground(Combo1, light3D);
    connect(Combo1, &QComboBox::activated, this, &OtherOptionsWindow::Combo1_Click);

    caption(OtherField::Comment, twips(5400, 6480, 5175, 255));
    Text13 = box(OtherField::Comment, twips(5400, 6720, 5175, 285));
    caption(OtherField::BotNameCredit, twips(5520, 7200, 495, 255));
    Text19 = box(OtherField::BotNameCredit, twips(6000, 7200, 1815, 285));
    caption(OtherField::CreatorName, twips(7920, 7200, 855, 255));
    Text16 = box(OtherField::CreatorName, twips(8760, 7200, 1815, 285));
    caption(OtherField::CreatorEmail, twips(5520, 7560, 495, 255));
    Text17 = box(OtherField::CreatorEmail, twips(6000, 7560, 1815, 285));
    caption(OtherField::CreatorIcq, twips(7920, 7560, 735, 255));
    Text18 = box(OtherField::CreatorIcq, twips(8760, 7560, 1815, 285));

    // Each caption labels its box for a screen reader.
    using enum OtherField;
    const std::pair<OtherField, QWidget*> labelled[] = {
        {BotPath, Text14},      {Model, Text20},         {SaberColour, Combo2},
        {Comment, Text13},      {BotNameCredit, Text19}, {CreatorName, Text16},
        {CreatorEmail, Text17}, {CreatorIcq, Text18},    {Attachments, Text12}};
    // Captions are found by object name, so a field can stand in the list above only if its
    // caption was added before under the name in its row.
    for (const auto& [field, control] : labelled)
        findChild<QLabel*>(qs(otherOptionsField(field).label))->setBuddy(control);
    findChild<QLabel*>(QStringLiteral("Label14"))->setBuddy(Combo1);
}

// The order is not that of the screen: the level box Text10 comes before the name box to its left.
// Text15 is absent because it is hidden.
void OtherOptionsWindow::setTabOrder() {
    std::vector<QWidget*> order(chatBoxes_.begin(), chatBoxes_.end());
    order.insert(order.end(), {Text10, Text11, Text12, Command3, Command4, Text13, Command2, Combo1, Text14,
                               Text16, Text17, Text18, Text19, Text20, Combo2});
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The fields as the load routine set them up; its complaint about the name is the loader's to show.
void OtherOptionsWindow::Form_Load(const OtherOptions& o) {
    // The list and its display are emptied together, here and in Command4_Click, so that they
    // agree.
    attachments_ = {};
    Text12->clear();
    Text11->setText(qs(kAttachmentNamePlaceholder));
    Text10->setText(qs(kDefaultAttachmentLevel));
    for (std::size_t i = 0; i < chatBoxes_.size(); ++i)
        chatBoxes_[i]->setPlainText(fromCrLf(o.chat[i]));
    Text14->setText(qs(o.botPath));
    setWholeText(Text19, qs(o.botNameCredit));
    Text20->setText(qs(o.model));
    // The entry itself, not just its text, so the list opens at Kyle and the arrow keys move from there.
    Combo1->setCurrentIndex(
        Combo1->findText(qs(o.characterChoice), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Entry and colour come from the table's first row but the number from the loaded options, so
    // that number has to be the first row's for all three to agree.
    Combo2->setCurrentIndex(0);
    Text15->setText(qs(o.saberColourNumber));
    paintSaberList(kSaberColours[0].background);
}

void OtherOptionsWindow::Combo1_Click(int entry) {
    // An entry without a known model leaves the box as it is. Text20 can also be typed in, and its
    // text is what counts.
    if (const auto model = modelOfCharacter(utf8(Combo1->itemText(entry)))) Text20->setText(qs(*model));
}

void OtherOptionsWindow::Combo2_Click(int entry) {
    if (const SaberColour* c = findSaberColour(utf8(Combo2->itemText(entry)))) {
        Text15->setText(qs(c->number));
        paintSaberList(c->background);
    }
}

void OtherOptionsWindow::paintSaberList(const Rgb& colour) {
    setBoxBackground(Combo2, QColor(colour.r, colour.g, colour.b));
}

void OtherOptionsWindow::Command2_Click() {
    // Hidden, not closed: the window keeps its values, and the main window goes on reading them
    // for Create.
    hide();
}

void OtherOptionsWindow::Command3_Click() {
    std::string name = utf8(Text11->text());
    // The name may come back changed, so it is written to its box again below. When a message
    // comes instead, both boxes stay as they are.
    const auto message = AddAttachment(attachments_, name, utf8(Text10->text()));
    if (message) {
        messages_.show(*message);
        return;
    }
    Text11->setText(qs(name));
    Text12->setPlainText(fromCrLf(attachments_.text));
}

void OtherOptionsWindow::Command4_Click() {
    ClearAttachments(attachments_);
    Text12->clear();
}

void OtherOptionsWindow::Text11_Click() {
    std::string name = utf8(Text11->text());
    ClickAttachmentName(name);
    // setText moves the caret to the end and clears the undo history, so an unchanged name is left
    // alone.
    if (qs(name) != Text11->text()) Text11->setText(qs(name));
}

void OtherOptionsWindow::Text12_Click() {
    messages_.show(attachmentLimitMessage());
}

OtherOptions OtherOptionsWindow::values() const {
    OtherOptions o;
    o.botPath = utf8(Text14->text());
    // Read from the hidden box, so text typed into the colour list without a pick does not count.
    o.saberColourNumber = utf8(Text15->text());
    o.model = utf8(Text20->text());
    o.characterChoice = utf8(Combo1->currentText());
    o.botNameCredit = utf8(Text19->text());
    o.creatorName = utf8(Text16->text());
    o.creatorEmail = utf8(Text17->text());
    o.creatorIcq = utf8(Text18->text());
    o.comment = utf8(Text13->text());
    // Taken from the list, not from its display, so the line ends need no conversion. A name typed
    // but not yet added is left out.
    o.attachmentList = attachments_.text;
    for (std::size_t i = 0; i < chatBoxes_.size(); ++i)
        o.chat[i] = toCrLf(chatBoxes_[i]);
    return o;
}

} // namespace vantrel::ui
