// What a screen reader meets in each of the three windows: every control, by its designer name, with
// the role and the name it announces, against a table typed here; message boxes carry their text.
// Offscreen on every platform (under Wine for the Windows build), through Qt's accessibility interfaces.

#include "gui_support.h"
#include "message_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

namespace vantrel::guitest {

namespace {

// One row of a table. The control name is a string literal, so the bare pointer stays valid, while
// the spoken name is a QString because some rows are put together at run time.
struct Expected {
    const char* control;
    QAccessible::Role role;
    QString name;
};

using enum QAccessible::Role;

// Row order is part of the test: the table is compared as a list with what tree() returns, where a
// parent comes before its children and siblings follow in order. Frame8, for instance, is followed
// by Label12, Option1, Option2 and Command1 before Frame9 starts. A control that is added, moved
// or renamed needs its row changed at the same place.
QList<Expected> mainWindow(const QString& contact) {
    return {
        {"Form1", Window, "Vantrel v1.20"},
        {"Image1", Graphic, "Vantrel banner"},
        {"Label43", StaticText, "By Norvik [" + contact + "]"},
        {"Text1", EditableText, "Bot name"},
        {"Frame1", Grouping, "Bot side"},
        {"side1", RadioButton, "Light"},
        {"side2", RadioButton, "Dark"},
        {"Frame2", Grouping, "General Bot Info"},
        {"Label1", StaticText, "Reflex"},
        {"Text2", EditableText, "Reflex"},
        {"Label2", StaticText, "Accuracy"},
        {"Text3", EditableText, "Accuracy"},
        {"Label3", StaticText, "Turn speed"},
        {"Text4", EditableText, "Turn speed"},
        {"Label4", StaticText, "T.s. combat"},
        {"Text5", EditableText, "T.s. combat"},
        {"Label5", StaticText, "Max turn"},
        {"Text6", EditableText, "Max turn"},
        {"Label6", StaticText, "Perfect aim"},
        {"Text7", EditableText, "Perfect aim"},
        {"Label7", StaticText, "Chat ability"},
        {"Text8", EditableText, "Chat ability"},
        {"Label8", StaticText, "Chat freq."},
        {"Text9", EditableText, "Chat freq."},
        {"Label9", StaticText, "Hate level"},
        {"Text10", EditableText, "Hate level"},
        {"Label10", StaticText, "Camper"},
        {"Text11", EditableText, "Camper"},
        {"Label11", StaticText, "Saber spec"},
        {"Text12", EditableText, "Saber spec"},
        {"Frame3", Grouping, "Force info"},
        {"Label13", StaticText, "Points"},
        {"Text13", EditableText, "Points left"},
        {"Label29", StaticText, "Points error"},
        {"Frame4", Grouping, "Neutral powers"},
        {"Frame8", Grouping, "Jump"},
        {"Label12", StaticText, "Jump"},
        {"Option1", RadioButton, "Jump level 2, 2 points"},
        {"Option2", RadioButton, "Jump level 3, 8 points"},
        {"Command1", Button, "Reset Jump"},
        {"Frame9", Grouping, "Push"},
        {"Label14", StaticText, "Push"},
        {"Option3", RadioButton, "Push level 1, 1 point"},
        {"Option4", RadioButton, "Push level 2, 4 points"},
        {"Option5", RadioButton, "Push level 3, 10 points"},
        {"Command2", Button, "Reset Push"},
        {"Frame10", Grouping, "Pull"},
        {"Label15", StaticText, "Pull"},
        {"Option6", RadioButton, "Pull level 1, 1 point"},
        {"Option7", RadioButton, "Pull level 2, 4 points"},
        {"Option8", RadioButton, "Pull level 3, 10 points"},
        {"Command3", Button, "Reset Pull"},
        {"Frame11", Grouping, "Speed"},
        {"Label16", StaticText, "Speed"},
        {"Option9", RadioButton, "Speed level 1, 2 points"},
        {"Option10", RadioButton, "Speed level 2, 6 points"},
        {"Option11", RadioButton, "Speed level 3, 12 points"},
        {"Command4", Button, "Reset Speed"},
        {"Frame12", Grouping, "View"},
        {"Label17", StaticText, "View"},
        {"Option12", RadioButton, "View level 1, 2 points"},
        {"Option13", RadioButton, "View level 2, 7 points"},
        {"Option14", RadioButton, "View level 3, 15 points"},
        {"Command5", Button, "Reset View"},
        {"Frame5", Grouping, "Light side"},
        {"Frame13", Grouping, "Absorb"},
        {"Label18", StaticText, "Absorb"},
        {"Option15", RadioButton, "Absorb level 1, 1 point"},
        {"Option16", RadioButton, "Absorb level 2, 4 points"},
        {"Option17", RadioButton, "Absorb level 3, 10 points"},
        {"Command6", Button, "Reset Absorb"},
        {"Frame14", Grouping, "Heal"},
        {"Label19", StaticText, "Heal"},
        {"Option18", RadioButton, "Heal level 1, 2 points"},
        {"Option19", RadioButton, "Heal level 2, 6 points"},
        {"Option20", RadioButton, "Heal level 3, 12 points"},
        {"Command7", Button, "Reset Heal"},
        {"Frame15", Grouping, "Protect"},
        {"Label20", StaticText, "Protect"},
        {"Option21", RadioButton, "Protect level 1, 2 points"},
        {"Option22", RadioButton, "Protect level 2, 7 points"},
        {"Option23", RadioButton, "Protect level 3, 15 points"},
        {"Command8", Button, "Reset Protect"},
        {"Frame16", Grouping, "Invisibility"},
        {"Label21", StaticText, "Invisibility"},
        {"Option24", RadioButton, "Invisibility level 1, 4 points"},
        {"Option25", RadioButton, "Invisibility level 2, 10 points"},
        {"Option26", RadioButton, "Invisibility level 3, 18 points"},
        {"Command9", Button, "Reset Invisibility"},
        {"Frame6", Grouping, "Dark side"},
        {"Frame17", Grouping, "Grip"},
        {"Label22", StaticText, "Grip"},
        {"Option27", RadioButton, "Grip level 1, 1 point"},
        {"Option28", RadioButton, "Grip level 2, 4 points"},
        {"Option29", RadioButton, "Grip level 3, 10 points"},
        {"Command10", Button, "Reset Grip"},
        {"Frame18", Grouping, "Drain"},
        {"Label23", StaticText, "Drain"},
        {"Option30", RadioButton, "Drain level 1, 2 points"},
        {"Option31", RadioButton, "Drain level 2, 6 points"},
        {"Option32", RadioButton, "Drain level 3, 12 points"},
        {"Command11", Button, "Reset Drain"},
        {"Frame19", Grouping, "Lightning"},
        {"Label24", StaticText, "Lightning"},
        {"Option33", RadioButton, "Lightning level 1, 2 points"},
        {"Option34", RadioButton, "Lightning level 2, 7 points"},
        {"Option35", RadioButton, "Lightning level 3, 15 points"},
        {"Command12", Button, "Reset Lightning"},
        {"Frame20", Grouping, "Rage"},
        {"Label25", StaticText, "Rage"},
        {"Option36", RadioButton, "Rage level 1, 4 points"},
        {"Option37", RadioButton, "Rage level 2, 10 points"},
        {"Option38", RadioButton, "Rage level 3, 18 points"},
        {"Command13", Button, "Reset Rage"},
        {"Frame7", Grouping, "Light Sabre"},
        {"Frame21", Grouping, "Attack"},
        {"Label26", StaticText, "Attack"},
        {"Option39", RadioButton, "Attack level 2, 5 points"},
        {"Option40", RadioButton, "Attack level 3, 13 points"},
        {"Command14", Button, "Reset Attack"},
        {"Frame22", Grouping, "Defence"},
        {"Label27", StaticText, "Defence"},
        {"Option41", RadioButton, "Defence level 2, 5 points"},
        {"Option42", RadioButton, "Defence level 3, 13 points"},
        {"Command15", Button, "Reset Defence"},
        {"Frame23", Grouping, "Throw"},
        {"Label28", StaticText, "Throw"},
        {"Option43", RadioButton, "Throw level 1, 4 points"},
        {"Option44", RadioButton, "Throw level 2, 10 points"},
        {"Option45", RadioButton, "Throw level 3, 18 points"},
        {"Command16", Button, "Reset Throw"},
        {"Frame24", Grouping, "Weapons weights"},
        {"Label30", StaticText, "Stun baton"},
        {"Text14", EditableText, "Stun baton"},
        {"Label31", StaticText, "Light saber"},
        {"Text15", EditableText, "Light saber"},
        {"Label32", StaticText, "Bryar pistol"},
        {"Text16", EditableText, "Bryar pistol"},
        {"Label33", StaticText, "Blaster"},
        {"Text17", EditableText, "Blaster"},
        {"Label34", StaticText, "Disruptor"},
        {"Text18", EditableText, "Disruptor"},
        {"Label35", StaticText, "Bow caster"},
        {"Text19", EditableText, "Bow caster"},
        {"Label36", StaticText, "Repeater"},
        {"Text20", EditableText, "Repeater"},
        {"Label37", StaticText, "Demp2"},
        {"Text21", EditableText, "Demp2"},
        {"Label38", StaticText, "Flechette"},
        {"Text22", EditableText, "Flechette"},
        {"Label39", StaticText, "Rock.L."},
        {"Text23", EditableText, "Rock.L."},
        {"Label40", StaticText, "Thermal Gr."},
        {"Text24", EditableText, "Thermal Gr."},
        {"Label41", StaticText, "Trip mine"},
        {"Text25", EditableText, "Trip mine"},
        {"Label42", StaticText, "Det pack"},
        {"Text26", EditableText, "Det pack"},
        {"Command17", Button, "Other options"},
        {"Command18", Button, "Create bot!"},
        {"Command19", Button, "About"},
        {"Command20", Button, "Exit"},
    };
}

// Rows follow the accessibility tree and not the numbers in the names, so Text11 stands before
// Text10, and Text15 before Text14. The names given for Combo1 and Combo2 are those of the labels
// tied to them, because spokenName() reads a combo box through its label.
QList<Expected> otherOptions() {
    return {
        {"Form2", Dialog, "Other options..."},
        {"Label1", StaticText, "Say when you die..."},
        {"Text1", EditableText, "Say when you die..."},
        {"Label2", StaticText, "Say when you killed..."},
        {"Text2", EditableText, "Say when you killed..."},
        {"Label3", StaticText, "Beloved killed"},
        {"Text3", EditableText, "Beloved killed"},
        {"Label4", StaticText, "Hatred..."},
        {"Text4", EditableText, "Hatred..."},
        {"Label5", StaticText, "Killed hated one..."},
        {"Text5", EditableText, "Killed hated one..."},
        {"Label6", StaticText, "Killed on purpose by love..."},
        {"Text6", EditableText, "Killed on purpose by love..."},
        {"Label7", StaticText, "General greetings..."},
        {"Text7", EditableText, "General greetings..."},
        {"Label8", StaticText, "Response greetings..."},
        {"Text8", EditableText, "Response greetings..."},
        {"Label9", StaticText, "Order accepted..."},
        {"Text9", EditableText, "Order accepted..."},
        {"Label10", StaticText, "Emotional attachment..."},
        {"Text11", EditableText, "Attachment name"},
        {"Text10", EditableText, "Attachment level"},
        {"Text12", EditableText, "Emotional attachments"},
        {"Command3", Button, "Add"},
        {"Command4", Button, "Clear"},
        {"Label12", StaticText, "Bot path:"},
        {"Text15", EditableText, "Saber colour number"},
        {"Text14", EditableText, "Bot path"},
        {"Label19", StaticText, "Model:"},
        {"Text20", EditableText, "Model"},
        {"Label13", StaticText, "Sabre Color"},
        {"Combo2", ComboBox, "Sabre Color"},
        {"Command2", Button, "Exit"},
        {"Label14", StaticText, "Bot models"},
        {"Combo1", ComboBox, "Bot models"},
        {"Label11", StaticText, "About bot.... (small comment) "},
        {"Text13", EditableText, "Comment"},
        {"Label18", StaticText, "Name:"},
        {"Text19", EditableText, "Bot name credit"},
        {"Label15", StaticText, "Created by:"},
        {"Text16", EditableText, "Created by"},
        {"Label16", StaticText, "E-mail:"},
        {"Text17", EditableText, "Creator e-mail"},
        {"Label17", StaticText, "ICQ:"},
        {"Text18", EditableText, "Creator ICQ number"},
    };
}

// The contact address and the ICQ number come from the caller, so these two rows follow the
// settings while the other texts are fixed here. Label4 and Label7 are expected to announce
// themselves as "Rule".
QList<Expected> about(const QString& contact, const QString& icq) {
    return {
        {"Form3", Dialog, "About..."},
        {"Label1", StaticText, "Star Wars: Jedi Knight II Jedi Outcast"},
        {"Label2", StaticText, "Vantrel v1.00"},
        {"Label4", StaticText, "Rule"},
        {"Label3", StaticText, "Created by Norvik"},
        {"Label5", StaticText, "Mail: " + contact},
        {"Label8", StaticText, "Version: 1.20"},
        {"Label12", StaticText, "ICQ: " + icq},
        {"Label7", StaticText, "Rule"},
        {"Label6", StaticText, "This programm for editing (configuration) bots..."},
        {"Label9", StaticText, "If you find bug or error, e-mail me..."},
        {"Label10", StaticText, "Help:"},
        {"Text1", EditableText, "Help"},
        {"Label11", StaticText, "You use this programm at your own risk!"},
        {"Command1", Button, "Close"},
    };
}

// The name a screen reader says. An editable list's own name is its text on Linux, where the label
// that labels it names it; elsewhere the two agree.
QString spokenName(QAccessibleInterface* i) {
    if (i->role() == ComboBox) {
        // Each relation is a pair of an interface and the kind of relation, and the first
        // labelling interface supplies the name. A combo box without a label gives "(no label)",
        // which is in none of the tables, so the comparison fails instead of crashing on an empty
        // list.
        const auto labels = i->relations(QAccessible::Label);
        return labels.isEmpty() ? QStringLiteral("(no label)")
                                : labels.first().first->text(QAccessible::Name);
    }
    return i->text(QAccessible::Name);
}

// Qt's own parts of a control (a box's viewport and scroll bars, a list's popup and line edit),
// which the control's name covers.
bool isPartOfAControl(QAccessibleInterface* i) {
    const QObject* o = i->object();
    // A node without a QObject behind it counts as a part too. tree() relies on this, since it
    // calls objectName() on the object of every node that gets past this check.
    if (!o || o->objectName().startsWith(QLatin1String("qt_"))) return true;
    // The walk covers all ancestors, not just the direct parent, so parts nested deeper inside a
    // box are caught as well. It starts at the parent, so the combo box or edit box itself is
    // kept.
    for (QAccessibleInterface* p = i->parent(); p; p = p->parent())
        if (p->role() == ComboBox || p->role() == EditableText) return true;
    return false;
}

// "control role name" for every accessible node of the window, in tree order.
QStringList tree(QWidget* window) {
    QStringList out;
    // The list is used as a stack: nodes are taken from the front and children are put back at the
    // front, which gives a depth-first walk without recursion.
    QList<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(window)};
    while (!todo.isEmpty()) {
        QAccessibleInterface* i = todo.takeFirst();
        // A skipped node never has its children queued, so its whole subtree is left out, not only
        // the node itself.
        if (!i || isPartOfAControl(i)) continue;
        // The format must stay the same as in lines(), because the two results are compared as
        // plain strings. The role is written as its number.
        out << QStringLiteral("%1 %2 \"%3\"")
                   .arg(i->object()->objectName())
                   .arg(int(i->role()))
                   .arg(spokenName(i));
        // Children are prepended from last to first so that the first one ends up in front. With
        // children A, B and C, the list becomes C, then B C, then A B C, followed by the siblings
        // of the parent that were already waiting.
        for (int c = i->childCount() - 1; c >= 0; --c)
            todo.prepend(i->child(c));
    }
    return out;
}

// Turns a table into the same text form as tree(), so that one list comparison checks name, role
// and order together, and a mismatch is reported as readable text.
QStringList lines(const QList<Expected>& table) {
    QStringList out;
    for (const Expected& e : table)
        out << QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(e.control)).arg(int(e.role)).arg(e.name);
    return out;
}

// The force part of the main window and of the bot behind it: every option and side button, both
// side groups, the points, the error label, and the side and levels the bot gets.
QStringList forceState(ui::MainWindow& w) {
    // Each fact becomes one whole entry, because the rows of assistivePressIsAClick look entries
    // up by exact match: "points 90" is found only if the entry is exactly that.
    QStringList out;
    // The search goes through all nested frames. Buttons that cannot be checked, such as the Reset
    // buttons, carry no state and are left out.
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->isCheckable()) out << b->objectName() + (b->isChecked() ? " on" : " off");
    for (const char* frame : {"Frame5", "Frame6"})
        out << QLatin1String(frame) + (control(&w, frame)->isEnabled() ? " enabled" : " disabled");
    // These two are what the window displays, while the side and levels below are read from
    // w.force(). Having both in one list means a difference in either the display or the bot's
    // data breaks the comparison.
    out << "points " + textOf(&w, "Text13") << "error \"" + control<QLabel>(&w, "Label29")->text() + "\"";
    out << QStringLiteral("side %1").arg(w.force().botSide);
    QStringList levels;
    for (const int level : w.force().level)
        levels << QString::number(level);
    return out << "levels " + levels.join(' ');
}

// Returns null if the widget has no accessible interface or if that interface offers no actions,
// so the caller has to check before using it.
QAccessibleActionInterface* actionsOf(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->actionInterface() : nullptr;
}

} // namespace

// Four checks on live windows: the announced tree against the tables, assistive actions against
// mouse clicks, the actions each checkable button offers, and a visible focus on each Tab stop.
// The expected values of the second depend on the point costs announced in mainWindow().
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests, so the program's look is in place before any
    // Session creates its windows.
    void initTestCase() { useProgramLook(); }

    void everyControlHasItsNameAndRole() {
        Session s;
        const QList<QWidget*> windows = s.showAllWindows();
        // The size is checked first because the windows are then used by position: main window,
        // other options, About. A failed QCOMPARE leaves the function, so no index goes past the
        // end.
        QCOMPARE(windows.size(), 3);
        const QString contact =
            QString::fromUtf8(settings::kContactAddress.data(), qsizetype(settings::kContactAddress.size()));
        const QString icq =
            QString::fromUtf8(settings::kIcqNumber.data(), qsizetype(settings::kIcqNumber.size()));
        QCOMPARE(tree(windows[0]), lines(mainWindow(contact)));
        QCOMPARE(tree(windows[1]), lines(otherOptions()));
        QCOMPARE(tree(windows[2]), lines(about(contact, icq)));
    }

    // A screen reader's or voice control's press of an option is a click: the same handlers run,
    // once, and the bot is the one shown, step by step, as on the mouse road beside it.
    void assistivePressIsAClick_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected"); // a part of the state after the last step
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const QString press = QAccessibleActionInterface::pressAction();
        // The seven rows are added once per action, fourteen in all, with the action in front of
        // the row name to keep the names distinct.
        for (const QString& action : {toggle, press}) {
            // The lambda returns a reference to the new row, so the steps and the expected state
            // streamed after the call land in that same row.
            const auto row = [&action](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(action + ": " + name)) << action;
            };
            row("Dark") << QStringList{"side2"}
                        << QStringList{"side2 on", "Frame5 disabled", "Frame6 enabled", "points 100",
                                       "side 2"};
            // Grip level 3 costs 10 points, so the 100 at the start become 90.
            row("Grip level 3 after Dark")
                << QStringList{"side2", "Option29"} << QStringList{"Option29 on", "points 90", "side 2"};
            // Pressing a chosen option again must not charge it twice, and pressing the side
            // already chosen must not reset its powers: the points stay at 90.
            row("Grip level 3 twice, then Dark again")
                << QStringList{"side2", "Option29", "Option29", "side2"}
                << QStringList{"Option29 on", "Frame6 enabled", "points 90", "error \"\""};
            // Heal level 3 takes 12 points, and leaving the Light side gives them back, so the
            // total is 100 again and the option is off.
            row("Heal level 3, then Dark") << QStringList{"Option20", "side2"}
                                           << QStringList{"Option20 off", "Frame5 disabled", "points 100"};
            row("Light after Grip") << QStringList{"side2", "Option29", "side1"}
                                    << QStringList{"side1 on", "Option29 off", "Frame6 disabled",
                                                   "points 100", "side 1"};
            // Without the step to Dark, Frame6 is disabled, so Option29 cannot be used: the press
            // has to change nothing and the points stay at 100.
            row("Grip while Light") << QStringList{"Option29"}
                                    << QStringList{"Option29 off", "Frame6 disabled", "points 100"};
            // The neutral powers cost 8 + 10 + 10 + 12 + 15 = 55 and the Light side ones 10 + 12 +
            // 15 + 18 = 55. Together that is 110 of 100 points, so the total goes down to -10 and
            // the error label is filled.
            row("every neutral and Light side power at level 3")
                << QStringList{"Option2",  "Option5",  "Option8",  "Option11", "Option14",
                               "Option17", "Option20", "Option23", "Option26"}
                << QStringList{"points -10", "error \"ERROR!\""};
        }
    }
    void assistivePressIsAClick() {
        QFETCH(QString, action);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        // Two separate programs go through the same steps, one by mouse and one by accessible
        // action, so neither can affect the state of the other.
        Session byMouse;
        Session byAction;
        byMouse.window().show();
        QVERIFY(byAction.showActive());
        ui::MainWindow& w = byAction.window();
        for (const QString& step : steps) {
            QAbstractButton* b = control<QAbstractButton>(&w, step);
            QAccessibleActionInterface* actions = actionsOf(b);
            QVERIFY(actions);
            // Read before the action, because the press may itself change what is enabled. It
            // decides both whether Toggle must be offered and whether one click or none is
            // expected.
            const bool enabled = b->isEnabled();
            QCOMPARE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()), enabled);
            QSignalSpy clicked(b, &QAbstractButton::clicked);
            // In the press rows this action is not among the offered names, which
            // everyOptionOffersAClick pins to Toggle and SetFocus, yet it has to click the button
            // all the same.
            actions->doAction(action);
            QCOMPARE(clicked.size(), enabled ? 1 : 0);
            click(&byMouse.window(), step);
            // Comparing after each step, and not only at the end, makes a difference show at the
            // step that caused it.
            QCOMPARE(forceState(w), forceState(byMouse.window()));
        }
        const QStringList state = forceState(w);
        // The row names only some entries of the state. On failure the message lists the whole
        // state, so the missing part can be compared with what was there.
        for (const QString& part : expected)
            QVERIFY2(state.contains(part), qPrintable(part + " not in: " + state.join(", ")));
    }

    // Every checkable button of the three windows offers Toggle while it can be used, and Toggle
    // clicks it once; SetFocus only gives it the keyboard; the place it reports takes a click.
    void everyOptionOffersAClick() {
        Session s;
        const QList<QWidget*> windows = s.showAllWindows();
        QCOMPARE(windows.size(), 3);
        // The window has to be active, or the hasFocus() check further down could not succeed.
        QVERIFY(activate(windows[0]));
        QStringList options;
        for (QWidget* window : windows) {
            for (QAbstractButton* b : controls<QAbstractButton>(window, QString())) {
                if (!b->isCheckable()) continue;
                // Noted before the check for enabled, so that disabled options count towards the
                // total at the end too.
                options << b->objectName();
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(b);
                QVERIFY(i->state().checkable);
                const QStringList offered = i->actionInterface()->actionNames();
                QSignalSpy clicked(b, &QAbstractButton::clicked);
                // Checked at each button's own turn, because the clicks made in this loop change
                // the state: choosing Dark disables the Light side frame and enables the other. A
                // disabled button must offer nothing, and a Toggle sent to it anyway must not
                // click.
                if (!b->isEnabled()) {
                    QVERIFY2(offered.isEmpty(), qPrintable(b->objectName()));
                    i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                    QCOMPARE(clicked.size(), 0);
                    continue;
                }
                // The comparison is exact, so an additional action or another order fails as well.
                QCOMPARE(offered, QStringList({QAccessibleActionInterface::toggleAction(),
                                               QAccessibleActionInterface::setFocusAction()}));
                i->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
                QVERIFY(b->hasFocus());
                QCOMPARE(clicked.size(), 0);
                i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                QCOMPARE(clicked.size(), 1);
                // Holds also for a button that was already on, such as the current side, since
                // clicking a checked radio button leaves it checked.
                QVERIFY(b->isChecked());
                QVERIFY(i->state().checked);
                // The accessible rectangle is in screen coordinates while mouseClick expects a
                // point inside the button, hence the conversion. The click count must rise to 2
                // even though the option is already checked, as clicked() is emitted for each
                // click and not only for a change.
                QTest::mouseClick(b, Qt::LeftButton, {}, b->mapFromGlobal(i->rect().center()));
                QCOMPARE(clicked.size(), 2);
            }
        }
        // The options there are: the side buttons and the level options of the main window.
        QCOMPARE(options.size(), 2 + 45);
    }

    // Every control the keyboard reaches shows that it has the focus: it looks otherwise than
    // while the focus is elsewhere.
    void everyTabStopShowsItsFocus() {
        Session s;
        const QList<QWidget*> windows = s.showAllWindows();
        QCOMPARE(windows.size(), 3);
        // Controls without a visible change are collected and reported together at the end, so one
        // run names all of them.
        QStringList unseen;
        for (QWidget* window : windows) {
            QVERIFY(activate(window));
            QList<QWidget*> stops;
            // The focus chain is a ring, so the walk ends when it comes back to the window. Hidden
            // and disabled widgets are passed over, as are those with a focus proxy, because they
            // would hand the focus on to another widget.
            for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
                if (w->window() == window && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                    stops << w;
            QVERIFY(!stops.isEmpty());
            // Focus frames show once the keyboard has moved the focus, as after a Tab.
            stops[0]->setFocus();
            // A real Tab key press is needed here: it makes Qt set WA_KeyboardFocusChange on the
            // window, which styles consult before drawing a focus frame. Calling setFocus() alone
            // would not show that the attribute gets set.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(window->testAttribute(Qt::WA_KeyboardFocusChange));
            for (qsizetype i = 0; i < stops.size(); ++i) {
                // The picture without focus needs the focus elsewhere. A lone stop has no
                // neighbour to take it, so its focus is cleared; otherwise the next stop gets it,
                // and the modulo leads the last one back to the first: with three stops, index 2
                // goes to index 0.
                if (stops.size() == 1)
                    stops[i]->clearFocus();
                else
                    stops[(i + 1) % stops.size()]->setFocus(Qt::TabFocusReason);
                // The two pictures differ only in where the focus is, so equal images mean that a
                // keyboard user could not see this control being focused.
                const QImage before = stops[i]->grab().toImage();
                stops[i]->setFocus(Qt::TabFocusReason);
                QVERIFY(stops[i]->hasFocus());
                if (stops[i]->grab().toImage() == before) unseen << designerNameOf(stops[i]);
            }
        }
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(", ")));
    }
};

} // namespace vantrel::guitest

// Supplies main() with the application object that the widgets need and runs the private slots as
// tests. The moc output is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(vantrel::guitest::AccessibilityTest)
#include "accessibility_test.moc"
