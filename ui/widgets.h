#pragma once
// Small helpers the three windows share: twips geometry, click events on any widget, colours,
// fixed centred windows, and text conversion at the window boundary.

#include <QAccessible>
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantrel::ui {

// The system colours the layout names, as the standard Windows scheme paints them.
namespace colour {
inline const QColor black(0, 0, 0);
inline const QColor white(255, 255, 255);
inline const QColor light3D(227, 227, 227);
inline const QColor darkShadow3D(64, 64, 64);
inline const QColor disabledText(128, 128, 128);
} // namespace colour

// The most text any box holds, in UTF-16 units; a paste is cut to it. Far beyond what the game or
// a file name takes, so Create still refuses an over-long value for what it is, yet short enough to
// lay out and paint at once: a line of a million characters keeps a core busy while it is shown,
// and 64 MiB pasted into a box took gigabytes. Qt's own default for one-line boxes.
inline constexpr int kLongestBoxText = 32767;

// The layout is drawn in twips, 15 to the logical pixel; round half up.
constexpr int px(int twips) {
    return (twips + 7) / 15;
}
inline QRect twips(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// Names the control by its designer name and places it; the accessible name says what it is.
template <class W> W* placed(W* w, std::string_view name, const QRect& r, const QString& accessible) {
    w->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    w->setGeometry(r);
    w->setAccessibleName(accessible);
    return w;
}

QLabel* addLabel(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                 std::string_view tooltip = {});
QLineEdit* addLineEdit(QWidget* parent, std::string_view name, std::string_view text, const QRect& r,
                       std::string_view accessible, std::string_view tooltip = {});
// The accessible name defaults to the caption.
QPushButton* addButton(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                       std::string_view tooltip = {}, std::string_view accessible = {});
// An option drawn as a push button, exclusive among its siblings.
QPushButton* addOptionButton(QWidget* parent, std::string_view name, std::string_view caption, const QRect& r,
                             std::string_view tooltip);
// Multi-line box with both scroll bars that moves focus on Tab, like the boxes the layout was drawn
// with; a paste is cut to kLongestBoxText.
QPlainTextEdit* addTextArea(QWidget* parent, std::string_view name, const QRect& r,
                            std::string_view accessible);

// A left press and release inside the widget, or Enter while it has the keyboard focus (a box that
// answers a click must answer a keyboard too); focus and typing never count.
void onClick(QWidget* w, std::function<void()> handler);

// The role a screen reader announces for a widget whose class says too little (a plain QWidget
// holding a row of options, a window).
void setAccessibleRole(QWidget* w, QAccessible::Role role);

void setColours(QWidget* w, const QColor& background, const QColor& text);
void setBoxBackground(QWidget* w, const QColor& background);

// Fixed client size, no minimise or maximise button, the program's icon, centred on the screen.
void setUpWindow(QWidget* w, const char* name, const QString& caption, int widthTwips, int heightTwips);
// A window the main window opens: its close box discards it, its text is white on `background`, and
// its font is a pixel smaller, since its texts were measured in a font a little narrower than ours.
void setUpSecondaryWindow(QWidget* w, const char* name, const QString& caption, int widthTwips,
                          int heightTwips, const QColor& background);

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string utf8(const QString& s) {
    return s.toStdString();
}
// Multi-line boxes hold LF; the bot definition and the files hold CR LF.
QString fromCrLf(std::string_view text);
// A multi-line box's text exactly as edited: its paragraph and line breaks become CR LF, and
// nothing else changes (QPlainTextEdit::toPlainText would turn a no-break space into a space).
std::string toCrLf(const QPlainTextEdit* box);

} // namespace vantrel::ui
