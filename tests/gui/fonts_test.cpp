// The fonts the windows use and whether every caption fits its control. On Windows the windows ask
// for the design's own fonts, which every Windows has (MS Sans Serif 8.25 pt, Microsoft Sans Serif
// where the bitmap face cannot be drawn, 9.75 pt bold for the credit line); on Linux their free
// substitutes at the pixel sizes the layout was drawn for. Run at 100 % and, as gui_fonts_200, at
// 200 % scaling.

#include "gui_support.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vantrel::guitest {

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramLook();
        QVERIFY(s_.showActive());
        s_.nameBot("Kyle");
        windows_ = {&s_.window(), s_.openOtherOptions()};
        click(&s_.window(), "Command19");
        windows_ << s_.form3();
        for (QWidget* w : windows_)
            QVERIFY(w && QTest::qWaitForWindowExposed(w));
    }

    void designFonts() {
        const QFont base = s_.window().font();
        const QFont credit = control<QLabel>(&s_.window(), "Label43")->font();
        QVERIFY(credit.bold());
        if (test::kOnWindows) {
            QCOMPARE(base.families(), QStringList({"MS Sans Serif", "Microsoft Sans Serif"}));
            QCOMPARE(base.pointSizeF(), 8.25);
            QCOMPARE(credit.pointSizeF(), 9.75);
            QVERIFY2(base.families().contains(QFontInfo(base).family()),
                     qPrintable(QFontInfo(base).family()));
        } else {
            QCOMPARE(base.family(), QString("Liberation Sans"));
            QCOMPARE(base.pixelSize(), 11);
            QCOMPARE(credit.pixelSize(), 13);
        }
    }

    // One-line captions of labels, buttons and frames are not cut: the text's ink and line height fit
    // inside the control, beside the indicator of an option.
    void captionsFit() {
        QStringList cut;
        for (QWidget* window : windows_)
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (w->window() != window || !w->isVisible()) continue;
                QString text;
                int room = w->width();
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    if (l->wordWrap() || l->text().contains('\n')) continue;
                    text = l->text();
                    room = l->contentsRect().width();
                } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    text = b->text();
                    if (!qobject_cast<QPushButton*>(b))
                        room -= b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                                b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
                } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                    text = g->title();
                    room = g->width() - 16;
                }
                text.remove('&');
                if (text.isEmpty()) continue;
                // What is drawn: the glyphs' ink, not the pen's advance past the last one.
                const QFontMetrics m = w->fontMetrics();
                if (m.tightBoundingRect(text).right() >= room || m.height() > w->height() + 2)
                    cut << QStringLiteral("%1 \"%2\": %3x%4 in %5x%6")
                               .arg(w->objectName(), text)
                               .arg(m.tightBoundingRect(text).right() + 1)
                               .arg(m.height())
                               .arg(room)
                               .arg(w->height());
            }
        if (!test::kOnWindows) {
            // Known on Linux only: Liberation Sans at 11 px inks "Thermal Gr." one pixel past its
            // 57-pixel label (the dot's last column); MS Sans Serif fits.
            const bool known = cut.removeIf([](const QString& c) { return c.startsWith("Label40 "); }) == 1;
            QEXPECT_FAIL("", "\"Thermal Gr.\" one pixel wider than Label40 in Liberation Sans", Continue);
            QVERIFY(!known);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

private:
    Session s_;
    QList<QWidget*> windows_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::FontsTest)
#include "fonts_test.moc"
