// The typical road through both windows, end to end: name, side, one force level, a saber colour
// picked from the list, one attachment, "Create bot!", and the two files on disk.

#include "gui_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vantrel::guitest {

// Drives the main window and the other options window with real mouse and key events in one
// session, then compares what Create put on disk with stored files. The steps build on each other:
// the name typed first must already show in the second window when it opens, and the colour and
// attachment chosen there must be in place before Create is clicked. Messages are taken twice,
// once to show that none came up before Create and once for the single one after it.
class TypicalRoadTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test slots, so the look is set before a Session makes its
    // windows.
    void initTestCase() { useProgramLook(); }

    void kyleOnTheDarkSideWithABlueSaber() {
        Session s;
        QVERIFY(s.showActive());
        QWidget* main = &s.window();

        click(main, "Text1");
        // The click itself must empty the box: keyClicks adds to the text that is there, so a
        // leftover would become part of the bot's name.
        QCOMPARE(textOf(main, "Text1"), QString());
        QTest::keyClicks(control(main, "Text1"), "Kyle");
        QCOMPARE(textOf(main, "Text1"), QStringLiteral("Kyle"));

        click(main, "side2");
        QVERIFY(control<QPushButton>(main, "side2")->isChecked());
        QVERIFY(!control(main, "Frame5")->isEnabled());
        QVERIFY(control(main, "Frame6")->isEnabled());

        click(main, "Option29");
        QVERIFY(control<QRadioButton>(main, "Option29")->isChecked());
        QCOMPARE(textOf(main, "Text13"), QStringLiteral("90"));
        QCOMPARE(control<QLabel>(main, "Label29")->text(), QString());

        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2);
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        QCOMPARE(textOf(form2, "Text14"), QStringLiteral("/botfiles/Kyle.jkb"));
        QCOMPARE(textOf(form2, "Text19"), QStringLiteral("Kyle"));
        QCOMPARE(textOf(form2, "Text20"), QStringLiteral("Kyle"));
        // Red with 0 is checked before the pick, so the 4 after it can only come from choosing
        // Blue.
        QCOMPARE(control<QComboBox>(form2, "Combo2")->currentText(), QStringLiteral("Red"));
        QCOMPARE(textOf(form2, "Text15"), QStringLiteral("0"));

        pickWithMouse(control<QComboBox>(form2, "Combo2"), "Blue");
        QCOMPARE(textOf(form2, "Text15"), QStringLiteral("4"));

        click(form2, "Text11");
        QCOMPARE(textOf(form2, "Text11"), QString());
        QTest::keyClicks(control(form2, "Text11"), "Jan");
        click(form2, "Command3");
        QCOMPARE(control<QPlainTextEdit>(form2, "Text12")->toPlainText(), QStringLiteral("Jan\t2\n"));
        QCOMPARE(textOf(form2, "Text11"), QString());
        QCOMPARE(takeMessages(s.messages), QStringList());

        click(main, "Command18");
        // The whole list is compared, so a working file left behind fails here as well as a
        // missing one.
        QCOMPARE(s.written(), QStringList({"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts",
                                           "Kyle/scripts/Kyle.bot"}));
        // An empty string means the bytes are equal; otherwise the text becomes the failure
        // message.
        const QString jkb = firstDifference(s.bytes("Kyle/botfiles/Kyle.jkb"), expectedFile("kyle_road.jkb"));
        QVERIFY2(jkb.isEmpty(), qPrintable(jkb));
        const QString bot = firstDifference(s.bytes("Kyle/scripts/Kyle.bot"), expectedFile("kyle_road.bot"));
        QVERIFY2(bot.isEmpty(), qPrintable(bot));
        QCOMPARE(takeMessages(s.messages),
                 QStringList({describe(Icon::Information, "Vantrel",
                                       "OK!\r\nZip folders 'botfiles' and 'scripts' in ne archive, rename in "
                                       "Kyle.pk3\r\nand copy your Kyle.pk3 in 'GameData\\base' "
                                       "folder...\r\nThats all ! :)")}));

        // Nothing is reset afterwards: the user can change a value and create again.
        QCOMPARE(textOf(main, "Text13"), QStringLiteral("90"));
        QVERIFY(control<QRadioButton>(main, "Option29")->isChecked());
        QCOMPARE(textOf(form2, "Text15"), QStringLiteral("4"));
    }
};

} // namespace vantrel::guitest

// QTEST_MAIN supplies main(). The moc file is included below it because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(vantrel::guitest::TypicalRoadTest)
#include "typical_road_test.moc"
