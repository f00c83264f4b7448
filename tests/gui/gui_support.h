#pragma once
// Shared by the window tests: a main window over a temporary output root with a recording message
// sink, and clicks and typing on controls found by their designer names, the way a user does them.

#include "about_window.h"
#include "create_command.h"
#include "file_names.h"
#include "file_system.h"
#include "look.h"
#include "main_window.h"
#include "other_options_window.h"
#include "recording_messages.h"
#include "test_files.h"
#include "vantrel_settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace vantrel::guitest {

inline void useProgramLook() {
    ui::applyLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

// The controls of that designer name in the window itself, not in the windows it owns.
template <class T = QWidget> QList<T*> controls(const QWidget* window, const QString& name) {
    QList<T*> out;
    for (T* w : window->findChildren<T*>(name))
        if (w->window() == window) out << w;
    return out;
}

// The one control of that designer name; the test cannot go on without it.
template <class T = QWidget> T* control(const QWidget* window, const QString& name) {
    const QList<T*> found = controls<T>(window, name);
    if (found.size() != 1)
        qFatal("%s holds %d controls named %s", qPrintable(window->objectName()), int(found.size()),
               qPrintable(name));
    return found.front();
}

// Designer names: Text13, Option27, Command18, Frame5, Label29, Combo1, Image1, side2.
inline bool isDesignerName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^(Text|Label|Option|Command|Frame|Combo|Image|side)\\d+$"));
    return pattern.match(name).hasMatch();
}

// The control a focused widget belongs to (an editable list's line edit stands for the list).
inline QString designerNameOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (isDesignerName(w->objectName())) return w->objectName();
    return QStringLiteral("(none)");
}

// The controls the keyboard focus visits: `first`, then one for each of `tabs` presses of Tab.
inline QStringList tabWalk(const QWidget* window, const QString& first, qsizetype tabs) {
    control(window, first)->setFocus(Qt::TabFocusReason);
    QStringList visited{designerNameOf(QApplication::focusWidget())};
    for (qsizetype i = 1; i <= tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << designerNameOf(QApplication::focusWidget());
    }
    return visited;
}

inline void click(QWidget* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
inline void click(const QWidget* window, const QString& name) {
    click(control(window, name));
}

// Types the text key by key; a character beyond ASCII comes as the text of a key the layout lacks.
inline void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the whole text from the keyboard: select all, then type (or delete).
inline void retype(QWidget* w, const QString& text) {
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        type(w, text);
}

// Makes the window the active one, as a click on its title bar does. Waits for the window itself:
// a child window counts as active while its owner still is.
inline bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

inline QString textOf(const QWidget* window, const QString& name) {
    return control<QLineEdit>(window, name)->text();
}

// A user's pick: open the list, point at the entry and click it.
inline void pickWithMouse(QComboBox* list, const QString& entry) {
    const int row = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(entry));
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 5, list->height() / 2));
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index); // the list shows ten entries at a time, as the wheel would scroll it
    const QRect r = view->visualRect(index);
    // Two moves, so the pointer moves even if it rests on that place from an earlier pick.
    QTest::mouseMove(view->viewport(), r.topLeft() + QPoint(1, 1));
    QTest::mouseMove(view->viewport(), r.center());
    QCOMPARE(view->currentIndex(), index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->isVisible());
}

// A user's pick from the keyboard: Up or Down in the closed list, one entry per key.
inline void pickWithKeys(QComboBox* list, const QString& entry) {
    const int row = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(entry));
    while (list->currentIndex() != row) {
        const int before = list->currentIndex();
        QTest::keyClick(list, row > before ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(list->currentIndex() != before);
    }
}

inline QString iconName(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QStringLiteral("no icon");
    case Icon::Information:
        return QStringLiteral("information");
    case Icon::Critical:
        return QStringLiteral("critical");
    }
    return {};
}

// One message as "[icon] title: text", so a list of them compares with a readable difference.
inline QString describe(const Message& m) {
    return QStringLiteral("[%1] %2: %3")
        .arg(iconName(m.icon), QString::fromStdString(m.title), QString::fromStdString(m.text));
}
inline QString describe(Icon icon, const QString& title, const QString& text) {
    return describe(Message{text.toStdString(), icon, title.toStdString()});
}

// What Create shows last for the bot name " ": the players would see it as "Padawan"; on Windows,
// whose file names cannot end in a space, the refusal of the name comes first.
inline QString oneBlankNameOutcome() {
    if (test::kOnWindows)
        return describe(Icon::Critical, "Vantrel", QString::fromStdString(*windowsNameProblem(" ")));
    return describe(
        Icon::Critical, "Vantrel",
        "\"Bot name\" would be seen by the players as \"Padawan\": it holds no character but colour "
        "codes and blanks. Change the name and create the bot again.");
}

// The messages shown since the last call.
inline QStringList takeMessages(test::RecordingMessages& sink) {
    QStringList out;
    for (const Message& m : sink.shown)
        out << describe(m);
    sink.shown.clear();
    return out;
}

// A main window as the program opens it, writing below a temporary folder. Its messages go to
// `messages` unless another sink (the real message boxes) is given.
class Session {
public:
    explicit Session(MessageSink* sink = nullptr,
                     std::unique_ptr<FileSystem> files = std::make_unique<RealFileSystem>(),
                     std::string contactAddress = std::string(settings::kContactAddress))
        : files_(std::move(files))
        , window_(ui::Services{sink ? *sink : messages, *files_, root_.path(), std::move(contactAddress)}) {}

    ui::MainWindow& window() { return window_; }
    const std::filesystem::path& root() const { return root_.path(); }
    ui::OtherOptionsWindow* form2() const { return window_.otherOptions(); }
    ui::AboutWindow* form3() const { return window_.about(); }

    // Everything written below the output root ("Kyle/botfiles/Kyle.jkb", folders included).
    QStringList written() const {
        QStringList out;
        for (const std::string& p : test::listTree(root_.path()))
            out << QString::fromStdString(p);
        return out;
    }
    std::string bytes(const char* relative) const { return test::readBytes(root_.path() / relative); }

    // Shows the main window and gives it the keyboard.
    bool showActive() {
        window_.show();
        return activate(&window_);
    }

    // The bot name box clicked (so emptied) and the name typed.
    void nameBot(const QString& name) {
        click(&window_, QStringLiteral("Text1"));
        type(control(&window_, QStringLiteral("Text1")), name);
    }

    // The three windows shown as a user opens them (the bot named Kyle, "Other options", "About"),
    // each exposed; empty when one did not appear.
    QList<QWidget*> showAllWindows() {
        if (!showActive()) return {};
        nameBot(QStringLiteral("Kyle"));
        QList<QWidget*> windows = {&window_, openOtherOptions()};
        click(&window_, QStringLiteral("Command19"));
        windows << form3();
        for (QWidget* w : windows)
            if (!w || !QTest::qWaitForWindowExposed(w)) return {};
        return windows;
    }

    // "Other options" clicked; the window it shows, loaded if need be.
    ui::OtherOptionsWindow* openOtherOptions() {
        click(&window_, QStringLiteral("Command17"));
        return form2();
    }

    test::RecordingMessages messages;

private:
    test::TempFolder root_;
    std::unique_ptr<FileSystem> files_;
    ui::MainWindow window_;
};

// The expected bytes of a file the windows wrote: the fixture under tests/data, carrying the
// contact address this build was configured with.
inline std::string expectedFile(const std::string& name) {
    return test::fixture(name, settings::kContactAddress);
}

// Empty when the bytes are equal; otherwise the first line where they differ, both versions.
inline QString firstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) return {};
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t line = actual.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    const auto piece = [from](const std::string& s) {
        return QString::fromLatin1(s.substr(from, 60))
            .replace('\r', "\\r")
            .replace('\n', "\\n")
            .replace('\t', "\\t");
    };
    return QStringLiteral("differ at byte %1: actual \"%2\", expected \"%3\"")
        .arg(at)
        .arg(piece(actual), piece(expected));
}

// Runs the windows' deferred deletions, as the event loop does after a close.
inline void processDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vantrel::guitest
