#pragma once
// Shows the program's messages as modal message boxes with one OK button.

#include "message.h"

class QWidget;

namespace vantrel::ui {

class MessageBoxes final : public MessageSink {
public:
    void show(const Message& m) override;
};

} // namespace vantrel::ui
