#include "look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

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
