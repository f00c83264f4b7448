#include "look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOption>

namespace vantrel::ui {

namespace {
// The level options are 25 px wide: a tight label spacing leaves room for their digit.
class VantrelStyle final : public QProxyStyle {
public:
    VantrelStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_RadioButtonLabelSpacing) return 2;
        return QProxyStyle::pixelMetric(m, o, w);
    }
    // Frames as the layout was drawn: a plain etched rectangle below the caption, not Fusion's
    // rounded picture frame. Placed from the group box itself: the rectangle Fusion hands over starts
    // at the box's top on Qt 6.4 but already below the caption on newer Qt.
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p,
                       const QWidget* w) const override {
        if (e == PE_PanelButtonCommand) return drawClassicButton(o, p, w);
        const auto* box = qobject_cast<const QGroupBox*>(w);
        if (e != PE_FrameGroupBox || !box) return QProxyStyle::drawPrimitive(e, o, p, w);
        constexpr int gap = 4; // between the caption and the line, as Fusion leaves it
        const int top = box->title().isEmpty() ? gap : box->fontMetrics().height() + gap;
        const QRect r = box->rect().adjusted(0, top, -2, -2);
        p->save();
        p->setPen(QColor(128, 128, 128));
        p->drawRect(r);
        p->setPen(QColor(255, 255, 255, 96));
        p->drawRect(r.translated(1, 1));
        p->restore();
    }

private:
    // Command buttons with the classic square bevel of the layout; pressed and chosen ones sunken.
    void drawClassicButton(const QStyleOption* o, QPainter* p, const QWidget* w) const {
        const QRect r = o->rect.adjusted(0, 0, -1, -1);
        const bool sunken = o->state & (State_Sunken | State_On);
        const QPalette& pal = o->palette;
        p->save();
        p->fillRect(o->rect, pal.button());
        const auto bevel = [p, r](const QColor& topLeft, const QColor& bottomRight, int inset) {
            const QRect b = r.adjusted(inset, inset, -inset, -inset);
            p->setPen(topLeft);
            p->drawLine(b.topLeft(), b.topRight());
            p->drawLine(b.topLeft(), b.bottomLeft());
            p->setPen(bottomRight);
            p->drawLine(b.bottomLeft(), b.bottomRight());
            p->drawLine(b.topRight(), b.bottomRight());
        };
        if (sunken) {
            bevel(QColor(64, 64, 64), pal.color(QPalette::Light), 0);
            bevel(QColor(128, 128, 128), pal.button().color(), 1);
        } else {
            bevel(pal.color(QPalette::Light), QColor(64, 64, 64), 0);
            bevel(pal.button().color().lighter(110), QColor(128, 128, 128), 1);
        }
        p->restore();
        if (o->state & State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*o);
            focus.rect = o->rect.adjusted(3, 3, -3, -3);
            QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, p, w);
        }
    }
};

// The faces that come with the program, for systems without the layout's own: Liberation Sans
// (Arial's metrics) for MS Sans Serif, URW Bookman (Bookman's metrics) for Bookman Old Style.
const QString kSans = QStringLiteral("Liberation Sans");
const QString kBookman = QStringLiteral("URW Bookman");

// Registers the program's copy of a face once. Start-up reads only the faces the main window uses;
// a face that fails to load leaves the system's choice.
void loadFace(const char* file) {
    static QSet<QByteArray> loaded;
    if (loaded.contains(file)) return;
    loaded.insert(file);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file));
}

QFont baseFont() {
    loadFace("LiberationSans-Regular.ttf");
    loadFace("LiberationSans-Bold.ttf");
#ifdef Q_OS_WIN
    // The layout's own font, which every Windows has; the TrueType twin where the bitmap face
    // cannot be drawn; the program's own where neither is there (Wine has no usable one).
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), kSans});
    f.setPointSizeF(8.25);
#else
    QFont f(kSans);
    f.setPixelSize(11);
#endif
    f.setStyleHint(QFont::SansSerif);
    return f;
}
} // namespace

QFont creditLineFont(const QFont& base) {
    QFont f = base;
#ifdef Q_OS_WIN
    f.setPointSizeF(9.75);
#else
    f.setPixelSize(13);
#endif
    f.setBold(true);
    return f;
}

QFont aboutTitleFont(const QFont& base) {
    loadFace("URWBookman-Demi.otf");
    QFont f = base;
    f.setFamilies({QStringLiteral("Bookman Old Style"), kBookman});
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

void applyLook(QApplication& app) {
    // The application takes the style and deletes it; the analyser cannot see that.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    app.setStyle(new VantrelStyle);
    app.setFont(baseFont());
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
    // The program draws no icon of a desktop theme, yet every message box looks for its OK button's
    // and its own icon in every folder of one (thousands of file look-ups) before it falls back to
    // the style's own pictures. Searching only the program's resources, which hold no theme, shows
    // the same box at once; an empty list would mean the system's folders again.
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setFallbackSearchPaths({QStringLiteral(":/icons")});
}

} // namespace vantrel::ui
