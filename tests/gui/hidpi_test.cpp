// On a HiDPI screen the layout keeps its logical geometry and the pictures are the ones drawn for
// that pixel ratio, also after the window moves from an ordinary screen to a HiDPI one. Runs on two
// offscreen screens, of pixel ratio 1 and 2 (two_screens.json). The second one is HiDPI as X11 and
// Windows make a screen HiDPI, by its logical DPI (192): on Qt 6.8 the offscreen platform gives
// its windows ratio 1 on a screen whose own "dpr" is 2.

#include "gui_support.h"
#include "pictures.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>

using namespace vantrel;
using namespace vantrel::guitest;

class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        useProgramLook();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens()[1]->devicePixelRatio(), 2.0);
    }

    void bannerFollowsTheScreen() {
        Session s;
        QVERIFY(s.showActive());
        auto* banner = control<QLabel>(&s.window(), "Image1");
        QCOMPARE(banner->pixmap().devicePixelRatio(), 1.0);
        QCOMPARE(banner->pixmap().size(), QSize(478, 154));

        // Moved onto the HiDPI screen, as a user drags it there.
        QScreen* hiDpi = QGuiApplication::screens()[1];
        s.window().move(hiDpi->geometry().topLeft() + QPoint(100, 100));
        QTRY_COMPARE(s.window().screen(), hiDpi);
        // The layout is logical pixels: the same at either ratio (Qt 6.8 passes through the window's
        // device size on the way there).
        QTRY_COMPARE(s.window().size(), QSize(489, 584));
        QTRY_COMPARE(banner->pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(banner->pixmap().size(), QSize(956, 308));
        QCOMPARE(banner->pixmap().deviceIndependentSize(), QSizeF(478, 154));
        QCOMPARE(banner->geometry(), QRect(0, 0, 478, 154));
        QCOMPARE(control(&s.window(), "Command17")->geometry(), QRect(352, 498, 129, 17));
    }

    // The program paints pixels made from the committed pictures during the build: they are those
    // pictures as this Qt decodes them, pixel for pixel.
    void bannerIsTheCommittedPicture_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("file");
        QTest::newRow("1") << 1.0 << QStringLiteral(":/committed/banner.jpg");
        QTest::newRow("2") << 2.0 << QStringLiteral(":/committed/banner@2x.jpg");
    }
    void bannerIsTheCommittedPicture() {
        QFETCH(qreal, ratio);
        QFETCH(QString, file);
        QImage expected(file);
        QVERIFY(!expected.isNull());
        expected.setDevicePixelRatio(1); // Qt reads "@2x" in the name as ratio 2
        QImage shown = pictures::banner(ratio).toImage();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown.format(), expected.format());
        QCOMPARE(shown, expected);
    }

    // Each icon size is drawn for itself, not scaled from another: on a HiDPI screen the 32-pixel
    // icon is the 64-pixel drawing.
    void iconSizesAreDrawnNatively_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("drawn");
        for (int side : {16, 32, 48, 64, 128})
            QTest::addRow("%d", side) << side << 1.0 << side;
        QTest::newRow("16 at ratio 2") << 16 << 2.0 << 32;
        QTest::newRow("32 at ratio 2") << 32 << 2.0 << 64;
    }
    void iconSizesAreDrawnNatively() {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(int, drawn);
        const QImage expected = QImage(QStringLiteral(":/committed/icon-%1.png").arg(drawn))
                                    .convertToFormat(QImage::Format_ARGB32);
        QImage shown = pictures::windowIcon()
                           .pixmap(QSize(side, side), ratio)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
        shown.setDevicePixelRatio(1);
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
