// The main window: its state at start, the enable rule of "Other options" and "Create bot!", the
// points box and error label under level options, resets, the side rule and refresh clicks, the
// Create command's refusals as the user meets them, "Exit", and the keyboard order.

#include "faulty_file_system.h"
#include "gui_support.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace vantrel::guitest {
using Steps = std::function<void(Session&)>;
}
// The macro has to stand at global scope, so the namespace is closed for it and opened again. It
// lets QVariant hold a Steps value, and a data-driven test needs that both for addColumn<Steps>
// and for QFETCH(Steps, ...).
Q_DECLARE_METATYPE(vantrel::guitest::Steps)

namespace vantrel::guitest {

namespace {

// Both ends are included and the count may run downwards: numbered("Text", 26, 14) gives the 13
// names from Text26 down to Text14. Equal ends give one name.
QStringList numbered(const QString& prefix, int from, int to) {
    QStringList out;
    // The comparison of from and to picks both the stop condition and the step. Neither value
    // changes in the loop, so the direction holds until the end.
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        out << prefix + QString::number(i);
    return out;
}

// Every level option of the window, in designer order (row by row, left to right).
QStringList allOptions() {
    return numbered("Option", 1, 45);
}

// The bot named Kyle, then Other options and About opened: the two windows, watched.
std::pair<QPointer<QWidget>, QPointer<QWidget>> openBoth(Session& s) {
    // The name comes first because Other options refuses to open for an empty one. The result
    // holds QPointers, which turn null when a window is deleted, so a caller can still test them
    // after the windows are closed.
    s.nameBot("Kyle");
    QPointer<QWidget> form2 = s.openOtherOptions();
    click(&s.window(), "Command19");
    return {form2, s.form3()};
}

// The options of the Light side and Dark side groups, and their reset buttons.
const QStringList kLightSide = numbered("Option", 15, 26) + numbered("Command", 6, 9);
// keyboardOrder takes the list of the disabled side out of the tab order it expects. Each list has
// 12 options, in four rows of three, and the four reset buttons of those rows.
const QStringList kDarkSide = numbered("Option", 27, 38) + numbered("Command", 10, 13);

// The order of the names matters: each click meets the state the earlier ones left, so "side2"
// before "Option29" enables the group that option sits in.
void clickAll(QWidget* window, const QStringList& names) {
    for (const QString& n : names)
        click(window, n);
}

// The result follows the designer order, not the order of the clicks, so a list written in click
// order has to be sorted before it is compared with this one.
QStringList checkedOptions(QWidget* window) {
    QStringList out;
    for (const QString& n : allOptions())
        if (control<QRadioButton>(window, n)->isChecked()) out << n;
    return out;
}

// Every power at its third level in the neutral and saber groups: 55 + 44 points.
const QStringList kNeutralAndSaberFull = {"Option2",  "Option5",  "Option8",  "Option11",
                                          "Option14", "Option40", "Option42", "Option45"};

} // namespace

// QtTest runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named before that ending. Each test builds its own Session, and a data-driven one
// does so for every row, so no window state passes from one case to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useProgramLook(); }

    // The other tests count from this state: Light side chosen, no level option checked, 100
    // points left and both name-dependent buttons disabled.
    void startState() {
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        QCOMPARE(textOf(w, "Text1"), QStringLiteral("Bot name..."));
        // The keyboard focus can be asked for here because showActive() has succeeded: without an
        // active window QApplication::focusWidget() gives null.
        QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("Text1"));
        QVERIFY(!control(w, "Command17")->isEnabled());
        QVERIFY(!control(w, "Command18")->isEnabled());
        QVERIFY(control(w, "Command19")->isEnabled());
        QVERIFY(control(w, "Command20")->isEnabled());
        QVERIFY(control<QPushButton>(w, "side1")->isChecked());
        QVERIFY(!control<QPushButton>(w, "side2")->isChecked());
        // Frame5 is enabled with side1 (Light) and Frame6 with side2 (Dark), so exactly one of the
        // two groups takes input at a time.
        QVERIFY(control(w, "Frame5")->isEnabled());
        QVERIFY(!control(w, "Frame6")->isEnabled());
        QCOMPARE(checkedOptions(w), QStringList());
        QCOMPARE(textOf(w, "Text13"), QStringLiteral("100"));
        QCOMPARE(control<QLabel>(w, "Label29")->text(), QString());
        // Neither secondary window exists until it is asked for, so both pointers are null here.
        QVERIFY(!s.form2());
        QVERIFY(!s.form3());
    }

    // What the box holds when it is clicked decides whether the buttons are enabled; typing never does.
    void enableRule_data() {
        QTest::addColumn<QString>("typed"); // replaces the box's text from the keyboard first
        // A separate flag is needed because an empty "typed" is a case of its own: the first row
        // leaves the box untouched, while "emptied" really clears it by keyboard.
        QTest::addColumn<bool>("retype");
        QTest::addColumn<QString>("afterClick");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("the placeholder") << QString() << false << QString() << true;
        // It is the text that counts, not whether the user has edited the box: the placeholder
        // typed by hand is cleared by the click and enables the buttons, just like the one present
        // at start.
        QTest::newRow("placeholder typed back") << "Bot name..." << true << QString() << true;
        // The match with the placeholder is exact. A different letter case, or one blank before or
        // after, makes the text an ordinary name that the click leaves alone, with the buttons
        // still disabled.
        QTest::newRow("other letter case") << "bot name..." << true << "bot name..." << false;
        QTest::newRow("blank before") << " Bot name..." << true << " Bot name..." << false;
        QTest::newRow("blank after") << "Bot name... " << true << "Bot name... " << false;
        QTest::newRow("a name") << "Kyle" << true << "Kyle" << false;
        // An empty box is not the placeholder either, so a click on it enables nothing as long as
        // the placeholder has not been clicked before.
        QTest::newRow("emptied") << "" << true << "" << false;
    }
    void enableRule() {
        QFETCH(QString, typed);
        QFETCH(bool, retype);
        QFETCH(QString, afterClick);
        QFETCH(bool, enabled);
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        QWidget* box = control(w, "Text1");
        if (retype) {
            // The qualified name is needed: the local bool retype, fetched above, hides the helper
            // function of the same name.
            guitest::retype(box, typed);
            QCOMPARE(textOf(w, "Text1"), typed);
            // This holds for the row that types the placeholder back as well, which shows that the
            // click does the enabling and not the change of text.
            QVERIFY(!control(w, "Command17")->isEnabled());
            QVERIFY(!control(w, "Command18")->isEnabled());
        }
        // Leaving the box with the keyboard is no click either.
        QTest::keyClick(box, Qt::Key_Tab);
        // Checked between the Tab and the click, so a rule tied to leaving the box would be caught
        // here and not mistaken for the effect of the click.
        QVERIFY(!control(w, "Command17")->isEnabled());
        click(box);
        QCOMPARE(textOf(w, "Text1"), afterClick);
        QCOMPARE(control(w, "Command17")->isEnabled(), enabled);
        QCOMPARE(control(w, "Command18")->isEnabled(), enabled);
    }

    // After the first click, nothing in the box disables the buttons again.
    void buttonsStayEnabled() {
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        click(w, "Text1");
        // The first click cleared the placeholder, so this one meets an empty box. In enableRule
        // that state leaves the buttons disabled; here they have been enabled already and must
        // stay so.
        click(w, "Text1");
        QCOMPARE(textOf(w, "Text1"), QString());
        QTest::keyClicks(control(w, "Text1"), "Kyle");
        click(w, "Text1");
        QCOMPARE(textOf(w, "Text1"), QStringLiteral("Kyle"));
        // The placeholder is typed back but not clicked, so it stays in the box and from here on
        // counts as a name like any other.
        retype(control(w, "Text1"), "Bot name...");
        QVERIFY(control(w, "Command17")->isEnabled());
        QVERIFY(control(w, "Command18")->isEnabled());
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2 && form2->isVisible());
        // The path is built from the name as it stands: the three dots of "Bot name..." and the
        // one of ".jkb" make four in a row.
        QCOMPARE(textOf(form2, "Text14"), QStringLiteral("/botfiles/Bot name....jkb"));
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // Each row clicks its controls in order; the points box, error label, chosen options and side follow.
    void pointsAndErrorLabel_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<bool>("dark");
        // The budget is 100 points, and the second level of Jump costs 2 of them, which leaves 98.
        QTest::newRow("Jump level 2") << QStringList{"Option1"} << "98"
                                      << "" << QStringList{"Option1"} << false;
        // A level's charge covers the levels below it, and choosing another level in the row
        // replaces the earlier charge: 100 - 8 = 92, where adding both clicks up would give 90.
        QTest::newRow("Jump level 2 then 3 charges 8, not 2 + 6") << QStringList{"Option1", "Option2"} << "92"
                                                                  << "" << QStringList{"Option2"} << false;
        // Option44 alone charges 10. Going down to Option43 gives that back and charges 4, so 96
        // are left.
        QTest::newRow("lower level lowers the charge") << QStringList{"Option44", "Option43"} << "96"
                                                       << "" << QStringList{"Option43"} << false;
        QTest::newRow("the same option twice") << QStringList{"Option44", "Option44"} << "90"
                                               << "" << QStringList{"Option44"} << false;
        // The 13 points missing are the charge of Option42. Attack is back at the level it has at
        // start, which costs nothing in this box and has no option button to show it, so Option42
        // is the one option left checked.
        QTest::newRow("Attack resets to level 1, not 0")
            << QStringList{"Option39", "Option42", "Command14"} << "87"
            << "" << QStringList{"Option42"} << false;
        // Command3 resets a row in which nothing was chosen. The total must not move: Option5
        // charges 10, and 90 stay.
        QTest::newRow("reset of a power never raised") << QStringList{"Option5", "Command3"} << "90"
                                                       << "" << QStringList{"Option5"} << false;
        // The five neutral powers at their third level charge 55 points and the four Light side
        // powers another 55, so 110 are spent out of 100 and the box shows -10.
        const QStringList overspent = {"Option2",  "Option5",  "Option8",  "Option11", "Option14",
                                       "Option17", "Option20", "Option23", "Option26"};
        QTest::newRow("overspent") << overspent << "-10"
                                   << "ERROR!" << overspent << false;
        // Label13 and Text13 are the refresh clicks. They must neither change the total nor clear
        // the error while the points are still below zero.
        QTest::newRow("overspent, refresh clicks keep the label")
            << overspent + QStringList{"Label13", "Text13"} << "-10"
            << "ERROR!" << overspent << false;
        // Command5 clears the row of Option14, whose charge is 15: -10 + 15 = 5. With the total
        // above zero again, the error label has to be empty.
        QStringList afterView = overspent;
        afterView.removeOne("Option14");
        QTest::newRow("overspent, then View reset") << overspent + QStringList{"Command5"} << "5"
                                                    << "" << afterView << false;
        // Frame6 is disabled while the side is Light, so neither an option nor a reset button
        // inside it has any effect and all 100 points remain.
        QTest::newRow("Dark side group takes no clicks while Light")
            << QStringList{"Option29", "Command10"} << "100"
            << "" << QStringList() << false;
        // Changing the side clears the powers of the side that is left and keeps the neutral ones:
        // Option20 and Option22 give their points back, and the 2 of Option1 stay charged.
        QTest::newRow("Dark resets the Light side powers")
            << QStringList{"Option20", "Option22", "Option1", "side2"} << "98"
            << "" << QStringList{"Option1"} << true;
        QTest::newRow("Grip level 3 on the Dark side") << QStringList{"side2", "Option29"} << "90"
                                                       << "" << QStringList{"Option29"} << true;
        QTest::newRow("Light side group takes no clicks while Dark")
            << QStringList{"side2", "Option17", "Command6"} << "100"
            << "" << QStringList() << true;
        // This row changes the side twice, so it also covers the way back: the points of Option29
        // and Option38 are returned in full.
        QTest::newRow("Light again resets the Dark side powers")
            << QStringList{"side2", "Option29", "Option38", "side1"} << "100"
            << "" << QStringList() << false;
        // A click on the side that is already chosen must not run the reset that a change of side
        // brings: Option20 stays checked and its 12 points stay charged.
        QTest::newRow("the side already chosen changes nothing") << QStringList{"Option20", "side1"} << "88"
                                                                 << "" << QStringList{"Option20"} << false;
        // Everything a Light side bot can raise, each at its highest level: 55 neutral, 44 saber
        // and 55 Light side points make 154, and 100 - 154 = -54.
        QTest::newRow("lowest value")
            << kNeutralAndSaberFull + QStringList{"Option17", "Option20", "Option23", "Option26"} << "-54"
            << "ERROR!" << kNeutralAndSaberFull + QStringList{"Option17", "Option20", "Option23", "Option26"}
            << false;
    }
    void pointsAndErrorLabel() {
        QFETCH(QStringList, clicks);
        QFETCH(QString, points);
        QFETCH(QString, error);
        QFETCH(QStringList, checked);
        QFETCH(bool, dark);
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        clickAll(w, clicks);
        QCOMPARE(textOf(w, "Text13"), points);
        QCOMPARE(control<QLabel>(w, "Label29")->text(), error);
        // The rows list options in click order and checkedOptions in designer order. The sort is
        // by text, which puts "Option14" before "Option2", so both lists must go through the same
        // sort to be comparable.
        QStringList sorted = checked;
        sorted.sort();
        QStringList actual = checkedOptions(w);
        actual.sort();
        QCOMPARE(actual, sorted);
        QCOMPARE(control<QPushButton>(w, "side1")->isChecked(), !dark);
        QCOMPARE(control<QPushButton>(w, "side2")->isChecked(), dark);
        QCOMPARE(control(w, "Frame5")->isEnabled(), !dark);
        QCOMPARE(control(w, "Frame6")->isEnabled(), dark);
        // Beyond the widgets, the data behind the window must agree: botSide is 1 for Light and 2
        // for Dark, and sideName() gives the matching word.
        QCOMPARE(int(s.window().force().botSide), dark ? 2 : 1);
        QCOMPARE(QString::fromStdString(s.window().force().sideName()), QString(dark ? "Dark" : "Light"));
    }

    // "Create bot!" as the user meets its checks: the first that fails is the one shown.
    void createChecks_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("messages");
        // Tells whether Create got as far as loading the values of Other options. It is false in
        // just one row, the empty name, which is refused before that load.
        QTest::addColumn<bool>("loadsOtherOptions");
        // Lists folders as well as files. It is empty for every refusal, since a check that fails
        // must leave nothing on disk.
        QTest::addColumn<QStringList>("written");

        // This message has no icon, unlike the refusals built by critical below. The icon is part
        // of the text that describe() gives, so a changed icon fails the row.
        const QString enterAll = describe(Icon::None, "Vantrel", "Enter all values!");
        const auto critical = [](const QString& text) { return describe(Icon::Critical, "Vantrel", text); };
        // Names the bot first and then runs the extra steps, if there are any. An empty Steps
        // tests as false, so the default argument means "just the name". The captures are by value
        // because the rows run after this function has returned.
        const auto named = [](const QString& name, const Steps& more = {}) {
            return Steps([name, more](Session& s) {
                s.nameBot(name);
                if (more) more(s);
            });
        };
        // The lambda keeps the pointer, not a copy of the text. That works because the box names
        // passed in are string literals, which live as long as the program.
        const auto emptied = [](const char* box) {
            return [box](Session& s) { retype(control(&s.window(), box), ""); };
        };
        const auto emptiedInOtherOptions = [](const char* box) {
            return [box](Session& s) {
                ui::OtherOptionsWindow* form2 = s.openOtherOptions();
                QWidget* w = control(form2, box);
                // A combo box is edited through the line edit inside it, so the typing must go
                // there. lineEdit() is null for a list that is not editable, so this works for
                // editable ones.
                if (auto* list = qobject_cast<QComboBox*>(w)) w = list->lineEdit();
                retype(w, "");
                click(form2, "Command2");
            };
        };
        // The comparison is by position, so the entries must stand in the order in which written()
        // lists them, with each folder before its contents.
        const QStringList kyleFiles = {"Kyle", "Kyle/botfiles", "Kyle/botfiles/Kyle.jkb", "Kyle/scripts",
                                       "Kyle/scripts/Kyle.bot"};
        const QString kyleDone =
            describe(Icon::Information, "Vantrel", QString::fromStdString(finalMessage("Kyle")));

        QTest::newRow("emptied name")
            << named("") << QStringList{critical("Enter bot name!")} << false << QStringList();
        QTest::newRow("empty bot path") << named("Kyle", emptiedInOtherOptions("Text14"))
                                        << QStringList{critical("Enter bot path!")} << true << QStringList();
        QTest::newRow("empty model box")
            << named("Kyle", emptiedInOtherOptions("Text20")) << QStringList{critical("Enter bot model!")}
            << true << QStringList();
        // The character list and the model box share one message, so this row expects the same
        // text as the one above.
        QTest::newRow("empty character text")
            << named("Kyle", emptiedInOtherOptions("Combo1")) << QStringList{critical("Enter bot model!")}
            << true << QStringList();
        // Absorb and Heal on top of 99 points: 2 over the budget; the points come before the weights.
        QTest::newRow("points below zero before an empty weight")
            << named("Kyle",
                     [emptied](Session& s) {
                         // Option15 charges 1 and Option18 charges 2: 99 + 3 = 102.
                         clickAll(&s.window(), kNeutralAndSaberFull + QStringList{"Option15", "Option18"});
                         QCOMPARE(textOf(&s.window(), "Text13"), QStringLiteral("-2"));
                         // An empty Text26 alone would bring "Enter all values!". The message
                         // about the points in its place proves which check runs first.
                         emptied("Text26")(s);
                     })
            << QStringList{critical("Error! Select Force points!")} << true << QStringList();
        // 0 passes the points check; the game charges Saber Attack and Defence level 1 as well.
        QTest::newRow("points of exactly 0")
            << named("Kyle",
                     [](Session& s) {
                         // 99 points and the 1 of Option15 spend the budget exactly.
                         clickAll(&s.window(), kNeutralAndSaberFull + QStringList{"Option15"});
                         QCOMPARE(textOf(&s.window(), "Text13"), QStringLiteral("0"));
                     })
            << QStringList{critical(
                   "0 force points are left, but the game charges Saber Attack and Defence level 1 a point "
                   "each. Keep 2 for a 100-point server, 27 at the default of 75 and create the bot again.")}
            << true << QStringList();
        // Option4 takes the place of Option5 in its row and charges 4 instead of 10, so the 99
        // drop to 93. Option24 adds 4 and Option15 adds 1, which makes 98 and leaves the 2 points
        // that the refusal above asks for, so the bot is created.
        QTest::newRow("points of exactly 2") << named("Kyle", [](Session& s) {
            clickAll(&s.window(), kNeutralAndSaberFull + QStringList{"Option4", "Option24", "Option15"});
            QCOMPARE(textOf(&s.window(), "Text13"), QStringLiteral("2"));
        }) << QStringList{kyleDone} << true << kyleFiles;
        // One row for each of ten boxes, each emptied alone, so that every one of them is shown to
        // be checked. newRow keeps its own copy of the tag, so the temporary string behind
        // qPrintable may go.
        for (const char* box : {"Text14", "Text18", "Text19", "Text23", "Text24", "Text26", "Text2", "Text6",
                                "Text7", "Text12"})
            QTest::newRow(qPrintable(QStringLiteral("empty %1").arg(box)))
                << named("Kyle", emptied(box)) << QStringList{enterAll} << true << QStringList();
        // The game reads these boxes as numbers: blanks around one are fine, a decimal comma is not.
        QTest::newRow("blanks around a number") << named("Kyle", [](Session& s) {
            // One box gets blanks on both sides and the other a blank after the digit; neither may
            // stop the creation.
            retype(control(&s.window(), "Text2"), " 700 ");
            retype(control(&s.window(), "Text26"), "0 ");
        }) << QStringList{kyleDone} << true << kyleFiles;
        // The message names the value the game would take, 0, and the text to type instead, so
        // both depend on what is in the box.
        QTest::newRow("decimal comma in Turn speed")
            << named("Kyle", [](Session& s) { retype(control(&s.window(), "Text4"), "0,5"); })
            << QStringList{critical("\"Turn speed\" would be read by the game as 0: it takes a point, not a "
                                    "comma, before the decimals. Type 0.5 and create the bot again.")}
            << true << QStringList();
        QTest::newRow("decimal point in Turn speed")
            << named("Kyle", [](Session& s) { retype(control(&s.window(), "Text4"), "0.5"); })
            << QStringList{kyleDone} << true << kyleFiles;
        // The name becomes a folder, so a path separator in it is refused. Unlike the empty name,
        // this is found after Other options has been loaded.
        QTest::newRow("slash in the name")
            << named("Ky/le")
            << QStringList{critical("The bot name cannot be a folder name: it must not hold "
                                    "\"/\", \"\\\" or control characters (such as TAB), and "
                                    "must not be \".\" or \"..\".")}
            << true << QStringList();
        // ".." holds none of the forbidden characters. It is refused as a whole, because as a
        // folder name it would mean the parent folder.
        QTest::newRow("dot dot as the name")
            << named("..")
            << QStringList{critical("The bot name cannot be a folder name: it must not hold "
                                    "\"/\", \"\\\" or control characters (such as TAB), and "
                                    "must not be \".\" or \"..\".")}
            << true << QStringList();
        // The message quotes the character that caused the refusal and not the whole name.
        QTest::newRow("letter beyond ASCII in the name")
            << named("Ky\u0142e")
            << QStringList{critical(
                   "\"Bot name\" holds \"\u0142\"; the game finds no personality for a name beyond plain "
                   "letters and shows it as \".\". Change it and create the bot again.")}
            << true << QStringList();
        // Text in Other options is held to a wider rule than the name: it may use what
        // Windows-1252 can hold. U+0141 is not in that set, so it gets the message about the files
        // and not the one about the personality.
        QTest::newRow("character outside Windows-1252 in Other options")
            << named("Kyle",
                     [](Session& s) {
                         ui::OtherOptionsWindow* form2 = s.openOtherOptions();
                         type(control(form2, "Text16"), "\u0141ukasz");
                         click(form2, "Command2");
                     })
            << QStringList{critical(
                   "\"Created by\" holds \"\u0141\", a character the game's files cannot hold. "
                   "Replace it and create the bot again.")}
            << true << QStringList();
        // The euro sign has a place in Windows-1252, so the files could hold it. The name is
        // refused all the same, because its rule is plain letters.
        QTest::newRow("character of Windows-1252 beyond Latin-1 in the name")
            << named("Kyle\u20ac")
            << QStringList{critical(
                   "\"Bot name\" holds \"\u20ac\"; the game finds no personality for a name beyond plain "
                   "letters and shows it as \".\". Change it and create the bot again.")}
            << true << QStringList();
    }
    void createChecks() {
        QFETCH(Steps, steps);
        QFETCH(QStringList, messages);
        QFETCH(bool, loadsOtherOptions);
        QFETCH(QStringList, written);
        Session s;
        QVERIFY(s.showActive());
        steps(s);
        // Drops whatever the steps themselves brought up, so that the next comparison sees the
        // messages of Create alone.
        takeMessages(s.messages);
        click(&s.window(), "Command18");
        QCOMPARE(takeMessages(s.messages), messages);
        QCOMPARE(s.window().otherOptionsLoaded(), loadsOtherOptions);
        QCOMPARE(s.written(), written);
    }

    // "Turn speed" as a player in most of Europe types it, then as the game reads it: the comma
    // gives the message and no files, the point is written as typed.
    void turnSpeedAsTheGameReadsIt() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        QWidget* turnSpeed = control(&s.window(), "Text4");
        retype(turnSpeed, "0,5");
        takeMessages(s.messages);
        click(&s.window(), "Command18");
        QCOMPARE(
            takeMessages(s.messages),
            QStringList{describe(Icon::Critical, "Vantrel",
                                 "\"Turn speed\" would be read by the game as 0: it takes a point, not a "
                                 "comma, before the decimals. Type 0.5 and create the bot again.")});
        QCOMPARE(s.written(), QStringList());
        // The same window is used again after the refusal: correcting the one box is enough for
        // the second try to succeed.
        retype(turnSpeed, "0.5");
        click(&s.window(), "Command18");
        QCOMPARE(takeMessages(s.messages),
                 QStringList{
                     describe(Icon::Information, "Vantrel", QString::fromStdString(finalMessage("Kyle")))});
        // The search runs on to the next key, so the value must end right after "0.5"; "0.50"
        // would not match. It also fixes the tabs, the CR LF line end and the order of the two
        // keys.
        QVERIFY(s.bytes("Kyle/botfiles/Kyle.jkb").find("\tturnspeed\t0.5\r\n\tturnspeed_combat\t") !=
                std::string::npos);
    }

    // After "Enter all values!" the keyboard is in the box the checks found empty first: the weights
    // from the top, then the general parameters.
    void enterAllValuesFocusesTheFirstEmptyBox_data() {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("focused");
        QTest::newRow("last weight") << QStringList{"Text26"} << "Text26";
        // Text2 is emptied first, yet Text26 gets the focus: the order of the checks decides, not
        // the order in which the boxes were emptied or their numbers.
        QTest::newRow("weights before parameters") << QStringList{"Text2", "Text26"} << "Text26";
        // The weights are numbered in their order down the window, so Text15 is found before
        // Text19 although it was emptied later.
        QTest::newRow("upper weight first") << QStringList{"Text19", "Text15"} << "Text15";
        QTest::newRow("upper parameter first") << QStringList{"Text12", "Text7"} << "Text7";
    }
    void enterAllValuesFocusesTheFirstEmptyBox() {
        QFETCH(QStringList, emptied);
        QFETCH(QString, focused);
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        for (const QString& box : emptied)
            retype(control(&s.window(), box), "");
        click(&s.window(), "Command18");
        QCOMPARE(takeMessages(s.messages), QStringList{describe(Icon::None, "Vantrel", "Enter all values!")});
        QCOMPARE(designerNameOf(QApplication::focusWidget()), focused);
    }

    // Enter in the bot name box does what a click does, for the keyboard alone: it clears only the
    // placeholder and enables the two buttons.
    void enterInTheNameBoxIsAClick() {
        Session s;
        QVERIFY(s.showActive());
        auto* name = control<QLineEdit>(&s.window(), "Text1");
        QCOMPARE(QApplication::focusWidget(), name);
        // Key_Return is the main Enter key and Key_Enter, used below, the one on the number pad.
        // Both have to work, and the second one also shows that a real name is kept.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), QString());
        QVERIFY(control(&s.window(), "Command17")->isEnabled());
        QVERIFY(control(&s.window(), "Command18")->isEnabled());
        type(name, "Kyle");
        QTest::keyClick(name, Qt::Key_Enter);
        QCOMPARE(name->text(), QStringLiteral("Kyle"));
        QCOMPARE(takeMessages(s.messages), QStringList());
    }

    // A step of the file system that fails is told to the user, not passed over.
    void fileSystemFailureIsReported() {
        // The second folder to be made fails with "permission denied": the bot's own folder
        // succeeds and "botfiles" inside it does not. The null first argument keeps the messages
        // recorded in s.messages instead of shown in real boxes.
        Session s(nullptr, std::make_unique<test::FaultyFileSystem>(test::Step::MakeFolder, 2,
                                                                    std::errc::permission_denied));
        QVERIFY(s.showActive());
        s.nameBot("Kyle");
        click(&s.window(), "Command18");
        const QStringList shown = takeMessages(s.messages);
        // The count comes first because QCOMPARE leaves the test when it fails, so shown[0] below
        // is not reached with an empty list.
        QCOMPARE(shown.size(), 1);
        // Just the start and the folder name are compared, so the test does not depend on the rest
        // of the message.
        QVERIFY2(shown[0].startsWith("[critical] Vantrel: Could not create the folder "),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains("botfiles"), qPrintable(shown[0]));
        // The bot folder it made is empty and goes again.
        QCOMPARE(s.written(), QStringList{});
    }

    void otherOptionsRefusesAnEmptyName() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot("");
        // The refusal is seen as a null pointer: no window is opened behind the message.
        QVERIFY(!s.openOtherOptions());
        QCOMPARE(takeMessages(s.messages),
                 QStringList{describe(Icon::Critical, "Vantrel", "Enter bot name!")});
    }

    void exitClosesEveryWindow() {
        Session s;
        QVERIFY(s.showActive());
        const auto [form2, form3] = openBoth(s);
        QVERIFY(form2 && form2->isVisible());
        QVERIFY(form3 && form3->isVisible());
        click(&s.window(), "Command20");
        QVERIFY(!s.window().isVisible());
        // A closed window may be deleted at once or merely hidden, and both count as closed. The
        // null test must come first, since the pointer could not be followed otherwise.
        QVERIFY(!form2 || !form2->isVisible());
        QVERIFY(!form3 || !form3->isVisible());
        // Deletion may be put off until later. Once it has been carried out, the QPointer to About
        // must be null; Other options is held to no more than being gone or hidden.
        processDeletions();
        QVERIFY(!form3);
        // Goes through all top-level widgets of the application and not just the known three, so a
        // window left open by mistake is reported by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QCOMPARE(takeMessages(s.messages), QStringList());
        QCOMPARE(s.written(), QStringList());
    }

    // Other options and About belong to the main window: transient for it, so a window manager
    // keeps them above it and off the task bar, yet modeless, so the main window goes on working.
    void secondaryWindowsAreTransientAndModeless() {
        Session s;
        QVERIFY(s.showActive());
        const auto [form2, form3] = openBoth(s);
        for (QWidget* w : {form2.data(), form3.data()}) {
            // The wait for exposure comes before windowHandle() is used below: that is null until
            // the native window exists.
            QVERIFY(w && QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->windowType(), Qt::Dialog);
            // The windows' native handles are compared, because the window manager takes the
            // relation from those and not from the parent of the widget.
            QVERIFY2(w->windowHandle()->transientParent() == s.window().windowHandle(),
                     qPrintable(w->objectName()));
            QCOMPARE(w->windowModality(), Qt::NonModal);
            QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        }
        QVERIFY(!QGuiApplication::modalWindow());
        // With both open, the main window still takes typing and clicks.
        QVERIFY(activate(&s.window()));
        retype(control(&s.window(), "Text1"), "Jan");
        QCOMPARE(textOf(&s.window(), "Text1"), QStringLiteral("Jan"));
        click(&s.window(), "Option1");
        QCOMPARE(textOf(&s.window(), "Text13"), QStringLiteral("98"));
        QVERIFY(form2->isVisible() && form3->isVisible());
    }

    // Tab from the bot name box visits the original window's order. An exclusive group (the side buttons,
    // each power row) is one stop, at its chosen button or else its first; the arrow keys move
    // inside it. The group that is disabled is skipped.
    void keyboardOrder_data() {
        QTest::addColumn<QStringList>("clicks");
        // There are 13 stops in each row: the side buttons, then the 12 power rows that are
        // enabled, five neutral, four of the chosen side and three saber.
        QTest::addColumn<QStringList>("stops"); // the stop of each exclusive group, in order
        QTest::newRow("Light side, nothing chosen")
            << QStringList()
            << QStringList{"side1",    "Option1",  "Option3",  "Option6",  "Option9",  "Option12", "Option15",
                           "Option18", "Option21", "Option24", "Option39", "Option41", "Option43"};
        // A chosen level moves the stop of its row: Jump stops at Option2 instead of Option1, and
        // Grip at Option29, the third of its row. The other rows keep their first option.
        QTest::newRow("Dark side, Jump and Grip chosen")
            << QStringList{"side2", "Option2", "Option29"}
            << QStringList{"side2",    "Option2",  "Option3",  "Option6",  "Option9",  "Option12", "Option29",
                           "Option30", "Option33", "Option36", "Option39", "Option41", "Option43"};
    }
    void keyboardOrder() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, stops);
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        click(w, "Text1"); // enables "Other options" and "Create bot!"
        clickAll(w, clicks);
        const QStringList resets = numbered("Command", 1, 16);
        // The side buttons follow the name box, so the first stop is split off and the power rows
        // come after Text13. The boxes of the last part run downwards, from Text26 to Text14.
        QStringList expected = QStringList{"Text1"} + stops.mid(0, 1) + numbered("Text", 2, 12) +
                               QStringList{"Text13"} + stops.mid(1) + resets + numbered("Command", 17, 20) +
                               numbered("Text", 26, 14);
        // The list of the disabled side is taken out. Its options are not in expected, and
        // removeOne passes over a missing name, so in effect just the four reset buttons go, which
        // leaves 55 stops on either side.
        for (const QString& n : clicks.contains("side2") ? kLightSide : kDarkSide)
            expected.removeOne(n);

        // One more than the stops: the last Tab comes back to the first.
        QCOMPARE(tabWalk(w, "Text1", expected.size()), expected + QStringList{"Text1"});
    }

    // Inside a group the arrow keys move; Space chooses a level, an arrow key a side.
    void arrowKeysInsideAGroup() {
        Session s;
        QVERIFY(s.showActive());
        QWidget* w = &s.window();
        click(w, "Text1");
        // The focus is set directly because the walk to this row by Tab is the subject of
        // keyboardOrder.
        control(w, "Option3")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("Option4"));
        // The arrow has moved the focus to Option4 without this test asking for a choice; Space
        // then checks it, and its 4 points leave 96.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(checkedOptions(w), QStringList{"Option4"});
        QCOMPARE(textOf(w, "Text13"), QStringLiteral("96"));

        control(w, "side1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(designerNameOf(QApplication::focusWidget()), QStringLiteral("side2"));
        // No Space is sent here: the Down key alone chooses the side, and the groups and botSide
        // follow as they do after a click.
        QVERIFY(control<QPushButton>(w, "side2")->isChecked());
        QVERIFY(control(w, "Frame6")->isEnabled());
        QVERIFY(!control(w, "Frame5")->isEnabled());
        QCOMPARE(int(s.window().force().botSide), 2);
    }
};

} // namespace vantrel::guitest

// Expands to a main() that creates the QApplication and runs the class, so it stands outside the
// namespace and uses the full name. The include after it brings in the moc code, which a Q_OBJECT
// class defined in a .cpp file needs and which must come after the class.
QTEST_MAIN(vantrel::guitest::MainWindowTest)
#include "main_window_test.moc"
