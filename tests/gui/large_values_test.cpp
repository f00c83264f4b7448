// Very large values go through the windows and the writer without a hang: an 8 MiB chat text and
// a 1 MiB general parameter end up in the personality file unchanged.

#include "gui_support.h"

#include <QPlainTextEdit>

using namespace vantrel;
using namespace vantrel::guitest;

class LargeValuesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useProgramLook(); }

    void hugeChatAndParameterAreWrittenWhole() {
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
        QCOMPARE(s.messages.shown.back().icon, Icon::Information);

        const std::string file = s.bytes("Kyle/botfiles/Kyle.jkb");
        std::string expectedChat;
        for (const char c : chat.toStdString())
            c == '\n' ? expectedChat += "\r\n" : expectedChat += c;
        QVERIFY(file.find("Died\r\n{\r\n" + expectedChat + "\r\n}\r\n") != std::string::npos);
        QVERIFY(file.find("\treflex\t" + reflex.toStdString() + "\r\n") != std::string::npos);
    }
};

QTEST_MAIN(LargeValuesTest)
#include "large_values_test.moc"
