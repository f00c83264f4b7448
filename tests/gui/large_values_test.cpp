// Values the game would not read as typed, through the windows: very large pastes go through without
// a hang and, like a chat line the game misreads, end in the critical message with no file written.

#include "gui_support.h"
#include "widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include <fstream>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>
#include <unistd.h>
#define VANTREL_LIMIT_MEMORY 1
#endif

using namespace vantrel;
using namespace vantrel::guitest;

namespace {

// While it lives, the process may take `budget` more bytes of address space than it holds now: a
// step that wants more fails (here, a paste that took gigabytes ended the program). Linux only, and
// not under AddressSanitizer, which maps its own memory as it goes.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t budget) {
#ifdef VANTREL_LIMIT_MEMORY
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        getrlimit(RLIMIT_AS, &before_);
        rlimit limit = before_;
        limit.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + budget;
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)budget;
#endif
    }
    ~MemoryBudget() {
#ifdef VANTREL_LIMIT_MEMORY
        setrlimit(RLIMIT_AS, &before_);
#endif
    }
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

private:
#ifdef VANTREL_LIMIT_MEMORY
    rlimit before_{};
#endif
};

} // namespace

class LargeValuesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useProgramLook(); }

    void hugeChatAndParameterAreRefusedWithoutFiles() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(QStringLiteral("Kyle"));
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2);

        // Lines as a user pastes them; 8 MiB in all, without a line end after the last.
        const QString line =
            QStringLiteral("You'll pay dearly for that, %a! ") + QString(30, QLatin1Char('x'));
        QString chat;
        while (chat.size() + line.size() + 1 <= (8 << 20))
            chat += line + QLatin1Char('\n');
        chat.chop(1);
        control<QPlainTextEdit>(form2, QStringLiteral("Text1"))->setPlainText(chat);
        const QString reflex(1 << 20, QLatin1Char('7'));
        control<QLineEdit>(&s.window(), QStringLiteral("Text2"))->setText(reflex);

        click(&s.window(), QStringLiteral("Command18"));
        QCOMPARE(s.messages.shown.size(), std::size_t(1));
        QCOMPARE(s.messages.shown.back().icon, Icon::Critical);
        QVERIFY2(s.messages.shown.back().text.starts_with("The personality file would take "),
                 s.messages.shown.back().text.c_str());
        QCOMPARE(s.written(), QStringList());
    }

    // 64 MiB pasted into the bot name box, then "Create bot!": the box keeps what it has room for and
    // Create refuses the name. Then the same paste into every other box that takes one, each keeping
    // what it has room for. All within a few hundred MB (the pasted text itself is 128 MB of them).
    void hugePasteIntoEveryBox() {
        Session s;
        QVERIFY(s.showActive());
        click(&s.window(), "Text1");
        const MemoryBudget budget(std::size_t(512) << 20);
        QApplication::clipboard()->setText(QString(64 << 20, QLatin1Char('y')));
        auto* name = control<QLineEdit>(&s.window(), "Text1");
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text(), QString(ui::kLongestBoxText, QLatin1Char('y')));
        const auto createIsRefused = [&s] {
            click(&s.window(), "Command18");
            QCOMPARE(takeMessages(s.messages).size(), 1);
            QCOMPARE(s.written(), QStringList());
        };
        createIsRefused();

        retype(name, QStringLiteral("Kyle"));
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(form2);
        int boxes = 0;
        for (QWidget* window : {static_cast<QWidget*>(&s.window()), static_cast<QWidget*>(form2)}) {
            QVERIFY(activate(window));
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (box->window() != window || box->isReadOnly() || !box->isVisibleTo(window)) continue;
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                QVERIFY2(box->text().size() <= ui::kLongestBoxText, qPrintable(designerNameOf(box)));
                QVERIFY2(!box->text().isEmpty(), qPrintable(designerNameOf(box)));
                ++boxes;
            }
            for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
                if (box->window() != window || box->isReadOnly()) continue;
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(box->toPlainText(), QString(ui::kLongestBoxText, QLatin1Char('y')));
                ++boxes;
            }
        }
        QApplication::clipboard()->clear();
        // Every box of both windows that takes typing: 1 + 11 + 13 in the main window, 9 chat boxes,
        // the attachment name and level, 7 fields and the two lists' text in Other options.
        QCOMPARE(boxes, 45);
        createIsRefused();
    }

    // A closing brace typed into a chat line would end its group early in the game.
    void chatWithBraceIsRefused() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(QStringLiteral("Kyle"));
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(activate(form2));
        auto* hatred = control(form2, QStringLiteral("Text4"));
        click(hatred);
        QTest::keyClick(hatred, Qt::Key_A, Qt::ControlModifier);
        type(hatred, QStringLiteral("Ha ha :}"));
        click(&s.window(), QStringLiteral("Command18"));
        QCOMPARE(s.messages.shown.size(), std::size_t(1));
        QCOMPARE(s.messages.shown.back().icon, Icon::Critical);
        QCOMPARE(
            QString::fromStdString(s.messages.shown.back().text),
            QStringLiteral(
                "\"Hatred...\" line 1 holds \"}\"; the game ends the group there and would never say the "
                "lines from here on. Remove it (or pair it with a \"{\" before it) and create the bot "
                "again."));
        QCOMPARE(s.written(), QStringList());
    }

    // 9,000 bytes pasted into one chat box: the game would turn chat off for the bot.
    void chatPasteOverTheChatLimitIsRefused() {
        Session s;
        QVERIFY(s.showActive());
        s.nameBot(QStringLiteral("Kyle"));
        ui::OtherOptionsWindow* form2 = s.openOtherOptions();
        QVERIFY(activate(form2));
        QString paste;
        for (int i = 0; i < 100; ++i)
            paste += QString(88, QLatin1Char('a' + i % 26)) + QStringLiteral("\n");
        QCOMPARE(paste.size(), 8900);
        paste += QString(100, QLatin1Char('z'));
        QApplication::clipboard()->setText(paste);
        auto* died = control(form2, QStringLiteral("Text1"));
        click(died);
        QTest::keyClick(died, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(died, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(control<QPlainTextEdit>(form2, QStringLiteral("Text1"))->toPlainText(), paste);

        click(&s.window(), QStringLiteral("Command18"));
        QCOMPARE(s.messages.shown.size(), std::size_t(1));
        QCOMPARE(s.messages.shown.back().icon, Icon::Critical);
        const std::string& text = s.messages.shown.back().text;
        QVERIFY2(text.starts_with("The chat would take 9641 characters; "), text.c_str());
        QVERIFY2(text.find("Shorten \"Say when you die...\" (9100 characters)") != std::string::npos,
                 text.c_str());
        QCOMPARE(s.written(), QStringList());
    }
};

QTEST_MAIN(LargeValuesTest)
#include "large_values_test.moc"
