// Writes the pictures as the windows paint them into a C++ file: each one decoded once, here, into
// the pixel format a Qt raster pixmap of that file holds (RGB32 when opaque, premultiplied ARGB32
// when it has transparent pixels), so that the program wraps the pixels without decoding or
// converting them. Usage: raw_pictures OUTPUT.cpp NAME=PICTURE...

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool hasTransparentPixels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255) return true;
    }
    return false;
}

// The conversion QPixmap::fromImage makes on a raster platform, done ahead.
QImage asPainted(QImage image, bool& alpha) {
    alpha = image.hasAlphaChannel() && hasTransparentPixels(image);
    if (alpha) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) {
        image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: raw_pictures OUTPUT.cpp NAME=PICTURE...\n");
        return 2;
    }
    QByteArray out = "// Made by tools/raw_pictures from the pictures in resources/ during the build.\n"
                     "#include \"raw_pictures.h\"\n\nnamespace vantrel::pictures::raw {\n";
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            std::fprintf(stderr, "raw_pictures: expected NAME=PICTURE, got %s\n", argv[i]);
            return 2;
        }
        const QByteArray name = arg.left(eq).toLatin1();
        const QString file = arg.mid(eq + 1);
        const QImage decoded(file);
        if (decoded.isNull()) {
            std::fprintf(stderr, "raw_pictures: cannot read %s\n", qPrintable(file));
            return 1;
        }
        bool alpha = false;
        const QImage image = asPainted(decoded, alpha);
        out += "namespace {\nconst std::uint32_t " + name + "Pixels[] = {";
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, ++n)
                out += (n % 8 == 0 ? "\n    " : " ") +
                       QByteArray::number(row[x], 16).rightJustified(8, '0').prepend("0x") + ',';
        }
        out += "\n};\n} // namespace\nconst Picture " + name + " = {" + QByteArray::number(image.width()) +
               ", " + QByteArray::number(image.height()) + ", " + (alpha ? "true" : "false") + ", " + name +
               "Pixels};\n";
    }
    out += "\n} // namespace vantrel::pictures::raw\n";
    // Written whole under another name first: a failed run leaves no half file that looks made.
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile part(path + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(out) != out.size() ||
        !part.flush()) {
        std::fprintf(stderr, "raw_pictures: cannot write %s\n", qPrintable(part.fileName()));
        return 1;
    }
    part.close();
    QFile::remove(path);
    if (!part.rename(path)) {
        std::fprintf(stderr, "raw_pictures: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
