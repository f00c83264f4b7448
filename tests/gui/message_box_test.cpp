// The program's real message boxes: modal, one OK button, the icon and title of each message, and
// the click that shows them returns once OK is pressed. Two boxes in a row are both answered.

#include "gui_support.h"
#include "message_box.h"
#include "vantrel_settings.h"

#include <QAccessible>
#include <QClipboard>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace vantrel::guitest {
using Steps = std::function<void(Session&)>;
}
Q_DECLARE_METATYPE(vantrel::guitest::Steps)

namespace vantrel::guitest {

namespace {

// Answers every message box that comes up: notes what it shows and clicks its OK button.
class BoxAnswerer final : public QObject {
public:
    BoxAnswerer() {
        connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::answer);
        timer_.start(10);
    }

    QStringList seen;
    int mostLines = 0;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const Icon icon = box->icon() == QMessageBox::Critical      ? Icon::Critical
                          : box->icon() == QMessageBox::Information ? Icon::Information
                          : box->icon() == QMessageBox::NoIcon      ? Icon::None
                                                                    : Icon(-1);
        QString shown = describe(icon, box->windowTitle(), box->text());
        if (box->buttons().size() != 1 || !box->button(QMessageBox::Ok)) shown += " (not one OK button)";
        if (box->windowModality() == Qt::NonModal) shown += " (not modal)";
        // A screen reader announces an alert by its title and reads its description.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        if (read->role() != QAccessible::AlertMessage ||
            read->text(QAccessible::Name) != box->windowTitle() ||
            read->text(QAccessible::Description) != box->text())
            shown += " (not read with its text)";
        seen << shown;
        // The lines the box wraps its text into, as laid out on the screen.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            mostLines = std::max(mostLines, label->height() / label->fontMetrics().lineSpacing());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QTimer timer_;
};

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useProgramLook(); }

    void realBoxes_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("Other options with no name") << Steps([](Session& s) {
            s.nameBot("");
            QVERIFY(!s.openOtherOptions());
        }) << QStringList{describe(Icon::Critical, "Vantrel", "Enter bot name!")};
        QTest::newRow("both jokes, one after the other")
            << Steps([](Session& s) {
                   click(&s.window(), "Command19");
                   click(s.form3(), "Label1");
               })
            << QStringList{describe(Icon::None, "Vantrel", "Yeah....Vantrel - rulezzz :)"),
                           describe(Icon::None, "Vantrel",
                                    "and " +
                                        QString::fromUtf8(settings::kBandName.data(),
                                                          qsizetype(settings::kBandName.size())) +
                                        " too :)")};
        QTest::newRow("attachment limit, own title")
            << Steps([](Session& s) {
                   s.nameBot("Kyle");
                   click(s.openOtherOptions(), "Text12");
               })
            << QStringList{describe(Icon::Information, "Warning!",
                                    "There is a limit of 4 emotional attachments per bot!")};
        QTest::newRow("bot created") << Steps([](Session& s) {
            s.nameBot("Kyle");
            click(&s.window(), "Command18");
            QCOMPARE(s.written().size(), 5);
        })
                                     << QStringList{describe(Icon::Information, "Vantrel",
                                                             QString::fromStdString(finalMessage("Kyle")))};
        QTest::newRow("Create with a one-blank name: the load's complaint, then the command goes on")
            << Steps([](Session& s) {
                   s.nameBot(" ");
                   click(&s.window(), "Command18");
               })
            << QStringList{describe(Icon::Critical, "Vantrel", "Enter bot name!"), oneBlankNameOutcome()};
    }
    void realBoxes() {
        QFETCH(Steps, steps);
        QFETCH(QStringList, boxes);
        ui::MessageBoxes real;
        Session s(&real);
        QVERIFY(s.showActive());
        BoxAnswerer answerer;
        steps(s);
        QCOMPARE(answerer.seen, boxes);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(takeMessages(s.messages), QStringList()); // all went to the real boxes
    }

    // A box looks for no icon of a desktop theme on disk (each one searched thousands of folders):
    // every place a theme icon is looked for is inside the program. The box keeps its icons.
    void boxesSearchNoIconThemeOnDisk() {
        const QStringList places = QIcon::themeSearchPaths() + QIcon::fallbackSearchPaths();
        QVERIFY(!places.isEmpty());
        for (const QString& place : places)
            QVERIFY2(place.startsWith(QLatin1Char(':')), qPrintable(place));
        QMessageBox box(QMessageBox::Critical, "Vantrel", "Enter bot name!", QMessageBox::Ok);
        QVERIFY(!box.iconPixmap().isNull());
        QVERIFY(box.button(QMessageBox::Ok));
    }

    // Once "Enter all values!" is answered, the keyboard is in the empty box, not on the button.
    void enterAllValuesLeavesTheFocusInTheEmptyBox() {
        ui::MessageBoxes real;
        Session s(&real);
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        retype(control(&s.window(), "Text8"), "");
        BoxAnswerer answerer;
        click(&s.window(), "Command18");
        QCOMPARE(answerer.seen, QStringList{describe(Icon::None, "Vantrel", "Enter all values!")});
        // The window has the keyboard again once the box is gone (a window manager hands it back).
        QVERIFY(activate(&s.window()));
        QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("Text8"));
    }

    // The longest refusals of the game's reading still fit three lines of the box.
    void refusalsFitThreeLines_data() {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("letter beyond ASCII in the name") << Steps([](Session& s) { s.nameBot("Kyl\u00e9"); });
        QTest::newRow("force points the game charges") << Steps([](Session& s) {
            s.nameBot("Kyle");
            for (const char* option : {"Option2", "Option5", "Option8", "Option11", "Option14", "Option40",
                                       "Option42", "Option45", "Option15"})
                click(&s.window(), option);
        });
        QTest::newRow("chat line said otherwise") << Steps([](Session& s) {
            s.nameBot("Kyle");
            auto* box = control(s.openOtherOptions(), "Text6");
            click(box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            type(box, "Go to http://jk2files.com for more");
        });
        QTest::newRow("invisible character in the name")
            << Steps([](Session& s) { s.nameBot("Ky\u200ble"); });
        QTest::newRow("attachment name longer than a player's") << Steps([](Session& s) {
            s.nameBot("Kyle");
            ui::OtherOptionsWindow* form2 = s.openOtherOptions();
            auto* name = control(form2, "Text11");
            click(name);
            type(name, QString(36, QLatin1Char('n')));
            click(form2, "Command3");
        });
        QTest::newRow("chat texts too long for the game") << Steps([](Session& s) {
            s.nameBot("Kyle");
            auto* box = control(s.openOtherOptions(), "Text9");
            QApplication::clipboard()->setText(QString(90, QLatin1Char('y')).repeated(91).replace(0, 1, "y"));
            click(box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        });
        QTest::newRow("empty line inside a chat text") << Steps([](Session& s) {
            s.nameBot("Kyle");
            auto* box = control(s.openOtherOptions(), "Text6");
            click(box);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Return);
            type(box, "Why?");
        });
    }
    void refusalsFitThreeLines() {
        QFETCH(Steps, steps);
        ui::MessageBoxes real;
        Session s(&real);
        QVERIFY(s.showActive());
        BoxAnswerer answerer;
        steps(s);
        click(&s.window(), "Command18");
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen[0].startsWith("[critical]"), qPrintable(answerer.seen[0]));
        QVERIFY2(answerer.mostLines >= 1 && answerer.mostLines <= 3,
                 qPrintable(QString::number(answerer.mostLines) + " lines: " + answerer.seen[0]));
        QCOMPARE(s.written(), QStringList());
    }
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::MessageBoxTest)
#include "message_box_test.moc"
