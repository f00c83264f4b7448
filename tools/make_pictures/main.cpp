// Draws Vantrel's pictures into a folder: the banner (478 x 154 and twice that for HiDPI screens)
// and the window icon at 16, 32, 48, 64 and 128 pixels, and the Windows program icon (vantrel.ico,
// 16 to 256 pixels). Each picture is drawn from vectors at its own resolution, never scaled from
// another bitmap, and the same seed gives the same bytes.
// Usage: QT_QPA_PLATFORM=offscreen make_pictures OUTPUT_FOLDER

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kBannerWidth = 478;
constexpr int kBannerHeight = 154;
constexpr const char* kTitleFont = "Liberation Sans";

// A fixed-seed xorshift of our own: the std distributions differ between standard libraries.
class Random {
public:
    explicit Random(quint32 seed)
        : state_(seed) {}
    double next() // [0, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ >> 8) / double(1 << 24);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    quint32 state_;
};

// Three box blurs in each direction come close to a Gaussian. Pixels outside count as transparent.
void blur(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    std::vector<std::array<int, 4>> sums(std::max(w, h) + 1);
    std::vector<QRgb> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 1; horizontal >= 0; --horizontal) {
            const int lines = horizontal ? h : w;
            const int length = horizontal ? w : h;
            for (int l = 0; l < lines; ++l) {
                auto pixel = [&](int i) -> QRgb& {
                    return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                      : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
                };
                sums[0] = {0, 0, 0, 0};
                for (int i = 0; i < length; ++i) {
                    const QRgb c = pixel(i);
                    sums[i + 1] = {sums[i][0] + qAlpha(c), sums[i][1] + qRed(c), sums[i][2] + qGreen(c),
                                   sums[i][3] + qBlue(c)};
                }
                const int count = 2 * radius + 1;
                for (int i = 0; i < length; ++i) {
                    const auto& hi = sums[std::min(length, i + radius + 1)];
                    const auto& lo = sums[std::max(0, i - radius)];
                    line[i] = qRgba((hi[1] - lo[1]) / count, (hi[2] - lo[2]) / count, (hi[3] - lo[3]) / count,
                                    (hi[0] - lo[0]) / count);
                }
                for (int i = 0; i < length; ++i)
                    pixel(i) = line[i];
            }
        }
    }
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QPainterPath titlePath(QPointF centre) {
    QFont font(kTitleFont);
    font.setBold(true);
    font.setPixelSize(92);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    font.setKerning(true);
    QPainterPath path;
    path.addText(0, 0, font, "Vantrel");
    // A little wider and flatter than the face itself: reads as a film title.
    const QRectF box = path.boundingRect();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(1.06, 0.9);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(path);
}

// Renders a path, filled with one colour and blurred, into an image the size of the banner.
QImage blurredLayer(const QPainterPath& path, int scale, QColor colour, double blurRadius) {
    QImage layer(kBannerWidth * scale, kBannerHeight * scale, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.fillPath(path, colour);
    p.end();
    blur(layer, std::max(1, int(std::lround(blurRadius * scale))));
    return layer;
}

QImage drawBanner(int scale) {
    QImage image(kBannerWidth * scale, kBannerHeight * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    const QPointF burst(239, 62);
    Random random(20020326);

    // Deep blue haze, an ellipse flattened to the banner's shape.
    {
        p.save();
        p.translate(burst);
        p.scale(1.0, 0.42);
        QRadialGradient haze(QPointF(0, 0), 300);
        haze.setColorAt(0.0, QColor(40, 70, 150));
        haze.setColorAt(0.35, QColor(12, 22, 60));
        haze.setColorAt(1.0, Qt::black);
        p.fillRect(QRectF(-400, -400, 800, 800), haze);
        p.restore();
    }

    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);

    // Stars first, so the rays wash over them.
    for (int i = 0; i < 110; ++i) {
        const QPointF at(random.range(0, kBannerWidth), random.range(0, kBannerHeight));
        const double r = random.range(0.3, 0.9);
        p.setBrush(withAlpha(QColor(210, 225, 255), random.range(0.25, 0.85)));
        p.drawEllipse(at, r, r);
    }

    // Light streaks: thin wedges from the centre that fade with distance; a few broad faint
    // ones underneath give the burst some body.
    auto ray = [&](double angle, double halfWidth, double length, QColor colour, double intensity) {
        const QPointF a = burst + length * QPointF(std::cos(angle - halfWidth), std::sin(angle - halfWidth));
        const QPointF b = burst + length * QPointF(std::cos(angle + halfWidth), std::sin(angle + halfWidth));
        QRadialGradient fade(burst, length);
        fade.setColorAt(0.0, withAlpha(colour, intensity));
        fade.setColorAt(0.12, withAlpha(colour, intensity * 0.8));
        fade.setColorAt(0.5, withAlpha(colour, intensity * 0.3));
        fade.setColorAt(1.0, withAlpha(colour, 0));
        p.setBrush(fade);
        p.drawPolygon(QPolygonF({burst, a, b}));
    };
    constexpr double kTurn = 2 * std::numbers::pi;
    for (int i = 0; i < 16; ++i)
        ray(random.range(0, kTurn), random.range(0.03, 0.07), random.range(180, 300), QColor(70, 110, 220),
            random.range(0.08, 0.16));
    const std::array<QColor, 4> tints = {QColor(200, 220, 255), QColor(130, 175, 255), QColor(255, 255, 255),
                                         QColor(255, 215, 175)};
    for (int i = 0; i < 190; ++i) {
        const double pick = random.next();
        const QColor tint = tints[pick < 0.4 ? 0 : pick < 0.7 ? 1 : pick < 0.92 ? 2 : 3];
        const double strength = random.next();
        ray(random.range(0, kTurn), random.range(0.0012, 0.006), random.range(90, 340), tint,
            0.05 + 0.6 * strength * strength);
    }

    // Bloom at the heart of the burst, flattened like the haze.
    {
        p.save();
        p.translate(burst);
        p.scale(1.0, 0.38);
        QRadialGradient bloom(QPointF(0, 0), 110);
        bloom.setColorAt(0.0, withAlpha(QColor(190, 215, 255), 0.75));
        bloom.setColorAt(0.3, withAlpha(QColor(90, 140, 255), 0.3));
        bloom.setColorAt(1.0, withAlpha(QColor(40, 70, 200), 0));
        p.fillRect(QRectF(-120, -120, 240, 240), bloom);
        p.restore();
    }

    // Anamorphic flare: a thin horizontal line through the centre, brightest in the middle.
    {
        QLinearGradient line(0, 0, kBannerWidth, 0);
        line.setColorAt(0.0, withAlpha(QColor(90, 140, 255), 0));
        line.setColorAt(0.5, withAlpha(QColor(170, 205, 255), 0.9));
        line.setColorAt(1.0, withAlpha(QColor(90, 140, 255), 0));
        p.fillRect(QRectF(0, burst.y() - 0.6, kBannerWidth, 1.2), line);
        QLinearGradient wide(0, 0, kBannerWidth, 0);
        wide.setColorAt(0.0, withAlpha(QColor(60, 100, 230), 0));
        wide.setColorAt(0.5, withAlpha(QColor(60, 100, 230), 0.35));
        wide.setColorAt(1.0, withAlpha(QColor(60, 100, 230), 0));
        p.setBrush(wide);
        p.drawEllipse(QRectF(0, burst.y() - 3, kBannerWidth, 6));
    }

    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The credit line is laid over the lower right: keep the bottom darker so it reads.
    {
        QLinearGradient fall(0, 112, 0, kBannerHeight);
        fall.setColorAt(0.0, withAlpha(Qt::black, 0));
        fall.setColorAt(1.0, withAlpha(Qt::black, 0.6));
        p.fillRect(QRectF(0, 112, kBannerWidth, kBannerHeight - 112), fall);
    }

    // Title: a dark halo to lift it off the burst, a blue glow, then the white letters.
    const QPainterPath title = titlePath(burst + QPointF(0, 2));
    p.resetTransform();
    p.drawImage(0, 0, blurredLayer(title, scale, withAlpha(Qt::black, 0.95), 4));
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.drawImage(0, 0, blurredLayer(title, scale, withAlpha(QColor(50, 110, 255), 0.55), 9));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.scale(scale, scale);
    const QRectF box = title.boundingRect();
    QLinearGradient face(0, box.top(), 0, box.bottom());
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(0.55, QColor(244, 247, 255));
    face.setColorAt(1.0, QColor(212, 222, 242));
    p.setPen(QPen(QColor(20, 30, 60), 0.8));
    p.setBrush(face);
    p.drawPath(title);
    p.end();
    return image;
}

// Line widths per icon size, picked by eye so that each size stays sharp on its own pixels.
struct IconStyle {
    int size;
    double hiltWidth;
    double core;    // near-white middle of the blade
    double blade;   // saturated colour around the core
    double glow;    // faint halo
    double outline; // dark edge of the hilt; 0: none
    int rings;      // black grip rings
    bool crisp;     // core and hilt without antialiasing: clean staircases at 45 degrees
    bool window;    // also a window icon size (a PNG in resources/); all sizes go into the .ico
};
constexpr std::array<IconStyle, 7> kIconStyles = {{
    {16, 2.0, 1.0, 2.0, 3.6, 0.0, 1, true, true},
    {24, 2.8, 1.2, 2.4, 4.4, 0.5, 1, false, false},
    {32, 3.6, 1.4, 2.8, 5.2, 0.6, 2, false, true},
    {48, 5.2, 2.2, 4.2, 7.6, 0.8, 3, false, true},
    {64, 6.8, 2.8, 5.6, 10.0, 1.0, 3, false, true},
    {128, 13.0, 5.6, 11.0, 19.0, 1.6, 4, false, true},
    {256, 26.0, 11.2, 22.0, 38.0, 3.2, 4, false, false},
}};

// One lightsaber from its pommel to the tip of its blade, in icon pixels.
void drawSaber(QPainter& p, const IconStyle& s, QPointF pommel, QPointF tip, QColor blade, QColor core) {
    const QPointF axis = tip - pommel;
    const double length = std::hypot(axis.x(), axis.y());
    const double hiltLength = length * (s.crisp ? 0.32 : 0.28);
    const double w = s.hiltWidth;

    // Blade: a faint halo, the saturated colour and a near-white core, round at the tip.
    const QLineF bladeLine(pommel + axis * (hiltLength / length), tip);
    p.setPen(QPen(withAlpha(blade, 0.3), s.glow, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bladeLine);
    p.setPen(QPen(withAlpha(blade, 0.9), s.blade, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bladeLine);
    p.setRenderHint(QPainter::Antialiasing, !s.crisp);
    p.setPen(QPen(core, s.core, Qt::SolidLine, s.crisp ? Qt::FlatCap : Qt::RoundCap));
    p.drawLine(bladeLine);

    if (s.crisp) {
        // Too small for a shaded tube: a light staircase over a dark one, and a black grip ring.
        const QLineF hilt(pommel, bladeLine.p1());
        const QPointF below(0, 1);
        p.setPen(QPen(QColor(146, 148, 156), 1));
        p.drawLine(hilt.translated(below));
        p.setPen(QPen(QColor(232, 234, 240), 1));
        p.drawLine(hilt);
        p.setPen(QPen(QColor(30, 30, 34), 1));
        const QPointF ring = hilt.pointAt(0.4);
        p.drawPoint(ring);
        p.drawPoint(ring + below);
        p.setRenderHint(QPainter::Antialiasing, true);
        return;
    }

    // Hilt: a silver tube lit from above, grip rings, a wider emitter at the blade end.
    p.save();
    p.translate(pommel);
    p.rotate(std::atan2(axis.y(), axis.x()) * 180 / std::numbers::pi);
    QLinearGradient silver(0, -w / 2, 0, w / 2);
    silver.setColorAt(0.0, QColor(120, 123, 130));
    silver.setColorAt(0.35, QColor(245, 246, 250));
    silver.setColorAt(0.65, QColor(185, 188, 196));
    silver.setColorAt(1.0, QColor(88, 90, 98));
    if (s.outline > 0)
        p.setPen(QPen(QColor(36, 37, 42), s.outline));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(silver);
    p.drawRect(QRectF(0, -w / 2, hiltLength, w));
    const double emitter = hiltLength * 0.24;
    p.drawRect(QRectF(hiltLength - emitter, -w * 0.62, emitter, w * 1.24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 41, 46));
    const double ring = std::max(0.8, hiltLength * 0.06);
    for (int i = 0; i < s.rings; ++i)
        p.drawRect(QRectF(hiltLength * (0.16 + 0.13 * i), -w / 2, ring, w));
    if (s.size >= 64) {
        // Pommel cap and the activation button, big enough to see from 64 pixels up.
        p.drawRect(QRectF(0, -w / 2, ring, w));
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRectF(hiltLength * 0.6, -w / 2, hiltLength * 0.08, w * 0.28));
    }
    p.restore();
}

QImage drawIcon(const IconStyle& s) {
    const int n = s.size;
    QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The grey square, slightly rounded, lighter at the top.
    const double corner = n * 0.1;
    QLinearGradient grey(0, 0, 0, n);
    grey.setColorAt(0.0, QColor(150, 152, 158));
    grey.setColorAt(1.0, QColor(92, 94, 100));
    p.setPen(QPen(QColor(48, 50, 54), 1));
    p.setBrush(grey);
    p.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), corner, corner);
    if (n >= 32) {
        // A faint light edge inside the border gives the square a bevel.
        p.setPen(QPen(withAlpha(Qt::white, 0.28), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, n - 3, n - 3), corner - 1, corner - 1);
    }

    auto at = [n](double x, double y) { return QPointF(x * n, y * n); };
    drawSaber(p, s, at(0.15, 0.85), at(0.86, 0.14), QColor(40, 120, 255), QColor(225, 240, 255));
    drawSaber(p, s, at(0.85, 0.85), at(0.14, 0.14), QColor(255, 36, 36), QColor(255, 228, 228));
    p.end();
    return image;
}

bool save(const QImage& image, const QString& path, int quality) {
    const bool jpeg = path.endsWith(".jpg");
    // JPEG has no alpha; the banner is opaque anyway.
    const QImage out =
        jpeg ? image.convertToFormat(QImage::Format_RGB32) : image.convertToFormat(QImage::Format_ARGB32);
    if (out.save(path, nullptr, quality)) {
        std::printf("wrote %s (%d x %d)\n", qPrintable(path), out.width(), out.height());
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A Windows icon file holding every size: the classic 32-bit bitmap with its transparency mask
// below 256 pixels (what every Explorer reads), PNG at 256 as Windows keeps its large icons.
QByteArray iconFile(const std::vector<QImage>& images) {
    QByteArray out;
    const auto u16 = [&out](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    };
    std::vector<QByteArray> entries;
    for (const QImage& source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int n = image.width();
        QByteArray e;
        if (n >= 256) {
            QBuffer buffer(&e);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        } else {
            std::swap(out, e);
            u32(40); // BITMAPINFOHEADER, twice the height: the colour rows, then the mask rows
            u32(quint32(n));
            u32(quint32(2 * n));
            u16(1);
            u16(32);
            u32(0);
            const int maskStride = ((n + 31) / 32) * 4;
            u32(quint32(n * n * 4 + maskStride * n));
            u32(0), u32(0), u32(0), u32(0);
            for (int y = n - 1; y >= 0; --y) // bottom-up, blue green red alpha
                out.append(reinterpret_cast<const char*>(image.constScanLine(y)), n * 4);
            for (int y = n - 1; y >= 0; --y) {
                QByteArray row(maskStride, '\0');
                const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = 0; x < n; ++x)
                    if (qAlpha(px[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
                out.append(row);
            }
            std::swap(out, e);
        }
        entries.push_back(e);
    }
    u16(0); // ICONDIR
    u16(1);
    u16(quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].width();
        out.append(char(n >= 256 ? 0 : n)).append(char(n >= 256 ? 0 : n)); // 0 stands for 256
        out.append('\0').append('\0');                                     // no palette
        u16(1);
        u16(32);
        u32(quint32(entries[i].size()));
        u32(offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& e : entries)
        out.append(e);
    return out;
}

bool saveIcon(const std::vector<QImage>& images, const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(iconFile(images)) >= 0 &&
        file.flush()) {
        std::printf("wrote %s (%zu sizes)\n", qPrintable(path), images.size());
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    // A fallback face would change the banner silently.
    if (QFontInfo(QFont(kTitleFont)).family() != kTitleFont) {
        std::fprintf(stderr, "font \"%s\" not found (Debian: fonts-liberation2)\n", kTitleFont);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(drawBanner(1), out.filePath("banner.jpg"), 95);
    ok = save(drawBanner(2), out.filePath("banner@2x.jpg"), 95) && ok;
    std::vector<QImage> icons;
    for (const IconStyle& style : kIconStyles) {
        icons.push_back(drawIcon(style));
        if (style.window)
            ok = save(icons.back(), out.filePath(QString("icon-%1.png").arg(style.size)), -1) && ok;
    }
    ok = saveIcon(icons, out.filePath("vantrel.ico")) && ok;
    return ok ? 0 : 1;
}
