// The three windows as drawn: every designer name exactly once in its window and no other, an
// accessible name on every control, every caption, default text and tooltip, the list entries and
// what picking each shows, the captions and fixed sizes of the windows, and spot checks of the
// twips layout. The expected texts are typed here, never taken from the tables the windows use.

#include "gui_support.h"
#include "vantrel_settings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace vantrel::guitest {

namespace {

// Passes the length along, since a string_view need not end in a null character, and decodes the
// bytes as UTF-8.
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The caption a control shows, or the text it starts with.
QString captionOf(const QWidget* w) {
    // The casts ask for base classes where they can: QAbstractButton covers push buttons and
    // option buttons alike. For boxes without a caption the content stands in, so one column of
    // the design tables serves both kinds of control.
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    // A control of another class reads as empty, so it passes only in a row whose caption is empty
    // too. A new kind of control with visible text needs its own cast above.
    return {};
}

// One expected control. For an edit box or a list, `caption` is the text it starts with. An empty
// `tooltip` is an expectation as well: the control must then have no tooltip, because the texts
// are compared for equality.
struct Designed {
    QString name;
    QString caption;
    QString tooltip;
};

// Form1 as laid out, typed here rather than read from the tables the window is built from, so a
// wrong text in those tables fails the row of its control.
QList<Designed> mainWindowDesign() {
    // Shared by the weights group and by both the label and the box of each weapon, which makes 27
    // rows with this tooltip.
    const QString weights = "High value = More use :)";
    // Controls that follow no repeating pattern; the loops below append the regular ones, for 161
    // rows in all. Texts are compared character by character, so the double blank in "Weapons
    // weights" and the odd spellings must stay as they are.
    QList<Designed> d = {
        {"Image1", "", ""},
        {"Label43", "By Norvik [" + q(settings::kContactAddress) + "]", ""},
        {"Text1", "Bot name...", "Bot name"},
        {"Frame1", "Bot side", ""},
        {"side1", "Light", "Your side..."},
        {"side2", "Dark", "Your side..."},
        {"Frame2", "General Bot Info", ""},
        {"Frame3", "Force info", ""},
        {"Label13", "Points", "Click me for refresh!"},
        {"Text13", "100", "Click me for refresh!"},
        {"Label29", "", ""},
        {"Frame24", "Weapons  weights", weights},
        {"Command17", "Other options", "Other...."},
        {"Command18", "Create bot!", "Are you ready? :)"},
        {"Command19", "About", "About programm..."},
        {"Command20", "Exit", "Are you sure?"},
        {"Frame4", "", ""},
        {"Frame5", "Light side", ""},
        {"Frame6", "Dark side", ""},
        {"Frame7", "Light Sabre", ""},
    };

    // Label and box have separate tooltips because they differ in most rows: "Turn speed" explains
    // itself on the label while its box, Text4, must have none.
    const struct {
        const char* label;
        const char* caption;
        const char* labelTip;
        const char* box;
        const char* boxTip;
        const char* text;
    } general[] = {
        {"Label1", "Reflex", "Base reflex value, time in ms it takes the bot to react", "Text2",
         "Base reflex value, time in ms it takes the bot to react", "700"},
        {"Label2", "Accuracy",
         "Base accuracy, number of degrees bot can aim off by. Lower value == better aim.", "Text3",
         "Base accuracy, number of degrees bot can aim off by. Lower value == better aim.", "30"},
        {"Label3", "Turn speed", "Turnspeed", "Text4", "", "0.01"},
        {"Label4", "T.s. combat", "Turnspeed combat", "Text5", "", "0.03"},
        {"Label5", "Max turn", "Maxturn", "Text6", "", "300"},
        {"Label6", "Perfect aim", "Perfectaim", "Text7", "", "0"},
        {"Label7", "Chat ability", "Chatability", "Text8", "", "1"},
        {"Label8", "Chat freq.", "", "Text9", "", "3"},
        {"Label9", "Hate level", "Hatelevel", "Text10", "", "3"},
        {"Label10", "Camper", "", "Text11", "", "1"},
        {"Label11", "Saber spec", "If 1, bot will not run just because it's forced to use a saber", "Text12",
         "If 1, bot will not run just because it's forced to use a saber", "1"},
    };
    // Each entry becomes two rows, the label and then its box, so these 11 entries add 22 rows.
    for (const auto& g : general) {
        d.append({g.label, g.caption, g.labelTip});
        d.append({g.box, g.text, g.boxTip});
    }

    // Row frame, caption label, level options left to right as name=caption, reset button.
    const struct {
        // Neither the row frame nor its option buttons have tooltips in the design, so the table
        // has no column for them and the loop below fills in empty ones.
        const char* row;
        const char* label;
        const char* caption;
        const char* options;
        const char* reset;
    } powers[] = {
        {"Frame8", "Label12", "Jump", "Option1=2 Option2=6", "Command1"},
        {"Frame9", "Label14", "Push", "Option3=1 Option4=3 Option5=6", "Command2"},
        {"Frame10", "Label15", "Pull", "Option6=1 Option7=3 Option8=6", "Command3"},
        {"Frame11", "Label16", "Speed", "Option9=2 Option10=4 Option11=6", "Command4"},
        {"Frame12", "Label17", "View", "Option12=2 Option13=5 Option14=8", "Command5"},
        {"Frame13", "Label18", "Absorb", "Option15=1 Option16=3 Option17=6", "Command6"},
        {"Frame14", "Label19", "Heal", "Option18=2 Option19=4 Option20=6", "Command7"},
        {"Frame15", "Label20", "Protect", "Option21=2 Option22=5 Option23=8", "Command8"},
        {"Frame16", "Label21", "Invisibility", "Option24=4 Option25=6 Option26=8", "Command9"},
        {"Frame17", "Label22", "Grip", "Option27=1 Option28=3 Option29=6", "Command10"},
        {"Frame18", "Label23", "Drain", "Option30=2 Option31=4 Option32=6", "Command11"},
        {"Frame19", "Label24", "Lightning", "Option33=2 Option34=5 Option35=8", "Command12"},
        {"Frame20", "Label25", "Rage", "Option36=4 Option37=6 Option38=8", "Command13"},
        {"Frame21", "Label26", "Attack", "Option39=5 Option40=8", "Command14"},
        {"Frame22", "Label27", "Defence", "Option41=5 Option42=8", "Command15"},
        {"Frame23", "Label28", "Throw", "Option43=4 Option44=6 Option45=8", "Command16"},
    };
    // The Jump entry gives five rows: Frame8, Label12, Option1 with caption "2", Option2 with
    // caption "6", and Command1 with caption "-". The 16 entries hold 45 options, so this loop
    // adds 48 + 45 = 93 rows.
    for (const auto& p : powers) {
        d.append({p.row, "", ""});
        d.append({p.label, p.caption, ""});
        for (const QString& option : QString(p.options).split(' ')) {
            // Options must be separated by exactly one blank and each must hold a "=". A second
            // blank would yield an empty piece, which splits into a list of one element, and
            // reading index 1 of it would be out of range.
            const QStringList nameAndCaption = option.split('=');
            d.append({nameAndCaption[0], nameAndCaption[1], ""});
        }
        d.append({p.reset, "-", ""});
    }

    const struct {
        const char* label;
        const char* caption;
        const char* box;
        const char* text;
    } weapons[] = {
        {"Label30", "Stun baton", "Text14", "1"},   {"Label31", "Light saber", "Text15", "18"},
        {"Label32", "Bryar pistol", "Text16", "9"}, {"Label33", "Blaster", "Text17", "13"},
        {"Label34", "Disruptor", "Text18", "11"},   {"Label35", "Bow caster", "Text19", "12"},
        {"Label36", "Repeater", "Text20", "14"},    {"Label37", "Demp2", "Text21", "15"},
        {"Label38", "Flechette", "Text22", "17"},   {"Label39", "Rock.L.", "Text23", "18"},
        {"Label40", "Thermal Gr.", "Text24", "10"}, {"Label41", "Trip mine", "Text25", "0"},
        {"Label42", "Det pack", "Text26", "0"},
    };
    // Weapon boxes start with different weights but share the one tooltip. The 13 entries add 26
    // rows.
    for (const auto& w : weapons) {
        d.append({w.label, w.caption, weights});
        d.append({w.box, w.text, weights});
    }
    return d;
}

// Form2 as loaded for a bot named Kyle.
QList<Designed> otherOptionsDesign() {
    // Several of these rows depend on the state the Windows constructor sets up: the bot path, the
    // model, the name and the character list all show Kyle because the bot was named so before the
    // window opened. The colour list starts at "Red" and Text15 at its number, "0". Changing the
    // name used there means changing these rows too.
    QList<Designed> d = {
        {"Label10", "Emotional attachment...", ""},
        {"Text11", "Name of bot...", ""},
        {"Text10", "2", "If 2 - then that bot allied with you, if 1 - then enemy (to my mind :) )"},
        {"Text12", "", ""},
        {"Command3", "Add", ""},
        {"Command4", "Clear", ""},
        {"Label12", "Bot path:", ""},
        {"Text15", "0", ""},
        {"Text14", "/botfiles/Kyle.jkb", "Bot path"},
        {"Label19", "Model:", ""},
        {"Text20", "Kyle", "Model"},
        {"Label13", "Sabre Color", ""},
        {"Combo2", "Red", "Saber color"},
        {"Command2", "Exit", ""},
        {"Label14", "Bot models", ""},
        {"Combo1", "Kyle", "Model"},
        {"Label11", "About bot.... (small comment) ", ""},
        {"Text13", "", "Smaaaal commanet =)"},
        {"Label18", "Name:", ""},
        {"Text19", "Kyle", "Bot name"},
        {"Label15", "Created by:", ""},
        {"Text16", "", "Your name"},
        {"Label16", "E-mail:", ""},
        {"Text17", "", "Your e-mail..."},
        {"Label17", "ICQ:", ""},
        {"Text18", "", "ICQ number..."},
    };
    // The chat captions and default lines; the box shows a line end as one new line.
    const struct {
        // Two or three messages share a box, parted by "\n". The last one has no line end after
        // it, so a box that gained a trailing empty line would fail its row. The "%s" and "%a" are
        // plain text here and are not formatted.
        const char* label;
        const char* caption;
        const char* box;
        const char* lines;
    } chat[] = {
        {"Label1", "Say when you die...", "Text1", "Lucky shot.\nHow did that happen?!"},
        {"Label2", "Say when you killed...", "Text2",
         "Now THAT is what I would call skill!\nLooks like I've still got it!"},
        {"Label3", "Beloved killed", "Text3", "%s! You'll pay dearly for that, %a!\n%s! NO!"},
        {"Label4", "Hatred...", "Text4", "For what you have done, you will pay %s!"},
        {"Label5", "Killed hated one...", "Text5", "Finally, I have my revenge.\nTake that as a lesson."},
        {"Label6", "Killed on purpose by love...", "Text6", "%s, what are you doing?!"},
        {"Label7", "General greetings...", "Text7", "Is this where the action is?"},
        {"Label8", "Response greetings...", "Text8", "Should we be scared yet?"},
        {"Label9", "Order accepted...", "Text9", "Don't worry, I am on it."},
    };
    // Adds 18 rows to the 26 above, so Other options has 44 designed controls.
    for (const auto& g : chat) {
        d.append({g.label, g.caption, ""});
        d.append({g.box, g.lines, ""});
    }
    return d;
}

// The contact address, the ICQ number and the archiver link come from the settings header, so
// changing one of them there needs no edit here; the words around them are typed out. Label4 and
// Label7 show the same rule of 49 underscores.
QList<Designed> aboutDesign() {
    const QString rule(49, '_');
    return {
        {"Label1", "Star Wars: Jedi Knight II Jedi Outcast", ""},
        {"Label2", "Vantrel v1.00", ""},
        {"Label4", rule, ""},
        {"Label3", "Created by Norvik", ""},
        {"Label5", "Mail: " + q(settings::kContactAddress), ""},
        {"Label8", "Version: 1.20", ""},
        {"Label12", "ICQ: " + q(settings::kIcqNumber), ""},
        {"Label7", rule, ""},
        {"Label6", "This programm for editing (configuration) bots...", ""},
        {"Label9", "If you find bug or error, e-mail me...", ""},
        {"Label10", "Help:", ""},
        {"Text1",
         "Zip (" + q(settings::kArchiverUrl) +
             ") folders 'botfiles' and 'scripts' in one \narchive (programm directory), rename in *.pk3, and "
             "copy \nthis archive (*.pk3) in 'GameData\\base' folder. Start \nmultiplayer game, and select "
             "your "
             "new bot... Enjoy! :)\n",
         ""},
        {"Label11", "You use this programm at your own risk!", ""},
        {"Command1", "Close", ""},
    };
}

// The character list in its order, with the model each entry puts into the model box.
const struct {
    // The model is often the entry itself, but not by rule: "Krussk" puts "trandoshan" into the
    // box, and "Chiss" puts "chiss", where the case counts. Different entries may share a model,
    // as the last two do. The order matters, because listEntries compares it with the list on
    // screen.
    const char* entry;
    const char* model;
} kDesignedCharacters[] = {
    {"Desann", "Desann"},
    {"Tavion", "Tavion"},
    {"Shadowtrooper", "Shadowtrooper"},
    {"Reborn", "Reborn"},
    {"Galak", "Galak"},
    {"Reelo", "Reelo"},
    {"Chiss", "chiss"},
    {"Krussk", "trandoshan"},
    {"Ak-Buz", "Weequay"},
    {"Beedo", "Rodian"},
    {"Lieutenant_Cabbel", "Imperial"},
    {"IW-323", "Imperial_worker"},
    {"SP-597", "Stormpilot"},
    {"SW-967", "Swamptrooper"},
    {"TK-421", "Stormtrooper"},
    {"Luke", "Luke"},
    {"Kyle", "Kyle"},
    {"Jedi_Trainer", "Jeditrainer"},
    {"Morgan", "Morgan/default_mp"},
    {"Jedi", "Jedi"},
    {"Jan", "Jan"},
    {"Mon_Mothma", "Monmothma"},
    {"Prisoner", "Prisoner"},
    {"Bespin_Officer", "Bespin_cop"},
    {"Rebel", "Rebel"},
    {"Ree-Yees", "Gran"},
    {"Lando", "Lando"},
    {"Ugnaught", "Ugnaught"},
    {"@STOPHERE", "Ugnaught"},
};

// The saber colour list, with the number and the list's background of each entry.
const struct {
    // The number is the entry's position counted from 0, kept as text because it is compared with
    // what Text15 shows. Reordering the rows therefore means renumbering them.
    const char* entry;
    const char* number;
    QColor background;
} kDesignedColours[] = {
    {"Red", "0", QColor(255, 0, 0)},        {"Orange", "1", QColor(255, 128, 0)},
    {"Yellow", "2", QColor(255, 255, 128)}, {"Green", "3", QColor(128, 255, 128)},
    {"Blue", "4", QColor(128, 128, 255)},   {"Purple", "5", QColor(255, 128, 255)},
};

// The three windows of one session, the secondary ones opened from the main window, the bot name
// box back at its default text.
struct Windows {
    // Keeps the session alive for as long as the three pointers below are in use; they are plain
    // pointers and delete nothing.
    Session s;
    QWidget* form1 = nullptr;
    QWidget* form2 = nullptr;
    QWidget* form3 = nullptr;
    QString botNameAtStart; // typed back in below, so the start is kept apart

    // The order matters. The start text of the name box is read before nameBot overwrites it, and
    // the bot is named before Other options opens, since that window takes its Kyle texts from the
    // name. The default text is typed back last, so that the row for Text1 finds it. Nothing is
    // checked here, as a constructor cannot fail a test by returning; namesOnceAndAccessible
    // verifies each window pointer.
    Windows() {
        form1 = &s.window();
        botNameAtStart = textOf(form1, "Text1");
        s.showActive();
        s.nameBot("Kyle");
        form2 = s.openOtherOptions();
        // The About window is fetched after the click on its button, as the click is what opens
        // it.
        click(form1, "Command19");
        form3 = s.form3();
        retype(control(form1, "Text1"), "Bot name...");
    }
    // A name other than "Form1" or "Form2" selects the About window, so a mistyped form name in a
    // data row is not reported as such. designOf falls through in the same way, which keeps window
    // and design paired.
    QWidget* byName(const QString& form) const {
        return form == "Form1" ? form1 : form == "Form2" ? form2 : form3;
    }
};

QList<Designed> designOf(const QString& form) {
    return form == "Form1" ? mainWindowDesign() : form == "Form2" ? otherOptionsDesign() : aboutDesign();
}

// findChildren searches the whole tree, which can include another top-level window parented to
// this one; the window() test drops those. Names that are not designer names, such as those of
// helper widgets inside a control, are dropped too. Duplicates stay in the sorted list, so a name
// used twice shows up in the comparison.
QStringList designerNamesIn(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && isDesignerName(w->objectName())) out << w->objectName();
    out.sort();
    return out;
}

} // namespace

// The tests share one set of windows, built once, and Qt Test runs the slots in the order they are
// declared. A test that changes a control must put it back, as picksShowTheirDesignedTexts does,
// or later tests would read the changed state.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The look is applied before any window exists, so the windows are built and laid out with
        // it from the start.
        useProgramLook();
        windows_ = std::make_unique<Windows>();
    }
    // Deletes the windows while the application object still exists, which Qt widgets need.
    void cleanupTestCase() { windows_.reset(); }

    // Each designer name once, no control the design lacks, and something for a screen reader.
    void namesOnceAndAccessible_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("Other options") << "Form2";
        QTest::newRow("About") << "Form3";
    }
    // Compares in both directions through one sorted list: a missing control, an extra one or a
    // repeated one makes the lists differ.
    void namesOnceAndAccessible() {
        QFETCH(QString, form);
        Windows& w = *windows_;
        QWidget* window = w.byName(form);
        QVERIFY(window);
        QCOMPARE(window->objectName(), form);
        QStringList expected;
        for (const Designed& d : designOf(form))
            expected << d.name;
        expected.sort();
        // removeDuplicates returns how many it removed, so 0 proves that the design table itself
        // names no control twice. Without this, a doubled table row could match a doubled control.
        QCOMPARE(expected.removeDuplicates(), 0);
        QCOMPARE(designerNamesIn(window), expected);
        QVERIFY(!window->accessibleName().isEmpty());
        for (const QString& name : expected)
            QVERIFY2(!control(window, name)->accessibleName().isEmpty(), qPrintable(name));
    }

    // Makes one data row per control, 161 + 44 + 14 = 219 in all, with tags such as "Form1 Text2".
    // A wrong text fails its own row and the remaining rows still run.
    void captionsAndTooltips_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        for (const char* form : {"Form1", "Form2", "Form3"})
            for (const Designed& d : designOf(form))
                QTest::addRow("%s %s", form, qPrintable(d.name)) << form << d.name << d.caption << d.tooltip;
    }
    void captionsAndTooltips() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        Windows& w = *windows_;
        const QWidget* c = control(w.byName(form), name);
        // The live box only shows what the Windows constructor typed back, so the text saved
        // before that is what proves the real default.
        if (form == "Form1" && name == "Text1") QCOMPARE(w.botNameAtStart, caption);
        QCOMPARE(captionOf(c), caption);
        QCOMPARE(c->toolTip(), tooltip);
    }

    void listEntries() {
        Windows& w = *windows_;
        QStringList characters, colours;
        for (const auto& c : kDesignedCharacters)
            characters << c.entry;
        for (const auto& c : kDesignedColours)
            colours << c.entry;
        // These checks guard the typed table rather than the window: an entry dropped from both
        // the table and the list would otherwise go unnoticed.
        QCOMPARE(characters.size(), 29);
        QCOMPARE(characters.first(), QStringLiteral("Desann"));
        QCOMPARE(characters.last(), QStringLiteral("@STOPHERE"));
        QCOMPARE(colours, QStringList({"Red", "Orange", "Yellow", "Green", "Blue", "Purple"}));
        // Both lists are in Other options. The entries are compared in order, and each list must
        // also accept typed text.
        for (auto [name, entries] : {std::pair{"Combo1", characters}, {"Combo2", colours}}) {
            auto* list = control<QComboBox>(w.form2, name);
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            QCOMPARE(items, entries);
            QVERIFY(list->isEditable());
        }
    }

    // What a pick puts on the screen: the model of each character, the number and the list colour
    // of each saber colour. The window goes back to Kyle and Red afterwards.
    void picksShowTheirDesignedTexts() {
        // The picks are made with keys, so the window must be active to receive them.
        Windows& w = *windows_;
        QVERIFY(activate(w.form2));
        auto* characters = control<QComboBox>(w.form2, "Combo1");
        for (const auto& c : kDesignedCharacters) {
            pickWithKeys(characters, c.entry);
            // Checked before the model, so that a pick which landed on the wrong entry is reported
            // as that and not as a wrong model.
            QCOMPARE(characters->currentText(), QString(c.entry));
            QVERIFY2(textOf(w.form2, "Text20") == c.model, c.entry);
        }
        auto* colours = control<QComboBox>(w.form2, "Combo2");
        for (const auto& c : kDesignedColours) {
            pickWithKeys(colours, c.entry);
            QVERIFY2(textOf(w.form2, "Text15") == c.number, c.entry);
            // QPalette::Base is the role Qt uses for the background of text entry widgets and
            // lists.
            QVERIFY2(colours->palette().color(QPalette::Base) == c.background, c.entry);
        }
        // The two comparisons after these picks confirm that the shared window is back in the
        // state otherOptionsDesign describes.
        pickWithKeys(characters, "Kyle");
        pickWithKeys(colours, "Red");
        QCOMPARE(textOf(w.form2, "Text20"), QStringLiteral("Kyle"));
        QCOMPARE(textOf(w.form2, "Text15"), QStringLiteral("0"));
    }

    void windows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << "Form1"
                                     << "Vantrel v1.20" << QSize(489, 584);
        QTest::newRow("Other options") << "Form2"
                                       << "Other options..." << QSize(711, 532);
        QTest::newRow("About") << "Form3"
                               << "About..." << QSize(312, 310);
    }
    // Caption, fixed client size and frame, no minimise or maximise button, the icon, centred on the screen.
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        Windows& w = *windows_;
        QWidget* window = w.byName(form);
        // The frame around a window is known only after the platform has shown it, and the
        // centring check below relies on it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), caption);
        // Equal minimum, maximum and actual size are what keep the user from resizing the window.
        QCOMPARE(window->size(), size);
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::Window);
        // With this hint Qt leaves out the default title bar buttons, so the close button has to
        // be requested by its own flag, checked next.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
        // Centred, give or take the frame the platform draws around the client area.
        const QRect screen = window->screen()->availableGeometry();
        // The frame is measured at the left edge. With a border of 8 pixels the centre may be off
        // by 9; with no frame, by 1. That last pixel allows for centres being rounded to whole
        // pixels when a size is odd or even.
        const QPoint off = window->geometry().center() - screen.center();
        const int frame = window->geometry().x() - window->frameGeometry().x();
        QVERIFY2(qAbs(off.x()) <= frame + 1 && qAbs(off.y()) <= frame + 1,
                 qPrintable(QStringLiteral("%1,%2 on %3x%4")
                                .arg(window->x())
                                .arg(window->y())
                                .arg(screen.width())
                                .arg(screen.height())));
    }

    // Twips over 15, rounded half up, relative to the containing group.
    void geometry_data() {
        // A width of 1935 twips comes to 129 pixels. Positions add up through the groups: the Grip
        // row is at 8,16 in Frame6, which is at 16,248 in Frame3, which is at 128,154 in the
        // window, so on the main window it sits at 152,418.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("Other options button") << "Form1"
                                              << "Command17"
                                              << "Form1" << QRect(352, 498, 129, 17);
        // "Other options" covers pixel rows 498 to 514 and this button starts at 514, so the two
        // share one row of pixels in the design.
        QTest::newRow("Create bot! is the tall one") << "Form1"
                                                     << "Command18"
                                                     << "Form1" << QRect(352, 514, 129, 33);
        QTest::newRow("bot name box") << "Form1"
                                      << "Text1"
                                      << "Form1" << QRect(8, 162, 113, 19);
        QTest::newRow("banner at natural size") << "Form1"
                                                << "Image1"
                                                << "Form1" << QRect(0, 0, 478, 154);
        QTest::newRow("Force info") << "Form1"
                                    << "Frame3"
                                    << "Form1" << QRect(128, 154, 217, 425);
        QTest::newRow("Dark side group") << "Form1"
                                         << "Frame6"
                                         << "Frame3" << QRect(16, 248, 185, 89);
        QTest::newRow("points box") << "Form1"
                                    << "Text13"
                                    << "Frame3" << QRect(104, 16, 25, 19);
        QTest::newRow("Grip row") << "Form1"
                                  << "Frame17"
                                  << "Frame6" << QRect(8, 16, 145, 17);
        QTest::newRow("Grip level 3") << "Form1"
                                      << "Option29"
                                      << "Frame17" << QRect(120, 0, 25, 17);
        // Jump has only two levels to pick, and its first starts at 88 instead of further left;
        // the next column, where Grip has its level 3, starts at 120.
        QTest::newRow("Jump level 2 in the second column") << "Form1"
                                                           << "Option1"
                                                           << "Frame8" << QRect(88, 0, 25, 17);
        // The reset button belongs to the side's group and not to the row frame. The row ends at 8
        // + 145 = 153 and the button follows at 160, at the same height.
        QTest::newRow("Grip reset") << "Form1"
                                    << "Command10"
                                    << "Frame6" << QRect(160, 16, 17, 17);
        QTest::newRow("Dark button") << "Form1"
                                     << "side2"
                                     << "Frame1" << QRect(24, 48, 65, 17);
        QTest::newRow("Accuracy box") << "Form1"
                                      << "Text3"
                                      << "Frame2" << QRect(72, 48, 33, 19);
        QTest::newRow("Det pack box") << "Form1"
                                      << "Text26"
                                      << "Frame24" << QRect(80, 312, 33, 19);
        QTest::newRow("saber colour list") << "Form2"
                                           << "Combo2"
                                           << "Form2" << QRect(440, 384, 113, 21);
        QTest::newRow("Exit of Other options") << "Form2"
                                               << "Command2"
                                               << "Form2" << QRect(560, 392, 145, 25);
        QTest::newRow("last chat box") << "Form2"
                                       << "Text9"
                                       << "Form2" << QRect(360, 288, 345, 65);
        QTest::newRow("attachment list") << "Form2"
                                         << "Text12"
                                         << "Form2" << QRect(176, 464, 177, 65);
        QTest::newRow("Sabre Color caption") << "Form2"
                                             << "Label13"
                                             << "Form2" << QRect(368, 387, 65, 17);
        QTest::newRow("Close") << "Form3"
                               << "Command1"
                               << "Form3" << QRect(16, 288, 281, 17);
        QTest::newRow("help box") << "Form3"
                                  << "Text1"
                                  << "Form3" << QRect(16, 208, 281, 57);
        QTest::newRow("version title") << "Form3"
                                       << "Label2"
                                       << "Form3" << QRect(96, 32, 121, 17);
    }
    void geometry() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        Windows& w = *windows_;
        QWidget* window = w.byName(form);
        const QWidget* c = control(window, name);
        // The parent is compared first because geometry() is relative to it; the same numbers in
        // another group would mean another place on the screen.
        QCOMPARE(c->parentWidget()->objectName(), parent);
        QCOMPARE(c->geometry(), rect);
    }

private:
    // Held by pointer so that the windows are built in initTestCase, once the look is set, and not
    // when the test object is constructed.
    std::unique_ptr<Windows> windows_;
};

} // namespace vantrel::guitest

// Supplies main with a QApplication, which widgets require. It stands outside the namespace, hence
// the full class name. The moc file is included after it because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same file.
QTEST_MAIN(vantrel::guitest::LayoutTest)
#include "layout_test.moc"
