#include "pictures.h"

#include "raw_pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>

#include <array>

namespace vantrel::pictures {

namespace {
const std::array<const raw::Picture*, 5> kIcons = {&raw::icon16, &raw::icon32, &raw::icon48, &raw::icon64,
                                                   &raw::icon128};

// The pixels are already in the format a raster pixmap holds, so the pixmap shares them with the
// program's image: no decoding, no copy.
QPixmap pixmapOf(const raw::Picture& p) {
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height,
                                     qsizetype{p.width} * 4,
                                     p.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
}

// Makes a size's pixmap only when a window manager or a painter asks for it.
class DrawnSizesEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int wanted = std::max(size.width(), size.height());
        std::size_t i = 0;
        while (i + 1 < kIcons.size() && kIcons[i]->width < wanted)
            ++i;
        if (loaded_[i].isNull()) loaded_[i] = pixmapOf(*kIcons[i]);
        return loaded_[i].width() == wanted
                   ? loaded_[i]
                   : loaded_[i].scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const raw::Picture* icon : kIcons)
            sizes.append(QSize(icon->width, icon->height));
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), kIcons.back()->width});
        return {side, side};
    }
    QIconEngine* clone() const override { return new DrawnSizesEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnSizesEngine"); }

private:
    std::array<QPixmap, kIcons.size()> loaded_;
};
} // namespace

QIcon windowIcon() {
    return QIcon(new DrawnSizesEngine);
}

QPixmap banner(qreal devicePixelRatio) {
    if (devicePixelRatio < 1.5) return pixmapOf(raw::banner);
    QPixmap pixmap = pixmapOf(raw::banner2x);
    pixmap.setDevicePixelRatio(2); // Qt copies pixels it does not own before it changes their ratio
    return pixmap;
}

} // namespace vantrel::pictures
