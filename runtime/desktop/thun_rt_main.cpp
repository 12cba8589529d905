/*
 * Starts the desktop runtime. ThunRTMain probes X and Wayland to choose a Qt platform. If none
 * fits, it prints one line and exits 1; otherwise it pins QT_QPA_PLATFORM to the choice and exits
 * with run's result. run makes the application under a PlatformStartGuard, so a platform that
 * fails reports through platformFailedLine. It then closes the probe's X connection, builds the
 * Runtime, clock and window, and loads, shows and enters the event loop.
 */
#include "thun_rt_main.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "application.h"
#include "display_probes.h"
#include "form_window.h"
#include "look.h"
#include "platform_choice.h"
#include "platform_start.h"
#include "real_clock.h"
#include "runtime.h"
#include "startup_line.h"

namespace forms {
namespace {

constexpr const char* programName = "kestrune";

int run(const ProgramDescription& program, const std::string& platform, XConnection display) {
    // Static because QApplication keeps using argc and argv for as long as it exists.
    static char name[] = "kestrune";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    // Optional so that the guard can be dropped once the window has been shown.
    std::optional<PlatformStartGuard> guard;
    guard.emplace([platform](std::string_view reason) {
        return platformFailedLine(programName, platform, reason);
    });
    // A test may already have an application; the game never does.
    std::unique_ptr<QApplication> application;
    if (QApplication::instance() == nullptr) application = makeApplication(argc, argv);
    // The probe's X connection is closed only after the application exists.
    display.reset();

    std::unique_ptr<Runtime> runtime;
    try {
        // A Runtime that cannot be built is reported and exits 1 before any window is made.
        runtime = std::make_unique<Runtime>(program);
    } catch (const std::exception& error) {
        std::cerr << programName << ": cannot start: " << error.what() << '\n';
        return 1;
    }
    RealClock clock(*runtime);
    FormWindow window(*runtime, &clock);

    // The error is written to stderr at once; the dialog and the exit with 1 wait for the event
    // loop.
    runtime->setErrorHandler([&window](const RuntimeError& error) {
        const std::string description = describe(error);
        std::cerr << description << '\n';
        // Shown from the event loop, once the failed handler has returned.
        QMetaObject::invokeMethod(
            &window,
            [&window, text = qtext(description)] {
                QMessageBox::critical(&window, window.windowTitle(), text);
                QCoreApplication::exit(1);
            },
            Qt::QueuedConnection);
    });

    runtime->load();
    window.show();
    // Some platforms find out only here that they have no screen to show a window on.
    guard.reset();
    clock.rearm();
    return QApplication::exec();
}

}  // namespace

void ThunRTMain(const ProgramDescription& program) {
    // Holds any connection askX opens, disconnected by xcb_disconnect when reset or destroyed. It
    // is moved into run.
    XConnection x(nullptr, xcb_disconnect);
    const PlatformChoice choice = choosePlatform(qgetenv("QT_QPA_PLATFORM").toStdString(),
                                                 {[&x] { return askX(x); }, askWayland});
    if (!choice.platform) {
        std::cerr << noPlatformLine(programName, choice) << '\n';
        std::exit(1);
    }
    routeWaylandLog();
    // Qt is made to start exactly the platform chosen, whatever the variable held before.
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*choice.platform));
    std::exit(run(program, *choice.platform, std::move(x)));
}

}  // namespace forms
