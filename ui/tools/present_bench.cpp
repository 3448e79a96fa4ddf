// zantrel-present-bench DIR [SECONDS]: runs the calculator in run mode with
// DIR as its working folder and reports how much of the run-mode loop's time
// went into lcd_present (copying the screen and processing window events),
// for frame skip 2 and 1. It reports figures; it never fails on them.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/machine.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zantrel-present-bench DIR [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    auto machine = std::make_unique<zantrel::Machine>();
    QApplication app(argc, argv);
    QApplication::setFont(zantrel::ui::caption_font());
    zantrel::ui::MainWindow w(*machine, argv[1]);
    w.show();
    while (w.firstActivationPending()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    for (int frameskip : {2, 1}) {
        machine->ws.frameskip = frameskip;
        machine->frame_countdown = frameskip;
        w.resetPresentStats();
        QTimer::singleShot(seconds * 1000, &w, [&w] { w.chooseDebugMode(); });
        const auto start = std::chrono::steady_clock::now();
        const auto cpu_start = zantrel::ui::MainWindow::threadCpuTime();
        w.chooseRunMode();  // returns when the timer has switched back
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
        const std::chrono::duration<double> cpu_total = zantrel::ui::MainWindow::threadCpuTime() - cpu_start;
        const double cpu_present = std::chrono::duration<double>(w.presentStats().cpu).count();
        const double present = std::chrono::duration<double>(w.presentStats().time).count();
        const double calls = double(w.presentStats().calls);
        std::printf("frameskip %d: %.0f presents in %.2f s (%.0f per s), %.1f us each, %.1f%% of the loop's time\n",
                    frameskip, calls, total.count(), calls / total.count(), calls ? present / calls * 1e6 : 0.0,
                    100.0 * present / total.count());
        // Processor time is what the machine's other work does not distort.
        std::printf("frameskip %d: processor time %.2f s, %.1f%% of it in lcd_present (%.1f us each)\n", frameskip,
                    cpu_total.count(), 100.0 * cpu_present / cpu_total.count(), calls ? cpu_present / calls * 1e6 : 0.0);
        std::printf("frameskip %d: %.0f slices of 100,000 T-states per s (%.1fx a 6 MHz calculator)\n", frameskip,
                    calls * frameskip / total.count(), calls * frameskip / total.count() * 100000 / 6e6);
    }
    return 0;
}
