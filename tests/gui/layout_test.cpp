// The three windows as drawn: every designer name exactly once in its window and no other, an
// accessible name on every control, the captions, designed texts and tooltips of the tables, the
// list entries, the captions and fixed sizes of the windows, and spot checks of the twips layout.

#include "bot_definition.h"
#include "gui_support.h"
#include "vantrel_settings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

namespace vantrel::guitest {

namespace {

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The caption a control shows, or its text as designed.
QString captionOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

struct Designed {
    QString name;
    QString caption;
    QString tooltip;
};

// Form1 from the model's tables and the window's own controls.
QList<Designed> mainWindowDesign() {
    const QString weights = "High value = More use :)";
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
    };
    for (const GeneralParameter& g : kGeneralParameters) {
        d.append({q(g.label), q(g.caption), q(g.labelTooltip)});
        d.append({q(g.box), q(g.defaultText), q(g.boxTooltip)});
    }
    for (const PowerGroupInfo& g : kPowerGroups)
        d.append({q(g.frame), q(g.caption), ""});
    for (const ForcePowerInfo& p : kForcePowers) {
        d.append({q(p.rowFrame), "", ""});
        d.append({q(p.label), q(p.caption), ""});
        for (std::size_t i = 0; i < p.optionCount; ++i)
            d.append({q(p.options[i].name), q(p.options[i].caption), ""});
        d.append({q(p.resetButton), "-", ""});
    }
    for (const WeaponWeight& w : kWeaponWeights) {
        d.append({q(w.label), q(w.caption), weights});
        d.append({q(w.box), q(w.defaultText), weights});
    }
    return d;
}

// Form2 as loaded for a bot named Kyle.
QList<Designed> otherOptionsDesign() {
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
    for (const ChatGroup& g : kChatGroups) {
        d.append({q(g.label), q(g.caption), ""});
        d.append({q(g.box), q(g.defaultText).replace("\r\n", "\n"), ""});
    }
    return d;
}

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

// The three windows of one session, the secondary ones opened from the main window, the bot name
// box back at its designed text.
struct Windows {
    Session s;
    QWidget* form1 = nullptr;
    QWidget* form2 = nullptr;
    QWidget* form3 = nullptr;

    Windows() {
        form1 = &s.window();
        s.showActive();
        s.nameBot("Kyle");
        form2 = s.openOtherOptions();
        click(form1, "Command19");
        form3 = s.form3();
        retype(control(form1, "Text1"), "Bot name...");
    }
    QWidget* byName(const QString& form) const {
        return form == "Form1" ? form1 : form == "Form2" ? form2 : form3;
    }
};

QList<Designed> designOf(const QString& form) {
    return form == "Form1" ? mainWindowDesign() : form == "Form2" ? otherOptionsDesign() : aboutDesign();
}

QStringList designerNamesIn(const QWidget* window) {
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && isDesignerName(w->objectName())) out << w->objectName();
    out.sort();
    return out;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramLook();
        windows_ = std::make_unique<Windows>();
    }
    void cleanupTestCase() { windows_.reset(); }

    // Each designer name once, no control the design lacks, and something for a screen reader.
    void namesOnceAndAccessible_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("Other options") << "Form2";
        QTest::newRow("About") << "Form3";
    }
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
        QCOMPARE(expected.removeDuplicates(), 0);
        QCOMPARE(designerNamesIn(window), expected);
        QVERIFY(!window->accessibleName().isEmpty());
        for (const QString& name : expected)
            QVERIFY2(!control(window, name)->accessibleName().isEmpty(), qPrintable(name));
    }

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
        QCOMPARE(captionOf(c), caption);
        QCOMPARE(c->toolTip(), tooltip);
    }

    void listEntries() {
        Windows& w = *windows_;
        QStringList characters, colours;
        for (const Character& c : kCharacters)
            characters << q(c.entry);
        for (const SaberColour& c : kSaberColours)
            colours << q(c.entry);
        QCOMPARE(characters.size(), 29);
        QCOMPARE(characters.first(), QStringLiteral("Desann"));
        QCOMPARE(characters.last(), QStringLiteral("@STOPHERE"));
        QCOMPARE(colours, QStringList({"Red", "Orange", "Yellow", "Green", "Blue", "Purple"}));
        for (auto [name, entries] : {std::pair{"Combo1", characters}, {"Combo2", colours}}) {
            auto* list = control<QComboBox>(w.form2, name);
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            QCOMPARE(items, entries);
            QVERIFY(list->isEditable());
        }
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
    // Caption, fixed client size, no minimise or maximise button, the icon, centred on the screen.
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        Windows& w = *windows_;
        QWidget* window = w.byName(form);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->size(), size);
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::Window);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
        // Centred, give or take the frame the platform draws around the client area.
        const QRect screen = window->screen()->availableGeometry();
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
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("Other options button") << "Form1"
                                              << "Command17"
                                              << "Form1" << QRect(352, 498, 129, 17);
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
        QTest::newRow("Jump level 2 in the second column") << "Form1"
                                                           << "Option1"
                                                           << "Frame8" << QRect(88, 0, 25, 17);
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
        QCOMPARE(c->parentWidget()->objectName(), parent);
        QCOMPARE(c->geometry(), rect);
    }

private:
    std::unique_ptr<Windows> windows_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::LayoutTest)
#include "layout_test.moc"
