#include "message_box.h"

#include "widgets.h"

#include <QApplication>
#include <QMessageBox>

namespace vantrel::ui {

void MessageBoxes::show(const Message& m) {
    const auto icon = m.icon == Icon::Critical      ? QMessageBox::Critical
                      : m.icon == Icon::Information ? QMessageBox::Information
                                                    : QMessageBox::NoIcon;
    // Owned by the window in front so that it is modal to it and centred over it.
    QMessageBox box(icon, qs(m.title), qs(m.text), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    // A screen reader announces the box by its title and reads this.
    box.setAccessibleDescription(qs(m.text));
    box.exec();
}

} // namespace vantrel::ui
