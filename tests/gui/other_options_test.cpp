// The Other options window: when it loads and from which bot name, Exit that hides it and the close
// box that discards it, picking versus typing in its two lists, the typing limits, the attachments
// with their messages, and its keyboard order.

#include "gui_support.h"
#include "widgets.h"

#include <QClipboard>
#include <QPlainTextEdit>

namespace vantrel::guitest {

// How a test puts an entry into a list: typed and Enter, typed and Tab, picked with the mouse or keys.
enum class Way { TypeEnter, TypeTab, Mouse, Keys, OneDown };

} // namespace vantrel::guitest

Q_DECLARE_METATYPE(vantrel::guitest::Way)

namespace vantrel::guitest {

namespace {

QString listText(QWidget* form2, const char* name) {
    return control<QComboBox>(form2, name)->currentText();
}
QString plainText(QWidget* form2, const char* name) {
    return control<QPlainTextEdit>(form2, name)->toPlainText();
}
QColor listBackground(QWidget* form2) {
    return control<QComboBox>(form2, "Combo2")->palette().color(QPalette::Base);
}

// The contents a fresh load gives for a bot of that name.
void verifyLoaded(QWidget* form2, const QString& name) {
    QCOMPARE(textOf(form2, "Text14"), "/botfiles/" + name + ".jkb");
    QCOMPARE(textOf(form2, "Text19"), name);
    QCOMPARE(textOf(form2, "Text20"), QStringLiteral("Kyle"));
    QCOMPARE(listText(form2, "Combo1"), QStringLiteral("Kyle"));
    QCOMPARE(listText(form2, "Combo2"), QStringLiteral("Red"));
    QCOMPARE(textOf(form2, "Text15"), QStringLiteral("0"));
    QVERIFY(control(form2, "Text15")->isHidden());
    QCOMPARE(listBackground(form2), QColor(255, 0, 0));
    for (const char* box : {"Text13", "Text16", "Text17", "Text18"})
        QCOMPARE(textOf(form2, box), QString());
    QCOMPARE(textOf(form2, "Text11"), QStringLiteral("Name of bot..."));
    QCOMPARE(textOf(form2, "Text10"), QStringLiteral("2"));
    QCOMPARE(plainText(form2, "Text12"), QString());
    QCOMPARE(plainText(form2, "Text1"), QStringLiteral("Lucky shot.\nHow did that happen?!"));
    QCOMPARE(plainText(form2, "Text9"), QStringLiteral("Don't worry, I am on it."));
}

} // namespace

class OtherOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useProgramLook(); }

    // Never shown: the Create command loads the Other options unseen and writes their defaults,
    // without building their window. Opened later, the window shows what that load set up.
    void createLoadsItUnseen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // base name of the two expected files
        QTest::newRow("Kyle") << "Kyle"
                              << "kyle_defaults";
        QTest::newRow("a name with a blank") << "Dark Jedi"
                                             << "dark_jedi";
    }
    void createLoadsItUnseen() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(name);
        QVERIFY(!s.form2());
        click(&s.window(), "Command18");
        QVERIFY(!s.form2());
        QVERIFY(s.window().otherOptionsLoaded());
        const std::string n = name.toStdString();
        const QString jkb = firstDifference(s.bytes((n + "/botfiles/" + n + ".jkb").c_str()),
                                            expectedFile((expected + ".jkb").toStdString()));
        QVERIFY2(jkb.isEmpty(), qPrintable(jkb));
        const QString bot = firstDifference(s.bytes((n + "/scripts/" + n + ".bot").c_str()),
                                            expectedFile((expected + ".bot").toStdString()));
        QVERIFY2(bot.isEmpty(), qPrintable(bot));
        QCOMPARE(takeMessages(s.messages), QStringList{describe(Icon::Information, "Vantrel",
                                                                QString::fromStdString(finalMessage(n)))});

        // Loaded at the Create: a name changed since then is not taken over, and no load runs again.
        retype(control(&s.window(), "Text1"), "Zeth");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2 && form2->isVisible());
        verifyLoaded(form2, name);
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // Exit only hides the window: shown again, it is the same window with every value kept,
    // even the path and credit of a bot renamed meanwhile.
    void exitHidesAndKeepsValues() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2 && QTest::qWaitForWindowExposed(form2));
        verifyLoaded(form2, "Kyle");
        QTest::keyClicks(control(form2, "Text16"), "Norvik");
        pickWithMouse(control<QComboBox>(form2, "Combo2"), "Green");
        pickWithMouse(control<QComboBox>(form2, "Combo1"), "Lando");
        click(form2, "Text11");
        QTest::keyClicks(control(form2, "Text11"), "Jan");
        click(form2, "Command3");
        QTest::keyClicks(control(form2, "Text4"), ">");
        const QString hatred = plainText(form2, "Text4");
        QVERIFY(hatred.contains('>'));

        click(form2, "Command2");
        QVERIFY(!form2->isVisible());
        QCOMPARE(s.form2(), form2);
        retype(control(&s.window(), "Text1"), "Desann");

        QCOMPARE(s.openOtherOptions(), form2);
        QVERIFY(form2->isVisible());
        QCOMPARE(textOf(form2, "Text14"), QStringLiteral("/botfiles/Kyle.jkb"));
        QCOMPARE(textOf(form2, "Text19"), QStringLiteral("Kyle"));
        QCOMPARE(textOf(form2, "Text16"), QStringLiteral("Norvik"));
        QCOMPARE(textOf(form2, "Text15"), QStringLiteral("3"));
        QCOMPARE(listBackground(form2), QColor(128, 255, 128));
        QCOMPARE(listText(form2, "Combo1"), QStringLiteral("Lando"));
        QCOMPARE(textOf(form2, "Text20"), QStringLiteral("Lando"));
        QCOMPARE(plainText(form2, "Text12"), QStringLiteral("Jan\t2\n"));
        QCOMPARE(plainText(form2, "Text4"), hatred);
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // The close box discards the window; the next load, by "Other options" or by Create, starts
    // from the defaults of the bot name of that moment.
    void closeBoxDiscardsIt() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        QPointer<ui::OtherOptionsWindow> first = s.openOtherOptions();
        QVERIFY(first && QTest::qWaitForWindowExposed(first));
        QTest::keyClicks(control(first, "Text16"), "Norvik");
        pickWithMouse(control<QComboBox>(first, "Combo2"), "Blue");
        QVERIFY(first->close());
        processDeletions();
        QVERIFY(!first);
        QVERIFY(!s.form2());

        retype(control(&s.window(), "Text1"), "Jan");
        ui::OtherOptionsWindow* second = s.openOtherOptions();
        QVERIFY(second && second->isVisible());
        verifyLoaded(second, "Jan");

        QVERIFY(second->close());
        processDeletions();
        QVERIFY(!s.form2());
        retype(control(&s.window(), "Text1"), "Lando");
        click(&s.window(), "Command18");
        QVERIFY(!s.form2() && s.window().otherOptionsLoaded());
        const std::string roster = s.bytes("Lando/scripts/Lando.bot");
        QVERIFY(roster.find("\r\npersonality\t/botfiles/Lando.jkb\r\n") != std::string::npos);
        QVERIFY(roster.find("\r\ncolor1\t0\r\n") != std::string::npos);
        QVERIFY(roster.find("\r\nmodel\tKyle\r\n") != std::string::npos);
        QCOMPARE(takeMessages(s.messages),
                 QStringList{
                     describe(Icon::Information, "Vantrel", QString::fromStdString(finalMessage("Lando")))});
    }

    // The load complains about an empty or one-blank name, and opens all the same.
    void loadWithABlankName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("complains");
        QTest::newRow("one blank") << " " << true;
        QTest::newRow("two blanks") << "  " << false;
        QTest::newRow("blank before a name") << " Kyle" << false;
    }
    void loadWithABlankName() {
        QFETCH(QString, name);
        QFETCH(bool, complains);
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(name);
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QCOMPARE(takeMessages(s.messages),
                 complains ? QStringList{describe(Icon::Critical, "Vantrel", "Enter bot name!")}
                           : QStringList());
        QVERIFY(form2 && form2->isVisible());
        verifyLoaded(form2, name);
    }

    // The unseen load by Create shows the same complaint; the command goes on.
    void createWithAOneBlankName() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(" ");
        click(&s.window(), "Command18");
        QCOMPARE(
            takeMessages(s.messages),
            QStringList({describe(Icon::Critical, "Vantrel", "Enter bot name!"), oneBlankNameOutcome()}));
        QVERIFY(!s.form2() && s.window().otherOptionsLoaded());
        // Refused before anything is written.
        QCOMPARE(s.written(), QStringList());
        // The load ran once, at the Create: opening the window complains no more.
        QVERIFY(s.openOtherOptions());
        QCOMPARE(takeMessages(s.messages), QStringList());
        verifyLoaded(s.form2(), " ");
    }

    // Only a pick from the list counts; typing an entry's text and pressing Enter or leaving the
    // box changes the list's own text alone.
    void pickingVersusTyping_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QColor>("background"); // of the saber colour list
        const QColor red(255, 0, 0);
        const QColor blue(128, 128, 255);
        QTest::newRow("character typed, Enter")
            << "Combo1" << Way::TypeEnter << QStringList{"Krussk"} << "Text20"
            << "Kyle" << red;
        QTest::newRow("character typed, Tab") << "Combo1" << Way::TypeTab << QStringList{"Krussk"} << "Text20"
                                              << "Kyle" << red;
        QTest::newRow("character typed in lower case, Enter")
            << "Combo1" << Way::TypeEnter << QStringList{"krussk"} << "Text20"
            << "Kyle" << red;
        QTest::newRow("character picked with the mouse")
            << "Combo1" << Way::Mouse << QStringList{"Krussk"} << "Text20"
            << "trandoshan" << red;
        QTest::newRow("character picked with the keys")
            << "Combo1" << Way::Keys << QStringList{"Krussk"} << "Text20"
            << "trandoshan" << red;
        // The list starts at its Kyle entry, so one key down is the entry after it.
        QTest::newRow("one key down from the start")
            << "Combo1" << Way::OneDown << QStringList{"Jedi_Trainer"} << "Text20"
            << "Jeditrainer" << red;
        QTest::newRow("last character entry")
            << "Combo1" << Way::Mouse << QStringList{"@STOPHERE"} << "Text20"
            << "Ugnaught" << red;
        QTest::newRow("path in the model name") << "Combo1" << Way::Mouse << QStringList{"Morgan"} << "Text20"
                                                << "Morgan/default_mp" << red;
        QTest::newRow("saber colour typed, Enter")
            << "Combo2" << Way::TypeEnter << QStringList{"Blue"} << "Text15"
            << "0" << red;
        QTest::newRow("saber colour typed, Tab")
            << "Combo2" << Way::TypeTab << QStringList{"Blue"} << "Text15"
            << "0" << red;
        QTest::newRow("saber colour typed in lower case, Enter")
            << "Combo2" << Way::TypeEnter << QStringList{"blue"} << "Text15"
            << "0" << red;
        QTest::newRow("saber colour picked with the mouse")
            << "Combo2" << Way::Mouse << QStringList{"Blue"} << "Text15"
            << "4" << blue;
        QTest::newRow("saber colour picked with the keys")
            << "Combo2" << Way::Keys << QStringList{"Blue"} << "Text15"
            << "4" << blue;
        QTest::newRow("Purple") << "Combo2" << Way::Mouse << QStringList{"Purple"} << "Text15"
                                << "5" << QColor(255, 128, 255);
        QTest::newRow("Orange") << "Combo2" << Way::Keys << QStringList{"Orange"} << "Text15"
                                << "1" << QColor(255, 128, 0);
        QTest::newRow("Yellow") << "Combo2" << Way::Mouse << QStringList{"Yellow"} << "Text15"
                                << "2" << QColor(255, 255, 128);
        QTest::newRow("Blue, then Red again")
            << "Combo2" << Way::Mouse << QStringList{"Blue", "Red"} << "Text15"
            << "0" << red;
        QTest::newRow("Blue picked, then Red typed")
            << "Combo2" << Way::Mouse << QStringList{"Blue", "=Red"} << "Text15"
            << "4" << blue;
    }
    void pickingVersusTyping() {
        QFETCH(QString, list);
        QFETCH(Way, way);
        QFETCH(QStringList, entries);
        QFETCH(QString, box);
        QFETCH(QString, expected);
        QFETCH(QColor, background);
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2);
        QVERIFY(activate(form2));
        auto* combo = control<QComboBox>(form2, list);
        for (QString entry : entries) {
            Way how = way;
            if (entry.startsWith('=')) { // "=Red": typed, then Enter
                entry.remove(0, 1);
                how = Way::TypeEnter;
            }
            switch (how) {
            case Way::TypeEnter:
            case Way::TypeTab:
                click(combo->lineEdit());
                retype(combo->lineEdit(), entry);
                QTest::keyClick(combo->lineEdit(), how == Way::TypeEnter ? Qt::Key_Return : Qt::Key_Tab);
                QCOMPARE(combo->currentText(), entry);
                if (how == Way::TypeTab) QVERIFY(designerNameOf(QApplication::focusWidget()) != list);
                break;
            case Way::Mouse:
                pickWithMouse(combo, entry);
                QCOMPARE(combo->currentText(), entry);
                break;
            case Way::Keys:
                pickWithKeys(combo, entry);
                QCOMPARE(combo->currentText(), entry);
                break;
            case Way::OneDown:
                QTest::keyClick(combo, Qt::Key_Down);
                QCOMPARE(combo->currentText(), entry);
                break;
            }
        }
        QCOMPARE(textOf(form2, box), expected);
        QCOMPARE(listBackground(form2), background);
        // A pick changes nothing else.
        QCOMPARE(textOf(form2, "Text14"), QStringLiteral("/botfiles/Kyle.jkb"));
        QCOMPARE(textOf(form2, "Text19"), QStringLiteral("Kyle"));
        QCOMPARE(textOf(form2, list == "Combo1" ? "Text15" : "Text20"),
                 list == "Combo1" ? QStringLiteral("0") : QStringLiteral("Kyle"));
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // The longest text each box takes while typing; the window's own copy of a long name stays whole.
    void typingLimits_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("max");
        QTest::newRow("bot-name credit") << "Text19" << 30;
        QTest::newRow("creator name") << "Text16" << 30;
        QTest::newRow("creator e-mail") << "Text17" << 100;
        QTest::newRow("creator ICQ number") << "Text18" << 20;
        QTest::newRow("comment") << "Text13" << 80;
        QTest::newRow("bot path") << "Text14" << 0;
        QTest::newRow("model") << "Text20" << 0;
    }
    void typingLimits() {
        QFETCH(QString, box);
        QFETCH(int, max);
        Session s;
        QVERIFY(s.showActive());
        const QString longName(40, 'n');
        s.nameBot(longName);
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QCOMPARE(textOf(form2, "Text19"), longName);
        // Typing into the long credit adds nothing while it is over its limit.
        auto* credit = control<QLineEdit>(form2, "Text19");
        credit->end(false);
        type(credit, "abc");
        QCOMPARE(credit->text(), longName);

        const QString typed = QString(120, 'x');
        retype(control(form2, box), typed);
        QCOMPARE(textOf(form2, box), max ? typed.left(max) : typed);

        // A paste is cut to fit.
        auto* edit = control<QLineEdit>(form2, box);
        edit->clear();
        QGuiApplication::clipboard()->setText(QString(130, 'p'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), max ? QString(max, 'p') : QString(130, 'p'));
    }

    // Chat texts reach the file exactly as edited, characters a plain-text conversion would change
    // (the no-break space) included.
    // A line with a marker the group fills is written as edited.
    void chatIsWrittenAsEdited() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(activate(form2));
        auto* killed = control(form2, "Text2");
        click(killed);
        QTest::keyClick(killed, Qt::Key_A, Qt::ControlModifier);
        type(killed, "Got you, %s!");
        QTest::keyClick(killed, Qt::Key_Return);
        type(killed, "Next!");
        click(&s.window(), "Command18");
        QVERIFY(s.bytes("Kyle/botfiles/Kyle.jkb").find("Killed\r\n{\r\nGot you, %s!\r\nNext!\r\n}\r\n") !=
                std::string::npos);
    }

    // Lines the game would say otherwise than typed give the message, and no file is written.
    void chatSaidOtherwise_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("web address") << QStringLiteral("Visit http://jk2files.com")
                                     << QStringLiteral(
                                            "\"Say when you die...\" line 2 would be said as \"Visit "
                                            "http:\": the game ends a chat line at \"//\". Change line 2 "
                                            "and create the bot again.");
        QTest::newRow("accented word")
            << QString::fromUtf8("Caf\u00e9 au lait")
            << QString::fromUtf8("\"Say when you die...\" line 2 holds \"\u00e9\"; the players would see a "
                                 "blank or \".\" in its place. Change line 2 and create the bot again.");
    }
    void chatSaidOtherwise() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(activate(form2));
        auto* died = control(form2, "Text1");
        click(died);
        QTest::keyClick(died, Qt::Key_A, Qt::ControlModifier);
        type(died, "Lucky shot.");
        QTest::keyClick(died, Qt::Key_Return);
        type(died, line);
        click(&s.window(), "Command18");
        QCOMPARE(takeMessages(s.messages), QStringList{describe(Icon::Critical, "Vantrel", message)});
        QCOMPARE(s.written(), QStringList());
    }

    // A box's text becomes UTF-8 with CR LF in one pass with a fast path for plain ASCII: every
    // break, every character past ASCII wherever the fast path stops, and pairs of surrogates split
    // by the pass's inner chunks come out as Qt's own conversion gives them.
    void chatBoxReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("lines") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("line separator")
            << (QStringLiteral("a") + QChar(QChar::LineSeparator) + "b") << QByteArray("a\r\nb");
        const QString odd = QString::fromUtf8("\u00e9\u20ac\U0001F600\u00a0");
        for (const int ascii : {0, 1, 3, 4, 5, 15, 16, 17, 63, 64, 65, 4093, 4094, 4095, 4096, 4097}) {
            const QString text = QString(ascii, 'x') + odd + "\n" + QString(ascii, 'y');
            QTest::newRow(qPrintable(QStringLiteral("%1 ASCII first").arg(ascii)))
                << text << (QString(ascii, 'x') + odd).toUtf8() + "\r\n" + QString(ascii, 'y').toUtf8();
        }
        QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + "b")
                                        << QByteArray("a\xEF\xBF\xBD"
                                                      "b");
    }
    void chatBoxReading() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QPlainTextEdit box;
        box.setPlainText(text);
        QCOMPARE(QByteArray::fromStdString(ui::toCrLf(&box)), bytes);
    }

    void addAndClear() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QWidget* name = control(form2, "Text11");
        QWidget* level = control(form2, "Text10");
        const auto list = [form2] { return plainText(form2, "Text12"); };
        const auto bytes = [form2] { return QString::fromStdString(form2->values().attachmentList); };

        click(form2, "Command3");
        QCOMPARE(takeMessages(s.messages),
                 QStringList{describe(Icon::Information, "Vantrel", "Enter name of bot!")});
        QCOMPARE(list(), QString());

        // Typed over without a click, the placeholder's text in another case is a name.
        retype(name, "name of bot...");
        click(form2, "Command3");
        QCOMPARE(list(), QStringLiteral("name of bot...\t2\n"));
        QCOMPARE(textOf(form2, "Text11"), QString());

        retype(name, "Name of bot...");
        click(name);
        QCOMPARE(textOf(form2, "Text11"), QString());
        click(name);
        QTest::keyClicks(name, "Jan");
        retype(level, "1");
        click(form2, "Command3");
        QCOMPARE(textOf(form2, "Text11"), QString());
        QCOMPARE(textOf(form2, "Text10"), QStringLiteral("1"));

        click(form2, "Command3"); // an empty name is a name too
        retype(level, "");
        QTest::keyClicks(name, "Lando");
        click(form2, "Command3");
        QCOMPARE(textOf(form2, "Text11"), QStringLiteral("Lando"));
        QCOMPARE(bytes(), QStringLiteral("name of bot...\t2\r\nJan\t1\r\n\t1\r\nLando\t"));
        QCOMPARE(takeMessages(s.messages), QStringList());

        click(form2, "Command3");
        QCOMPARE(takeMessages(s.messages),
                 QStringList{describe(Icon::Critical, "Vantrel", "4 lines already exist!")});
        QCOMPARE(bytes(), QStringLiteral("name of bot...\t2\r\nJan\t1\r\n\t1\r\nLando\t"));
        QCOMPARE(list(), QStringLiteral("name of bot...\t2\nJan\t1\n\t1\nLando\t"));

        click(form2, "Command4");
        QCOMPARE(list(), QString());
        QCOMPARE(bytes(), QString());
        QCOMPARE(textOf(form2, "Text11"), QStringLiteral("Lando"));
        QCOMPARE(textOf(form2, "Text10"), QString());
        retype(level, "2");
        click(form2, "Command3");
        QCOMPARE(bytes(), QStringLiteral("Lando\t2\r\n"));
        QCOMPARE(textOf(form2, "Text11"), QString());
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // A click on the list always warns; the list cannot be typed into.
    void attachmentListClick() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        const QString warning =
            describe(Icon::Information, "Warning!", "There is a limit of 4 emotional attachments per bot!");
        click(form2, "Text12");
        QCOMPARE(takeMessages(s.messages), QStringList{warning});
        click(form2, "Text11");
        QTest::keyClicks(control(form2, "Text11"), "Jan");
        click(form2, "Command3");
        click(form2, "Text12");
        QTest::keyClicks(control(form2, "Text12"), "xyz");
        QCOMPARE(takeMessages(s.messages), QStringList{warning});
        QCOMPARE(plainText(form2, "Text12"), QStringLiteral("Jan\t2\n"));
    }

    void keyboardOrder() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(activate(form2));
        const QStringList expected = {"Text1",    "Text2",    "Text3",  "Text4",    "Text5",  "Text6",
                                      "Text7",    "Text8",    "Text9",  "Text10",   "Text11", "Text12",
                                      "Command3", "Command4", "Text13", "Command2", "Combo1", "Text14",
                                      "Text16",   "Text17",   "Text18", "Text19",   "Text20", "Combo2"};
        QCOMPARE(tabWalk(form2, "Text1", expected.size()), expected + QStringList{"Text1"});
    }
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::OtherOptionsTest)
#include "other_options_test.moc"
