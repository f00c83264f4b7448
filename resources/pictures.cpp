#include "pictures.h"

namespace vantrel::pictures {

QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap banner(qreal devicePixelRatio) {
    if (devicePixelRatio < 1.5) return QPixmap(QStringLiteral(":/banner.jpg"));
    QPixmap pixmap(QStringLiteral(":/banner@2x.jpg"));
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

} // namespace vantrel::pictures
