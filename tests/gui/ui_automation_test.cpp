// UI Automation on the windows platform (under Wine): the request a screen reader sends a window
// first, WM_GETOBJECT for the UI Automation root, is answered by the static Qt's provider, which
// switches accessibility on; the tree behind it then holds the main window's controls by name.

#include "gui_support.h"

#include <QAccessible>

#include <windows.h>

namespace vantrel::guitest {

// UiaRootObjectId (uiautomationcoreapi.h, which MinGW's C++ cannot include).
constexpr LPARAM kUiaRootObjectId = -25;

class UiAutomationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useProgramLook(); }

    void theRootRequestIsAnswered() {
        QVERIFY(s_.showActive());
        QVERIFY(!QAccessible::isActive());
        const auto hwnd = reinterpret_cast<HWND>(s_.window().winId());
        const LRESULT provider = SendMessageW(hwnd, WM_GETOBJECT, 0, kUiaRootObjectId);
        QVERIFY(QAccessible::isActive());
        QVERIFY2(provider != 0, "no UI Automation provider for the main window");

        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&s_.window());
        QVERIFY(root);
        QStringList buttons;
        for (int i = 0; i < root->childCount(); ++i)
            if (QAccessibleInterface* child = root->child(i);
                child && child->role() == QAccessible::PushButton)
                buttons << child->text(QAccessible::Name);
        QVERIFY2(buttons.contains(QStringLiteral("Create bot!")), qPrintable(buttons.join(u", ")));
    }

private:
    Session s_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::UiAutomationTest)
#include "ui_automation_test.moc"
