/*
 * Runs one form. It builds the form from the program's definition and binds each handler to the
 * load event, or to a control's Click or Timer event. It drives the timers from a simulated clock
 * held in now_. Each outside event (load, click, advance, fireDueAt) first refuses to run inside a
 * handler, then reaches handlers through dispatch. On a run-time error, dispatch keeps the error,
 * stops all timers, calls the after-event hook and reports the error. As the form's observer, the
 * runtime reschedules a timer whenever its Enabled or Interval is written.
 */
#include "runtime.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>

#include "definition_reader.h"

namespace forms {

Runtime::Runtime(const ProgramDescription& program) : program_(program) {
    // A picture name counts as present only where the program holds non-empty bytes under that
    // name.
    form_ = DefinitionReader::read(
        program_.definition, [this](std::string_view name) { return !picture(name).empty(); });

    std::vector<Control*> timers;
    for (const auto& c : form_->controls()) {
        if (c->controlClass() == ControlClass::Timer) timers.push_back(c.get());
    }
    scheduler_ = std::make_unique<TimerScheduler>(std::move(timers));

    for (const auto& [name, handler] : program_.handlers) {
        if (name == "Form_Load") {
            loadHandler_ = handler;
            continue;
        }
        // The split falls at the last underscore, so "my_btn_Click" binds control "my_btn" to
        // event "Click". A name with no underscore, an unknown control, another event, or Timer on
        // a control that is not a timer throws.
        const std::size_t underscore = name.rfind('_');
        const Control* control = underscore == std::string_view::npos
                                     ? nullptr
                                     : form_->find(name.substr(0, underscore));
        const std::string_view event =
            underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
        if (control != nullptr && event == "Click") {
            clickHandlers_[control] = handler;
        } else if (control != nullptr && event == "Timer" &&
                   control->controlClass() == ControlClass::Timer) {
            timerHandlers_[control] = handler;
        } else {
            throw std::invalid_argument("handler " + std::string(name) +
                                        " names no event of a control of the form");
        }
    }

    // The default seed for rtcRandomize is the system clock's tick count since the epoch.
    seedClock_ = [] {
        return static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
    };
    onError_ = [](const RuntimeError& error) { std::cerr << describe(error) << '\n'; };
    form_->addObserver(this);
}

Runtime::~Runtime() {
    form_->removeObserver(this);
}

// A linear search; where two pictures share a name, the first listed wins.
std::string_view Runtime::picture(std::string_view name) const {
    for (const auto& [file, bytes] : program_.pictures) {
        if (file == name) return bytes;
    }
    return {};
}

void Runtime::load() {
    refuseInsideHandler();
    // Load runs at most once; later calls do nothing.
    if (loaded_) return;
    loaded_ = true;
    if (loadHandler_ != nullptr) dispatch(loadHandler_);
}

bool Runtime::click(std::string_view name) {
    refuseInsideHandler();
    Control* control = form_->find(name);
    // Nothing runs, and false comes back, for an unknown name, a halted runtime, a control with no
    // Click handler, or a control hidden or disabled itself or through a container.
    if (control == nullptr || halted()) return false;
    const auto handler = clickHandlers_.find(control);
    if (handler == clickHandlers_.end()) return false;
    if (!control->shownWithContainers() || !control->enabledWithContainers()) return false;
    dispatch(handler->second);
    return true;
}

// Each timer due by now_ + ms fires in due order, with now_ set to its due time first. For
// example, timers of 300 and 500 ms started at 0 and advanced by 1000 fire at 300, 500, 600, 900
// and 1000. Since now_ never moves back, a due time already past fires at the current now_.
void Runtime::advance(Millis ms) {
    refuseInsideHandler();
    const Millis target = now_ + ms;
    while (!halted()) {
        const auto due = scheduler_->nextDue();
        if (!due || *due > target) break;
        now_ = std::max(now_, *due);
        // Never null here: now_ is at least the due time just found.
        fire(*scheduler_->dueBy(now_));
    }
    now_ = std::max(now_, target);
}

void Runtime::fireDueAt(Millis now) {
    refuseInsideHandler();
    now_ = std::max(now_, now);
    // Each timer due now fires once; one that a handler before it stopped, or moved past now,
    // does not.
    for (Control* timer : scheduler_->allDueBy(now_)) {
        // The list was taken before any handler ran, so each timer is checked again. One stopped
        // or moved past now by an earlier handler is skipped.
        if (halted()) return;
        const auto due = scheduler_->nextDue(*timer);
        if (due && *due <= now_) fire(*timer);
    }
}

std::optional<Millis> Runtime::nextDue() const {
    // Once halted, no timer is reported due.
    if (halted()) return std::nullopt;
    return scheduler_->nextDue();
}

std::optional<Millis> Runtime::nextDue(const Control& timer) const {
    if (halted()) return std::nullopt;
    return scheduler_->nextDue(timer);
}

void Runtime::rtcRandomize() {
    random_.seed(seedClock_());
}

void Runtime::fire(Control& timer) {
    // The scheduler moves the timer's due time before the handler runs, so a handler that writes
    // Interval counts from this firing.
    scheduler_->fired(timer, now_);
    const auto handler = timerHandlers_.find(&timer);
    if (handler != timerHandlers_.end()) {
        dispatch(handler->second);
    } else if (afterEvent_) {
        afterEvent_();
    }
}

// Refused before anything moves, so a refused event leaves no trace: no time passes, no timer
// counts as fired, the form is not marked loaded.
void Runtime::refuseInsideHandler() const {
    if (inHandler_) throw std::logic_error("an event was raised inside a handler");
}

void Runtime::dispatch(Handler handler) {
    if (halted()) return;
    refuseInsideHandler();
    {
        // Cleared however the handler ends, so that an exception other than a run-time error
        // passing out of it leaves the runtime taking events.
        struct Running {
            bool& flag;
            explicit Running(bool& f) : flag(f) { flag = true; }
            ~Running() { flag = false; }
        } running{inHandler_};
        try {
            handler(*this);
        } catch (const RuntimeError& error) {
            error_ = error;
            // Stopping the scheduler ends every later timer firing.
            scheduler_->stopAll();
        }
    }
    // The writes a failed handler made before its error stand, and the window shows them
    // before the error is reported over it.
    if (afterEvent_) afterEvent_();
    if (error_) onError_(*error_);
}

void Runtime::propertyWritten(const Control& control, Property property) {
    if (control.controlClass() == ControlClass::Timer &&
        (property == Property::Enabled || property == Property::Interval)) {
        // Only Enabled and Interval on a timer change its schedule; the change counts from the
        // current simulated time.
        scheduler_->written(control, now_);
    }
}

}  // namespace forms
