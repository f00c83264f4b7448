// The About window: one window however often "About" is clicked, the joke messages, the contact
// address for the clipboard, labels that do nothing, the help box, Close, and the keyboard order.

#include "gui_support.h"
#include "vantrel_settings.h"

#include <QClipboard>
#include <QPlainTextEdit>

namespace vantrel::guitest {

namespace {
// The length is passed explicitly because a string_view need not end in a null character; the
// bytes are read as UTF-8.
QString setting(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
QString noIcon(const QString& text) {
    return describe(Icon::None, "Vantrel", text);
}
} // namespace

// Each test builds its own Session, opens the window by clicking Command19 on the main window and
// reaches it through form3(). Message boxes are checked through takeMessages(s.messages), so a box
// that should not have appeared shows up as an extra entry.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useProgramLook(); }

    void oneWindowOnTwoClicks() {
        Session s;
        QVERIFY(s.showActive());
        click(&s.window(), "Command19");
        // A QPointer turns null when its window is destroyed, so it shows whether the second click
        // kept the same object or replaced it.
        QPointer<ui::AboutWindow> first = s.form3();
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        click(&s.window(), "Command19");
        QCOMPARE(s.form3(), first.data());
        // Counting by object name over all top-level widgets also finds a second window that
        // form3() does not return.
        qsizetype shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form3" && w->isVisible()) ++shown;
        QCOMPARE(shown, 1);
        // About needs no bot name and loads nothing else.
        QVERIFY(!s.form2());
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    void jokes_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("first");
        QTest::newRow("game name, four dots") << "Label1"
                                              << "Yeah....Vantrel - rulezzz :)";
        QTest::newRow("version, three dots") << "Label2"
                                             << "Yeah...Vantrel - rulezzz :)";
    }
    void jokes() {
        QFETCH(QString, label);
        QFETCH(QString, first);
        Session s;
        click(&s.window(), "Command19");
        // One click brings two messages, and their order matters because the lists are compared
        // entry by entry.
        const QStringList pair = {noIcon(first), noIcon("and " + setting(settings::kBandName) + " too :)")};
        click(s.form3(), label);
        QCOMPARE(takeMessages(s.messages), pair);
        // The same pair can match again only if the first takeMessages call emptied the list;
        // otherwise four entries would be compared with two.
        click(s.form3(), label); // every click, both again
        QCOMPARE(takeMessages(s.messages), pair);
    }

    void contactAddressToTheClipboard() {
        Session s;
        click(&s.window(), "Command19");
        // Other text goes in first, so an address left on the clipboard by something else cannot
        // make the test pass.
        QGuiApplication::clipboard()->setText("something else");
        click(s.form3(), "Label5");
        QCOMPARE(QGuiApplication::clipboard()->text(), setting(settings::kContactAddress));
        QCOMPARE(takeMessages(s.messages), QStringList{noIcon("My e-mail in your clipboard :)")});
    }

    void otherPartsDoNothing() {
        Session s;
        click(&s.window(), "Command19");
        ui::AboutWindow* form3 = s.form3();
        for (const char* name : {"Label3", "Label4", "Label6", "Label7", "Label8", "Label9", "Label10",
                                 "Label11", "Label12", "Text1"})
            click(form3, name);
        // This click is sent to the window itself, not to one of its children.
        QTest::mouseClick(form3, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(takeMessages(s.messages), QStringList());

        // The help text can be selected but not changed.
        auto* help = control<QPlainTextEdit>(form3, "Text1");
        const QString before = help->toPlainText();
        QTest::keyClicks(help, "xyz");
        QTest::keyClick(help, Qt::Key_Delete);
        QTest::keyClick(help, Qt::Key_Backspace);
        QCOMPARE(help->toPlainText(), before);
        QVERIFY(help->isReadOnly());
        QVERIFY(help->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    void closeDestroysIt() {
        Session s;
        click(&s.window(), "Command19");
        QPointer<ui::AboutWindow> first = s.form3();
        click(first, "Command1");
        // Both outcomes are allowed right after the click: already destroyed, or hidden and
        // waiting for deferred deletion. After processDeletions() only destroyed is accepted.
        QVERIFY(!first || !first->isVisible());
        processDeletions();
        QVERIFY(!first);
        QVERIFY(!s.form3());
        click(&s.window(), "Command19");
        QVERIFY(s.form3() && s.form3()->isVisible());
        // Its own close control does the same.
        QPointer<ui::AboutWindow> second = s.form3();
        QVERIFY(second->close());
        processDeletions();
        QVERIFY(!second);
    }

    // "Close" is the only stop: the help box is never reached with Tab.
    void keyboardOrder() {
        Session s;
        QVERIFY(s.showActive());
        click(&s.window(), "Command19");
        ui::AboutWindow* form3 = s.form3();
        QVERIFY(activate(form3));
        QVERIFY(!(control(form3, "Text1")->focusPolicy() & Qt::TabFocus));
        control(form3, "Command1")->setFocus(Qt::TabFocusReason);
        // With a single stop the focus chain wraps onto the same button, so Tab and Backtab must
        // both end on Command1. The focus widget is looked up again before each key, so the key
        // goes wherever the focus really is.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("Command1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("Command1"));
        }
    }
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::AboutTest)
#include "about_test.moc"
