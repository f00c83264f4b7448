#include "pictures.h"

#include <QIconEngine>
#include <QPainter>

#include <array>

namespace vantrel::pictures {

namespace {
constexpr std::array<int, 5> kIconSizes = {16, 32, 48, 64, 128};

// Decodes a size only when a window manager or a painter asks for it: QIcon::addFile decodes
// every file at once, which costs more at start-up than the whole banner.
class DrawnSizesEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int wanted = std::max(size.width(), size.height());
        std::size_t i = 0;
        while (i + 1 < kIconSizes.size() && kIconSizes[i] < wanted)
            ++i;
        if (loaded_[i].isNull()) loaded_[i] = QPixmap(QStringLiteral(":/icon-%1.png").arg(kIconSizes[i]));
        return loaded_[i].width() == wanted
                   ? loaded_[i]
                   : loaded_[i].scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int s : kIconSizes)
            sizes.append(QSize(s, s));
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), kIconSizes.back()});
        return {side, side};
    }
    QIconEngine* clone() const override { return new DrawnSizesEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnSizesEngine"); }

private:
    std::array<QPixmap, kIconSizes.size()> loaded_;
};
} // namespace

QIcon windowIcon() {
    return QIcon(new DrawnSizesEngine);
}

QPixmap banner(qreal devicePixelRatio) {
    if (devicePixelRatio < 1.5) return QPixmap(QStringLiteral(":/banner.jpg"));
    QPixmap pixmap(QStringLiteral(":/banner@2x.jpg"));
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

} // namespace vantrel::pictures
