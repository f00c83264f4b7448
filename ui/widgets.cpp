#include "widgets.h"

#include "pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vantrel::ui {

namespace {
class ClickFilter final : public QObject {
public:
    ClickFilter(QWidget* w, std::function<void()> handler)
        : QObject(w)
        , widget_(w)
        , handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            armed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        } else if (e->type() == QEvent::MouseButtonRelease && armed_) {
            armed_ = false;
            const auto* m = static_cast<QMouseEvent*>(e);
            // Arm on press only: a double click's second release must not count twice.
            if (m->button() == Qt::LeftButton && widget_->rect().contains(m->position().toPoint()))
                handler_();
        }
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> handler_;
    bool armed_ = false;
};
} // namespace

QLabel* addLabel(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                 std::string_view tooltip) {
    auto* l = placed(new QLabel(qs(caption), parent), name, r, qs(caption));
    l->setToolTip(qs(tooltip));
    return l;
}

QLineEdit* addLineEdit(QWidget* parent, std::string_view name, std::string_view text, const QRect& r,
                       std::string_view accessible, std::string_view tooltip) {
    auto* e = placed(new QLineEdit(qs(text), parent), name, r, qs(accessible));
    e->setToolTip(qs(tooltip));
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
}

QPushButton* addButton(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                       std::string_view tooltip, std::string_view accessible) {
    auto* b =
        placed(new QPushButton(qs(caption), parent), name, r, qs(accessible.empty() ? caption : accessible));
    b->setToolTip(qs(tooltip));
    return b;
}

QPlainTextEdit* addTextArea(QWidget* parent, std::string_view name, const QRect& r,
                            std::string_view accessible) {
    auto* t = placed(new QPlainTextEdit(parent), name, r, qs(accessible));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setTabChangesFocus(true);
    return t;
}

void onClick(QWidget* w, std::function<void()> handler) {
    QWidget* target = w;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) target = area->viewport();
    target->installEventFilter(new ClickFilter(target, std::move(handler)));
}

void setColours(QWidget* w, const QColor& background, const QColor& text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

void setBoxBackground(QWidget* w, const QColor& background) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Button, background);
    // Scroll bar and drop-down arrows are drawn in WindowText: white from the window would vanish.
    p.setColor(QPalette::WindowText, colour::black);
    w->setPalette(p);
}

void setUpWindow(QWidget* w, const char* name, const QString& caption, int widthTwips, int heightTwips) {
    w->setObjectName(QString::fromLatin1(name));
    w->setWindowTitle(caption);
    w->setAccessibleName(caption);
    // A fixed size on Windows also wants the thin dialog frame: the sizing frame would offer edges to
    // drag that move nothing.
    w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    w->setWindowIcon(pictures::windowIcon());
    const QSize size(px(widthTwips), px(heightTwips));
    w->setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry())
                    .topLeft());
}

void setUpSecondaryWindow(QWidget* w, const char* name, const QString& caption, int widthTwips,
                          int heightTwips, const QColor& background) {
    setUpWindow(w, name, caption, widthTwips, heightTwips);
    // A dialog is transient for its owner, the main window: the window manager keeps it above it
    // and off the task bar. It stays modeless, so the main window goes on taking input.
    w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    w->setAttribute(Qt::WA_DeleteOnClose);
    setColours(w, background, colour::white);
    QFont small = w->font();
    if (small.pixelSize() > 0)
        small.setPixelSize(small.pixelSize() - 1);
    else
        small.setPointSizeF(small.pointSizeF() - 0.75);
    w->setFont(small);
}

QString fromCrLf(std::string_view text) {
    QString s = qs(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

namespace {
// Writes sixteen UTF-16 code units as sixteen bytes when all of them are ASCII; false otherwise.
bool narrowAscii16(const char16_t* in, char* out) {
#ifdef __SSE2__
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return true;
#else
    char16_t any = 0;
    for (int k = 0; k < 16; ++k)
        any |= in[k];
    if (any >= 0x80) return false;
    for (int k = 0; k < 16; ++k)
        out[k] = static_cast<char>(in[k]);
    return true;
#endif
}

// The same for four code units, read as one 64-bit word.
bool narrowAscii4(const char16_t* in, char* out) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    if (word & 0xFF80FF80FF80FF80u) return false;
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<char>(in[k]);
    return true;
}
} // namespace

std::string toCrLf(const QPlainTextEdit* box) {
    // One pass from UTF-16 to UTF-8 that writes each break as CR LF, through a small buffer that
    // stays in the cache; a lone surrogate becomes U+FFFD, which the files' code page then refuses.
    const QString text = box->document()->toRawText();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = in + text.size();
    std::string out;
    // Room for the text and a CR for every eighth character: chat lines are longer than that.
    out.reserve(static_cast<std::size_t>(text.size()) * 9 / 8 + 16);
    constexpr std::size_t kChunk = 4096;
    char buffer[kChunk * 3 + 8];
    while (in != end) {
        char* o = buffer;
        const char16_t* const stop = in + std::min<std::ptrdiff_t>(end - in, kChunk);
        while (in < stop) {
            // Plain ASCII runs dominate: sixteen characters at a time while none is past ASCII.
            while (stop - in >= 16 && narrowAscii16(in, o)) {
                in += 16;
                o += 16;
            }
            while (stop - in >= 4 && narrowAscii4(in, o)) {
                in += 4;
                o += 4;
            }
            if (in == stop) break;
            const char16_t c = *in++;
            if (c < 0x80) {
                *o++ = static_cast<char>(c);
            } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
                *o++ = '\r';
                *o++ = '\n';
            } else if (c < 0x800) {
                *o++ = static_cast<char>(0xC0 | (c >> 6));
                *o++ = static_cast<char>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in)) {
                const char32_t u = QChar::surrogateToUcs4(c, *in++);
                *o++ = static_cast<char>(0xF0 | (u >> 18));
                *o++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                const char16_t u = QChar::isSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c;
                *o++ = static_cast<char>(0xE0 | (u >> 12));
                *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *o++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        out.append(buffer, static_cast<std::size_t>(o - buffer));
    }
    return out;
}

} // namespace vantrel::ui
