#include "look.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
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
    // rounded picture frame.
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p,
                       const QWidget* w) const override {
        const auto* box = qobject_cast<const QGroupBox*>(w);
        if (e != PE_FrameGroupBox || !box) return QProxyStyle::drawPrimitive(e, o, p, w);
        constexpr int gap = 4; // between the caption and the line, as Fusion leaves it
        const int top = box->title().isEmpty() ? gap : o->fontMetrics.height() + gap;
        const QRect r = o->rect.adjusted(0, top, -2, -2);
        p->save();
        p->setPen(QColor(128, 128, 128));
        p->drawRect(r);
        p->setPen(QColor(255, 255, 255, 96));
        p->drawRect(r.translated(1, 1));
        p->restore();
    }
};

QFont baseFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}
} // namespace

void applyLook(QApplication& app) {
    app.setStyle(new VantrelStyle);
    app.setFont(baseFont());
}

} // namespace vantrel::ui
