// What the window costs for the dearest forms the definition reader takes: each is opened,
// shown, its timers run for 50 ms of the simulated clock, painted again whole and closed, in a
// process of its own, on the offscreen platform unless another is asked for. Goal: each within
// a second or two and a few hundred MiB.
//   worst_forms [case]  (every case, each in a child process, when none is named)
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "application.h"
#include "definition_reader.h"
#include "form_window.h"
#include "runtime.h"
#include "surface.h"
#include "window.h"

extern char** environ;

namespace {

// With the timer, as many as a definition may hold besides the Form.
constexpr int controls = 4095;

std::string twips(long long pixels) {
    return std::to_string(pixels * 15);
}

std::string form(int width, int height) {
    return "Form Worst\n  ClientWidth = " + twips(width) + "\n  ClientHeight = " + twips(height) +
           "\n  Timer Tick\n    Interval = 10\n";
}

std::string place(long long left, long long top, const std::string& width,
                  const std::string& height) {
    return "    Left = " + twips(left) + "\n    Top = " + twips(top) + "\n    Width = " + width +
           "\n    Height = " + height + "\n";
}

std::string titleImage(int i, long long left, long long top, const std::string& width,
                       const std::string& height) {
    return "  Image I" + std::to_string(i) + "\n" + place(left, top, width, height) +
           "    Picture = \"title.bmp\"\n    Stretch = True\n";
}

// The title picture at 4095 sizes around 500 x 340, all from the top left corner, the smallest
// in front: each shows a sliver past those in front of it.
std::string stackedSizes() {
    std::string text = form(640, 480);
    for (int i = 0; i < controls; ++i) {
        text += titleImage(i, 0, 0, twips(436 + i % 64), twips(276 + i / 64));
    }
    return text;
}

// The same at the size of a screen.
std::string stackedScreens() {
    std::string text = form(1920, 1080);
    for (int i = 0; i < controls; ++i) {
        text += titleImage(i, 0, 0, twips(1856 + i % 64), twips(1016 + i / 64));
    }
    return text;
}

// The title picture at 4095 sizes around 500 x 340, each 4 pixels right of or below the one
// behind it, like shingles: each shows a strip.
std::string shingles() {
    std::string text = form(816, 656);
    for (int i = 0; i < controls; ++i) {
        const int back = controls - 1 - i;
        text +=
            titleImage(i, back % 64 * 4, back / 64 * 4, twips(500 + i % 64), twips(340 + i / 64));
    }
    return text;
}

// The title picture at 4095 sizes up to 64 x 64 pixels, each whole in a cell of its own.
std::string smallPictures() {
    std::string text = form(64 * 64, 64 * 64);
    for (int i = 0; i < controls; ++i) {
        text += titleImage(i, i % 64 * 64, i / 64 * 64, twips(1 + i % 64), twips(1 + i / 64));
    }
    return text;
}

// The title picture stretched as far as a place reaches, 4096 times over the whole window.
std::string giantPictures() {
    std::string text = form(640, 480);
    for (int i = 0; i < controls; ++i) text += titleImage(i, 0, 0, "3e38", "3e38");
    return text;
}

// The longest caption a definition holds, in words.
std::string longestCaption() {
    constexpr std::size_t longest = forms::DefinitionReader::maxText;
    std::string caption;
    while (caption.size() + 6 <= longest) caption += "words ";
    caption.resize(longest, 'x');
    return caption;
}

// Labels in a grid, each with the longest caption a definition holds: words that wrap over
// many more lines than the label has room for.
std::string labels(int count, int columns, int width, int height) {
    const std::string caption = longestCaption();
    std::string text = form(columns * width, (count + columns - 1) / columns * height);
    for (int i = 0; i < count; ++i) {
        text += "  Label L" + std::to_string(i) + "\n" +
                place(i % columns * width, i / columns * height, twips(width), twips(height)) +
                "    Caption = \"" + caption + "\"\n";
    }
    return text;
}

// Labels as wide as a place reaches, each 2 pixels below the one in front of it, with the
// longest caption a definition holds: each shows a strip of one line of all of it. From the
// window's left edge, or reaching as far left of it as right, so that a centred line stands
// across the window.
std::string wideLabels(const std::string& alignment, bool centredOnTheWindow = false) {
    constexpr long long farthest = 1'000'000;
    const std::string caption = longestCaption();
    const long long left = centredOnTheWindow ? -farthest / 2 : 0;
    const std::string width = centredOnTheWindow ? twips(farthest) : "3e38";
    std::string text = form(640, 2 * controls + 5);
    for (int i = 0; i < controls; ++i) {
        text += "  Label L" + std::to_string(i) + "\n" + place(left, 2 * i, width, twips(7)) +
                "    Caption = \"" + caption + "\"\n    Alignment = " + alignment + "\n";
    }
    return text;
}

struct Case {
    const char* name;
    const char* what;
    std::string (*definition)();
};

const Case cases[] = {
    {"stacked_sizes", "4095 title pictures, 4095 sizes near 500 x 340, stacked", stackedSizes},
    {"stacked_screens", "4095 title pictures, 4095 sizes near 1920 x 1080, stacked",
     stackedScreens},
    {"shingles", "4095 title pictures, 4095 sizes, 4 px apart", shingles},
    {"small_pictures", "4095 title pictures, 4095 sizes to 64 x 64, apart", smallPictures},
    {"giant_pictures", "4095 title pictures 3e38 twips a side", giantPictures},
    {"labels_small", "4095 labels 10 x 7 px, the longest captions",
     [] { return labels(controls, 64, 10, 7); }},
    {"labels_wide", "4095 labels 3e38 twips wide, the longest captions",
     [] { return wideLabels("0"); }},
    {"labels_wide_centred", "the same, centred", [] { return wideLabels("2"); }},
    {"labels_wide_centred_on_window", "the same, centred on the window",
     [] { return wideLabels("2", true); }},
    {"labels_large", "64 labels 80 x 60 px, the longest captions",
     [] { return labels(64, 8, 80, 60); }},
};

void tick(forms::Runtime&) {}

// Runs one case here and prints its times.
int runCase(const Case& c, int argc, char** argv) {
    const auto app = forms::makeApplication(argc, argv);
    const std::string definition = c.definition();
    forms::ProgramDescription program = kestrune::program();
    program.definition = definition;
    program.handlers = {{"Tick_Timer", tick}};

    QElapsedTimer clock;
    clock.start();
    double shownMs = 0;
    double repaintMs = 0;
    {
        forms::Runtime runtime(program);
        forms::FormWindow window(runtime);
        runtime.load();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        QApplication::processEvents();
        shownMs = double(clock.nsecsElapsed()) / 1e6;
        runtime.advance(50);
        QElapsedTimer repaint;
        repaint.start();
        window.clientArea().repaint();
        repaintMs = double(repaint.nsecsElapsed()) / 1e6;
        window.close();
    }
    std::printf("%.1f %.1f %.1f\n", shownMs, repaintMs, double(clock.nsecsElapsed()) / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (const Case& c : cases) {
            if (std::strcmp(argv[1], c.name) == 0) return runCase(c, argc, argv);
        }
        std::fprintf(stderr, "worst_forms: no case %s\n", argv[1]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf(
        "| form | open, show and first paint | repaint whole | in all, to closed | peak RSS |\n"
        "|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        int out[2];
        if (pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* args[] = {argv[0], const_cast<char*>(c.name), nullptr};
        pid_t child = 0;
        const int failed = posix_spawn(&child, argv[0], &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, std::size_t(n));
        }
        close(out[0]);
        int status = 0;
        rusage usage{};
        if (!failed) wait4(child, &status, 0, &usage);
        double shown = 0, repaint = 0, all = 0;
        if (failed || std::sscanf(text.c_str(), "%lf %lf %lf", &shown, &repaint, &all) != 3) {
            std::printf("| %s | failed (status %d) | | | |\n", c.what, status);
            continue;
        }
        std::printf("| %s | %.0f ms | %.0f ms | %.0f ms | %.0f MiB |\n", c.what, shown, repaint,
                    all, double(usage.ru_maxrss) / 1024);
        std::fflush(stdout);
    }
}
