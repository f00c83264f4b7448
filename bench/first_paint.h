#pragma once
// What the probes share: the moment a paint has ended, on the steady clock, reported to a
// descriptor their caller reads (8 bytes of nanoseconds per figure).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

// Under callgrind the count of instructions stops at the same moment.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace vantrel::bench {

inline std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes one figure to the descriptor (none: -1); a failed write ends the probe with status 3.
inline void report(int fd, std::int64_t ns) {
    if (fd >= 0 && ::write(fd, &ns, sizeof ns) != sizeof ns) std::_Exit(3);
}

// Runs `done` once the first paint of an object that `watched` picks has ended: the paint of a
// whole window happens in one event, so the next turn of the event loop is after all of it.
// Installed on the application, it sees every widget; rearm() waits for the next first paint.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(std::function<bool(QObject*)> watched, std::function<void()> done)
        : watched_(std::move(watched))
        , done_(std::move(done)) {}
    void rearm() { seen_ = false; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen_ && watched_(o)) {
            seen_ = true;
            QTimer::singleShot(0, qApp, done_);
        }
        return false;
    }

private:
    std::function<bool(QObject*)> watched_;
    std::function<void()> done_;
    bool seen_ = false;
};

// The descriptor given as argument `i`, or -1 without one.
inline int fdArgument(int argc, char** argv, int i) {
    return argc > i ? std::atoi(argv[i]) : -1;
}

} // namespace vantrel::bench
