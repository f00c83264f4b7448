// The least a Qt program here costs: an empty window of the main window's size, shown, to the end of
// its first paint; then, like the start-up probe, it writes that moment to the descriptor given
// (8 bytes, steady-clock nanoseconds) and quits. Built with the Qt of its tree; scripts/bench.sh runs
// the one linked with the system's shared Qt.

#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int fd = vantrel::bench::fdArgument(argc, argv, 1);
    QWidget window;
    window.setFixedSize(489, 584);
    vantrel::bench::AfterFirstPaint probe([](QObject*) { return true; },
                                          [fd] {
                                              CALLGRIND_STOP_INSTRUMENTATION;
                                              vantrel::bench::report(fd, vantrel::bench::nowNs());
                                              QCoreApplication::quit();
                                          });
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
