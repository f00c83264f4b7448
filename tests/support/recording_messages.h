#pragma once
// A message sink that keeps every message the logic shows, in order. `onShow` runs while the
// message is up, the moment the user would look at it.

#include "message.h"

#include <functional>
#include <ostream>
#include <vector>

namespace vantrel {

// Readable failure output for messages.
inline void PrintTo(const Message& m, std::ostream* os) {
    static const char* icons[] = {"none", "information", "critical"};
    *os << "{\"" << m.text << "\", " << icons[static_cast<int>(m.icon)] << ", \"" << m.title << "\"}";
}

} // namespace vantrel

namespace vantrel::test {

class RecordingMessages final : public MessageSink {
public:
    void show(const Message& m) override {
        shown.push_back(m);
        if (onShow) onShow(m);
    }

    std::vector<Message> shown;
    std::function<void(const Message&)> onShow;
};

} // namespace vantrel::test
