/*
 * Schedules timers. Each timer has an entry in entries_ (definition order), places_ maps a control
 * to its index, and queue_ holds a (due time, index) pair for every entry that can fire. The set's
 * ordering thus gives the earliest due first, with ties in definition order. Every change goes
 * through update, which keeps queue_ matched to the entries. After stopAll, the queries return
 * nothing and fired does nothing.
 */
#include "timer_scheduler.h"

namespace forms {
namespace {

bool canFire(const Control& timer) {
    // Any Enabled value other than False counts as enabled.
    return timer.values().enabled != False && timer.values().interval >= 1;
}

}  // namespace

TimerScheduler::TimerScheduler(std::vector<Control*> timers) {
    entries_.reserve(timers.size());
    for (Control* t : timers) {
        places_.emplace(t, entries_.size());
        // Pushed as unable first, so the update below has no old slot to remove; the timer's first
        // due time is its Interval.
        entries_.push_back({t, false, 0, 0});
        // A timer enabled in the window definition counts from the start.
        update(entries_.back(), {t, canFire(*t), 0, t->values().interval});
    }
}

const TimerScheduler::Entry* TimerScheduler::entry(const Control& timer) const {
    const auto place = places_.find(&timer);
    return place == places_.end() ? nullptr : &entries_[place->second];
}

TimerScheduler::Entry* TimerScheduler::entry(const Control& timer) {
    return const_cast<Entry*>(static_cast<const TimerScheduler*>(this)->entry(timer));
}

void TimerScheduler::update(Entry& e, const Entry& next) {
    // The index comes from the entry's address, so e must be an element of entries_.
    const std::size_t place = std::size_t(&e - entries_.data());
    // Removed under the old due time before the entry changes, as that time is the set key.
    if (e.able) queue_.erase({e.due(), place});
    e = next;
    if (e.able) queue_.insert({e.due(), place});
}

void TimerScheduler::written(const Control& timer, Millis now) {
    Entry* e = entry(timer);
    if (e == nullptr) return;
    Entry next = *e;
    next.able = canFire(timer);
    next.interval = timer.values().interval;
    // Only a timer becoming able restarts its count. An able timer given a new Interval keeps its
    // anchor: anchor 1000 with Interval 100 at now 1300 is due at 1100 and fires at the next
    // chance.
    if (next.able && !e->able) next.anchor = now;
    update(*e, next);
}

std::optional<Millis> TimerScheduler::nextDue() const {
    if (stopped_ || queue_.empty()) return std::nullopt;
    return queue_.begin()->first;
}

std::optional<Millis> TimerScheduler::nextDue(const Control& timer) const {
    const Entry* e = entry(timer);
    if (stopped_ || e == nullptr || !e->able) return std::nullopt;
    return e->due();
}

Control* TimerScheduler::dueBy(Millis now) const {
    const auto due = nextDue();
    if (!due || *due > now) return nullptr;
    return entries_[queue_.begin()->second].timer;
}

std::vector<Control*> TimerScheduler::allDueBy(Millis now) const {
    std::vector<Control*> timers;
    if (stopped_) return timers;
    for (auto slot = queue_.begin(); slot != queue_.end() && slot->first <= now; ++slot) {
        timers.push_back(entries_[slot->second].timer);
    }
    return timers;
}

void TimerScheduler::fired(const Control& timer, Millis now) {
    Entry* e = entry(timer);
    if (stopped_ || e == nullptr || !e->able) return;
    Entry next = *e;
    next.anchor = e->due();
    if (next.due() <= now) {
        // Fell behind: skip the firings that were missed, keeping the phase.
        const Millis missed = (now - next.anchor) / next.interval;
        next.anchor += missed * next.interval;
    }
    update(*e, next);
}

}  // namespace forms
