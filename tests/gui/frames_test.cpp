// The group frames of the main window as they are painted: each frame's top line, read from the
// pixels of a grab of the window, runs 4 px below the caption's line (4 px below the frame's top when
// it has no caption), clear of the caption and above the text of the first row inside. Styles of
// different Qt versions hand the frame over in different rectangles; the painted line must not move.

#include "gui_support.h"

#include <QGroupBox>

namespace vantrel::guitest {

namespace {

// The pen of the frame's line; its lighter twin below and right of it is the etching.
constexpr QRgb kLineGrey = qRgb(128, 128, 128);

// The first row, from the frame's top, in which at least half of the frame's width is the line's
// grey (controls inside may cover the rest), in the frame's own pixels; -1 when there is none.
int topLine(const QImage& image, const QRect& frame) {
    const qreal ratio = image.devicePixelRatio();
    const int left = qRound(frame.left() * ratio);
    const int right = qRound((frame.right() + 1) * ratio);
    const int top = qRound(frame.top() * ratio);
    const int bottom = qRound((frame.bottom() + 1) * ratio);
    for (int y = top; y < bottom; ++y) {
        int grey = 0;
        for (int x = left; x < right; ++x)
            grey += image.pixel(x, y) == kLineGrey;
        if (2 * grey >= right - left) return qRound((y - top) / ratio);
    }
    return -1;
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramLook();
        QVERIFY(s_.showActive());
        QVERIFY(QTest::qWaitForWindowExposed(&s_.window()));
    }

    void topLineBelowCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("Frame1") << "Bot side";
        QTest::newRow("Frame2") << "General Bot Info";
        QTest::newRow("Frame3") << "Force info";
        QTest::newRow("Frame4") << "";
        QTest::newRow("Frame5") << "Light side";
        QTest::newRow("Frame6") << "Dark side"; // disabled at start: drawn the same
        QTest::newRow("Frame7") << "Light Sabre";
        QTest::newRow("Frame24") << "Weapons  weights";
    }
    void topLineBelowCaption() {
        QFETCH(QString, caption);
        const auto* frame = control<QGroupBox>(&s_.window(), QTest::currentDataTag());
        QCOMPARE(frame->title(), caption);
        const QImage image = s_.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inWindow(frame->mapTo(&s_.window(), QPoint(0, 0)), frame->size());

        const int line = topLine(image, inWindow);
        const int captionHeight = caption.isEmpty() ? 0 : frame->fontMetrics().height();
        QCOMPARE(line, captionHeight + 4);
        // Controls centre their text: the first row's text starts that far below the row's top. The
        // line may touch a row's edge (by a pixel where the caption's font is taller), not its text.
        for (const QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int textTop = inside->y() + (inside->height() - inside->fontMetrics().height()) / 2;
            QVERIFY2(line < textTop,
                     qPrintable(QStringLiteral("the line at %1 runs through the text of %2 at %3")
                                    .arg(line)
                                    .arg(inside->objectName())
                                    .arg(textTop)));
        }
    }

private:
    Session s_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::FramesTest)
#include "frames_test.moc"
