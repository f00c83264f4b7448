// The fonts the windows use and whether every caption fits its control. On Windows the windows ask
// for the original program's fonts (MS Sans Serif 8.25 pt, Microsoft Sans Serif where the bitmap face
// cannot be drawn, 9.75 pt bold for the credit line), then the program's own Liberation Sans where
// neither is there (Wine); on Linux always the program's own Liberation Sans at the pixel sizes the
// layout was drawn for. The About title is Bookman Old Style or the program's URW Bookman. Run
// offscreen at 100 % and, as gui_fonts_200, at 200 % scaling; on the real platform (xcb in a
// virtual X server; the windows platform under Wine) as gui_fonts_native; and as gui_fonts_bare on
// xcb with no font of the system at all, so only the program's own faces.

#include "gui_support.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vantrel::guitest {

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        useProgramLook();
        windows_ = s_.showAllWindows();
        QCOMPARE(windows_.size(), 3);
        qInfo("platform %s, face %s, %d families", qPrintable(QGuiApplication::platformName()),
              qPrintable(QFontInfo(s_.window().font()).family()), int(QFontDatabase::families().size()));
    }

    void designFonts() {
        const QFont base = s_.window().font();
        const QFont credit = control<QLabel>(&s_.window(), "Label43")->font();
        const QFont title = control<QLabel>(s_.form3(), "Label2")->font();
        QVERIFY(credit.bold());
        QCOMPARE(title.weight(), QFont::DemiBold);
        QCOMPARE(title.pixelSize(), 13);
        QCOMPARE(title.families(), QStringList({"Bookman Old Style", "URW Bookman"}));
        if (test::kOnWindows) {
            QCOMPARE(base.families(),
                     QStringList({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"}));
            QCOMPARE(base.pointSizeF(), 8.25);
            QCOMPARE(credit.pointSizeF(), 9.75);
        } else {
            QCOMPARE(base.family(), QString("Liberation Sans"));
            QCOMPARE(base.pixelSize(), 11);
            QCOMPARE(credit.pixelSize(), 13);
        }
        // The face drawn is one asked for, never the system's fallback (a serif under Wine).
        for (const QFont& f : {base, credit, title})
            QVERIFY2(f.families().contains(face(f)), qPrintable(face(f) + " for " + f.families().join(", ")));
        if (!test::kOnWindows) QCOMPARE(face(title), QString("URW Bookman"));
    }

    // One-line captions of labels, buttons and frames are not cut: the text's ink and line height fit
    // inside the control, beside the indicator of an option.
    void captionsFit() {
        QStringList cut = cutCaptions(windows_);
        if (face(s_.window().font()) == "Liberation Sans") {
            // Known with the program's own face only: Liberation Sans at 11 px inks "Thermal Gr." one
            // pixel past its 57-pixel label (the dot's last column); MS Sans Serif fits.
            const bool known = cut.removeIf([](const QString& c) { return c.startsWith("Label40 "); }) == 1;
            QEXPECT_FAIL("", "\"Thermal Gr.\" one pixel wider than Label40 in Liberation Sans", Continue);
            QVERIFY(!known);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // The longest contact address CMake accepts, of the widest letters, shows whole in the credit
    // line and in About's "Mail:" line.
    void longestContactAddressFits() {
        const std::string address = std::string(settings::kContactAddressLimit - 1, 'W') + "@";
        Session s(nullptr, std::make_unique<RealFileSystem>(), address);
        const QList<QWidget*> windows = s.showAllWindows();
        QCOMPARE(windows.size(), 3);
        QCOMPARE(control<QLabel>(&s.window(), "Label43")->text(),
                 "By Norvik [" + QString::fromStdString(address) + "]");
        QCOMPARE(control<QLabel>(s.form3(), "Label5")->text(), "Mail: " + QString::fromStdString(address));
        QStringList cut = cutCaptions(windows);
        cut.removeIf(
            [](const QString& c) { return !c.startsWith("Label43 ") && !c.startsWith("Label5 \"Mail"); });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

private:
    // The one-line captions in the windows whose ink or line height does not fit their control.
    static QStringList cutCaptions(const QList<QWidget*>& windows) {
        QStringList cut;
        for (QWidget* window : windows)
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
        return cut;
    }

    // The family drawn, without the foundry Qt adds when two foundries have it ("URW Bookman [urw]").
    static QString face(const QFont& f) { return QFontInfo(f).family().section(QStringLiteral(" ["), 0, 0); }

    Session s_;
    QList<QWidget*> windows_;
};

} // namespace vantrel::guitest

QTEST_MAIN(vantrel::guitest::FontsTest)
#include "fonts_test.moc"
