#include "accessible_option.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace vantrel::ui {

namespace {

// What Qt's own button interface says about a checkable button (role, name, state, place), with
// the one difference that its actions click. Read from the button at each call: it may change.
class ClickingOption final : public QAccessibleWidget {
public:
    explicit ClickingOption(QAbstractButton* b)
        : QAccessibleWidget(b) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAccessible::Role role() const override {
        if (!button()->isCheckable()) return QAccessible::Button;
        return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override {
        QString s;
        if (t == QAccessible::Name) {
            s = widget()->accessibleName();
            if (s.isEmpty()) s = withoutMnemonic(button()->text());
        }
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        if (const auto* box = qobject_cast<const QCheckBox*>(b))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        s.pressed = b->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(b)) s.defaultButton = push->isDefault();
        return s;
    }

    // An option takes clicks on its mark and caption only: the place a pointer can press.
    QRect rect() const override {
        const QAbstractButton* b = button();
        if (!b->isVisible()) return {};
        const bool radio = qobject_cast<const QRadioButton*>(b) != nullptr;
        if (!radio && !qobject_cast<const QCheckBox*>(b)) return QAccessibleWidget::rect();
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        o.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const auto element = radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
        return b->style()->subElementRect(element, &o, b).translated(b->mapToGlobal(QPoint(0, 0)));
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (!widget()->isEnabled()) return;
        if (action == pressAction() || action == toggleAction()) {
            // A click: pressed, the check's change, released, clicked, as a mouse click or the space
            // key does; on the option already chosen the check stays and clicked comes again.
            if (button()->isCheckable())
                button()->click();
            else
                button()->animateClick();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if ((action == pressAction() || action == toggleAction()) && !button()->shortcut().isEmpty())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    static QString withoutMnemonic(const QString& caption) {
        QString out;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
            out += caption[i];
        }
        return out;
    }
};

QAccessibleInterface* clickingOptionFactory(const QString&, QObject* o) {
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || !b->isCheckable()) return nullptr;
    // Tool buttons and buttons with a menu keep Qt's interface, which knows their menus.
    if (qobject_cast<QToolButton*>(b)) return nullptr;
    if (auto* push = qobject_cast<QPushButton*>(b); push && push->menu()) return nullptr;
    return new ClickingOption(b);
}

} // namespace

void useClickingOptions() {
    static const bool installed = [] {
        QAccessible::installFactory(clickingOptionFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vantrel::ui
