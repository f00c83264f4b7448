/*
 * Builds a fixed layout of labels, a help box and a close button in the constructor, then ties
 * three of the labels and the button to handlers. Two labels lead to a shared pair of messages,
 * and the address label fills the clipboard before it reports so. The messages go to a sink held
 * by reference, which must outlive the window.
 */
#include "about_window.h"

#include "look.h"
#include "vantrel_settings.h"
#include "widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vantrel::ui {

namespace {
using namespace colour;
// The rule is drawn as text, so its default accessible name would be 49 underscores; both places
// that use it replace that name.
const QString kRule(49, QLatin1Char('_'));
} // namespace

AboutWindow::AboutWindow(QWidget* mainWindow, MessageSink& messages, const QString& contactAddress)
    : QWidget(mainWindow)
    , messages_(messages)
    , contactAddress_(contactAddress) {
    setAccessibleRole(this, QAccessible::Dialog);
    setUpSecondaryWindow(this, "Form3", QStringLiteral("About..."), 4680, 4650, black);

    // Sets the accessible name once, from the text given here; a later setText on the label would
    // leave the old name behind. The label is returned so that callers can change its name, font
    // or click.
    const auto label = [this](const char* name, const QString& text, const QRect& r) {
        auto* l = addLabel(this, name, "", r);
        l->setText(text);
        l->setAccessibleName(text);
        return l;
    };
    auto* l1 =
        label("Label1", QStringLiteral("Star Wars: Jedi Knight II Jedi Outcast"), twips(840, 120, 2775, 255));
    auto* l2 = label("Label2", QStringLiteral("Vantrel v1.00"), twips(1440, 480, 1815, 255));
    l2->setFont(aboutTitleFont(font()));
    // The right end is 120 + 4455 = 4575, inside the width of 4680; Label5 ends there too, at 240
    // + 4335.
    label("Label4", kRule, twips(120, 840, 4455, 255))->setAccessibleName(QStringLiteral("Rule"));
    label("Label3", QStringLiteral("Created by Norvik"), twips(240, 1200, 1455, 255));
    // The address takes the room the window has, to the rules' right end, so a long one shows whole.
    auto* l5 = label("Label5", QStringLiteral("Mail: ") + contactAddress_, twips(240, 1440, 4335, 255));
    label("Label8", QStringLiteral("Version: ") + qs(settings::kVersion), twips(240, 1680, 975, 255));
    label("Label12", QStringLiteral("ICQ: ") + qs(settings::kIcqNumber), twips(240, 1920, 1455, 255));
    label("Label7", kRule, twips(120, 2040, 4455, 255))->setAccessibleName(QStringLiteral("Rule"));
    label("Label6", QStringLiteral("This programm for editing (configuration) bots..."),
          twips(240, 2280, 4095, 255));
    label("Label9", QStringLiteral("If you find bug or error, e-mail me..."), twips(240, 2520, 2535, 255));
    label("Label10", QStringLiteral("Help:"), twips(240, 2880, 495, 255));

    auto* help =
        placed(new QPlainTextEdit(this), "Text1", twips(240, 3120, 4215, 855), QStringLiteral("Help"));
    help->setPlainText(helpText());
    help->setReadOnly(true);
    // Selectable and copyable, but never reached with Tab.
    help->setFocusPolicy(Qt::ClickFocus);
    // With both bars off and no wrapping, a line wider than the box is cut at its edge with
    // nothing to show it, so keep the help lines short.
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help->setFrameShape(QFrame::NoFrame);
    help->setLineWrapMode(QPlainTextEdit::NoWrap);
    help->document()->setDocumentMargin(2);
    QPalette hp = help->palette();
    hp.setColor(QPalette::Base, black);
    hp.setColor(QPalette::Text, white);
    help->setPalette(hp);

    label("Label11", QStringLiteral("You use this programm at your own risk!"), twips(840, 4080, 2895, 255));
    auto* close = addButton(this, "Command1", "Close", twips(240, 4320, 4215, 255));

    onClick(l1, [this] { Label1_Click(); });
    onClick(l2, [this] { Label2_Click(); });
    onClick(l5, [this] { Label5_Click(); });
    connect(close, &QPushButton::clicked, this, &AboutWindow::Command1_Click);
}

// The archiver's address replaces %1, so its length widens the first line. The last break leaves
// an empty fifth line in the box.
QString AboutWindow::helpText() {
    // Four lines, each ended by CR LF; the box shows them with LF.
    return QStringLiteral("Zip (%1) folders 'botfiles' and 'scripts' in one \n"
                          "archive (programm directory), rename in *.pk3, and copy \n"
                          "this archive (*.pk3) in 'GameData\\base' folder. Start \n"
                          "multiplayer game, and select your new bot... Enjoy! :)\n")
        .arg(qs(settings::kArchiverUrl));
}

void AboutWindow::showJoke(const char* first) {
    messages_.show({first, Icon::None});
    messages_.show({"and " + std::string(settings::kBandName) + " too :)", Icon::None});
}

// Differs from Label2_Click only in the dots: four here, three there.
void AboutWindow::Label1_Click() {
    showJoke("Yeah....Vantrel - rulezzz :)");
}
void AboutWindow::Label2_Click() {
    showJoke("Yeah...Vantrel - rulezzz :)");
}

// Copies the bare address, without the "Mail: " that the label shows.
void AboutWindow::Label5_Click() {
    QGuiApplication::clipboard()->setText(contactAddress_);
    messages_.show({"My e-mail in your clipboard :)", Icon::None});
}

void AboutWindow::Command1_Click() {
    close();
}

} // namespace vantrel::ui
