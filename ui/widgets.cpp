#include "widgets.h"

#include "accessible_option.h"
#include "crlf_text.h"
#include "pictures.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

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
        } else if (e->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e))) {
            handler_();
            return true;
        }
        return false;
    }

private:
    static bool isEnter(const QKeyEvent* k) {
        return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier;
    }

    QWidget* widget_;
    std::function<void()> handler_;
    bool armed_ = false;
};

constexpr const char* kRoleProperty = "vantrelAccessibleRole";

QAccessibleInterface* roleFactory(const QString&, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    const QVariant role = w ? w->property(kRoleProperty) : QVariant();
    if (!role.isValid()) return nullptr;
    return new QAccessibleWidget(w, static_cast<QAccessible::Role>(role.toInt()));
}

// A paste or a drop adds no more than the box has room for.
class TextArea final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        const QTextCursor c = textCursor();
        const qsizetype kept = document()->characterCount() - 1 - (c.selectionEnd() - c.selectionStart());
        QString text = source->text();
        text.truncate(std::max<qsizetype>(0, kLongestBoxText - kept));
        QMimeData cut;
        cut.setText(text);
        QPlainTextEdit::insertFromMimeData(&cut);
    }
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
    e->setMaxLength(kLongestBoxText);
    return e;
}

QPushButton* addButton(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                       std::string_view tooltip, std::string_view accessible) {
    auto* b =
        placed(new QPushButton(qs(caption), parent), name, r, qs(accessible.empty() ? caption : accessible));
    b->setToolTip(qs(tooltip));
    return b;
}

QPushButton* addOptionButton(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                             std::string_view tooltip) {
    // Checkable before it has a caption or a name: each of them makes its accessible interface,
    // and only an option's interface presses it like a click.
    auto* b = new QPushButton(parent);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setText(qs(caption));
    placed(b, name, r, qs(caption));
    b->setToolTip(qs(tooltip));
    return b;
}

QPlainTextEdit* addTextArea(QWidget* parent, std::string_view name, const QRect& r,
                            std::string_view accessible) {
    auto* t = placed(new TextArea(parent), name, r, qs(accessible));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setTabChangesFocus(true);
    return t;
}

void onClick(QWidget* w, std::function<void()> handler) {
    QWidget* target = w;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        // Clicks reach a multi-line box's viewport, keys the box itself.
        target = area->viewport();
        w->installEventFilter(new ClickFilter(w, handler));
    }
    target->installEventFilter(new ClickFilter(target, std::move(handler)));
}

void setAccessibleRole(QWidget* w, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
    w->setProperty(kRoleProperty, static_cast<int>(role));
    // One made already (a disabled frame's new child is looked at at once) is made again with it.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w); made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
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
    useClickingOptions();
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

std::string toCrLf(const QPlainTextEdit* box) {
    const QString text = box->document()->toRawText();
    return crLfUtf8({reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
}

} // namespace vantrel::ui
