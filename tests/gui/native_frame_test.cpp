// The frames Windows itself draws around the three windows, read from the windows' own styles on the
// windows platform (under Wine): a caption with the system menu and the close box, no minimise or
// maximise box, and the thin frame of a fixed-size dialog, never the sizing frame, around a client
// area of the window's fixed size.

#include "gui_support.h"

#include <windows.h>

namespace vantrel::guitest {

class NativeFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramLook();
        windows_ = s_.showAllWindows();
        QCOMPARE(windows_.size(), 3);
    }

    void frames_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QSize>("client");
        QTest::newRow("main window") << 0 << QSize(489, 584);
        QTest::newRow("Other options") << 1 << QSize(711, 532);
        QTest::newRow("About") << 2 << QSize(312, 310);
    }
    void frames() {
        QFETCH(int, window);
        QFETCH(QSize, client);
        const auto hwnd = reinterpret_cast<HWND>(windows_[window]->winId());
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        QVERIFY((style & WS_CAPTION) == WS_CAPTION);
        QVERIFY(style & WS_SYSMENU);
        QVERIFY2(!(style & WS_THICKFRAME), "a sizing frame");
        QVERIFY(!(style & WS_MINIMIZEBOX));
        QVERIFY(!(style & WS_MAXIMIZEBOX));
        RECT r{};
        QVERIFY(GetClientRect(hwnd, &r));
        const qreal ratio = windows_[window]->devicePixelRatioF();
        QCOMPARE(QSize(r.right - r.left, r.bottom - r.top), (QSizeF(client) * ratio).toSize());
    }

private:
    Session s_;
    QList<QWidget*> windows_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::NativeFrameTest)
#include "native_frame_test.moc"
