// The most timer work a window definition can ask of the runtime: as many timers as a
// definition may hold, every one at Interval 1, each with a handler. Two drives, with no window:
// - on the simulated clock, 50 ms: each timer fires at every ms, 204,800 firings in all;
// - on the real clock's path, a wake at which every timer is due, as when the process stalled
//   or the ms turned over: fireDueAt with all of them due, timed wake by wake.
// Each firing should cost the same whatever the number of timers. Goals, as released: the 50 ms
// in under 100 ms, a wake in under 5 ms. Worth running by hand in the sanitizer build too
// (cmake --build <that build> --target timer_worst_case), where a wake is slowest.
//   timer_worst_case [runs of each drive, 5 unless given]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "definition_reader.h"
#include "runtime.h"
#include "statistics.h"

namespace {

using forms::Millis;
using Clock = std::chrono::steady_clock;

constexpr std::size_t timerCount = forms::DefinitionReader::maxControls;

long firings = 0;

void onTimer(forms::Runtime&) {
    ++firings;
}

// The definition and the handler names the program's description points into.
struct Worst {
    std::string definition = "Form Worst\n";
    std::vector<std::string> handlerNames;

    Worst() {
        for (std::size_t i = 0; i < timerCount; ++i) {
            const std::string name = "T" + std::to_string(i);
            definition += "  Timer " + name + "\n    Interval = 1\n";
            handlerNames.push_back(name + "_Timer");
        }
    }

    forms::ProgramDescription program() const {
        forms::ProgramDescription p{definition, {}, {}};
        for (const std::string& name : handlerNames) p.handlers.emplace_back(name, onTimer);
        return p;
    }
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Worst worst;
    std::printf("| drive | median wall time | min | max | goal |\n|---|---|---|---|---|\n");
    // The wake first: the simulated drive is the slow one where a firing costs a pass over
    // every timer.
    std::vector<double> wakes;
    {
        forms::Runtime rt(worst.program());
        rt.load();
        for (Millis at = 1; at <= runs; ++at) {
            firings = 0;
            const auto start = Clock::now();
            rt.fireDueAt(at);
            wakes.push_back(msSince(start));
            if (firings != long(timerCount)) std::printf("unexpected firings: %ld\n", firings);
        }
    }
    std::printf("| one real-clock wake, %zu timers due | %.2f ms | %.2f ms | %.2f ms | < 5 ms |\n",
                timerCount, bench::median(wakes), *std::min_element(wakes.begin(), wakes.end()),
                *std::max_element(wakes.begin(), wakes.end()));
    std::fflush(stdout);

    std::vector<double> simulated;
    for (int run = 0; run < runs; ++run) {
        forms::Runtime rt(worst.program());
        rt.load();
        firings = 0;
        const auto start = Clock::now();
        rt.advance(50);
        simulated.push_back(msSince(start));
        if (firings != long(timerCount) * 50) std::printf("unexpected firings: %ld\n", firings);
    }
    std::printf(
        "| %zu timers at 1 ms, 50 simulated ms | %.1f ms | %.1f ms | %.1f ms | < 100 ms |\n",
        timerCount, bench::median(simulated), *std::min_element(simulated.begin(), simulated.end()),
        *std::max_element(simulated.begin(), simulated.end()));
}
