// Values the game would not read as typed, through the windows: very large pastes go through without
// a hang and, like a chat line the game misreads, end in the critical message with no file written.

#include "gui_support.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

using namespace vantrel;
using namespace vantrel::guitest;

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
