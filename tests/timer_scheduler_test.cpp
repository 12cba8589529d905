// When timers fire, on the simulated clock and on the real-clock path, run through the runtime.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "program.h"
#include "runtime.h"

namespace {

using forms::Long;
using forms::Millis;
using forms::Runtime;

// One handler call: the runtime's clock when the handler ran and which timer it was. The defaulted
// equality lets whole logs be compared with EXPECT_EQ.
struct Firing {
    Millis at;
    std::string timer;
    bool operator==(const Firing&) const = default;
};

// Prints a firing as, for example, "T1@20", so a failed log comparison shows each firing by timer
// and time.
std::ostream& operator<<(std::ostream& out, const Firing& f) {
    return out << f.timer << '@' << f.at;
}

enum class Write { Enable, Disable, Interval };

// A write to a timer's Enabled or Interval.
struct Change {
    // A view, filled in this file only from string literals, which outlive every test.
    std::string_view timer;
    Write write;
    // Read only for Write::Interval; enabling and disabling ignore it.
    Long value = 0;
};

// A change made between events at a moment, after the firings due at that moment.
struct Step {
    // Milliseconds since the runtime started, not a delay; the test advances by the difference, so
    // steps must come in rising order.
    Millis at;
    Change change;
};

// A change a timer's handler makes each time the timer fires.
struct Reaction {
    // The name of the timer whose firing triggers the change, matched against the name record is
    // given.
    std::string_view firing;
    Change change;
};

// Kept global because the handlers are plain functions that receive only the Runtime, so they
// cannot capture a test's state. TimerLog empties both before each test.
std::vector<Firing> firings;
std::vector<Reaction> reactions;

// Looks the timer up by name on the runtime's form. The write goes through the control's setters,
// as a handler's would, so the runtime sees it as a change made at runtime.now().
void apply(Runtime& runtime, const Change& change) {
    forms::Control& timer = runtime.form().control(change.timer);
    switch (change.write) {
        case Write::Enable:
            timer.setEnabled(forms::True);
            break;
        case Write::Disable:
            timer.setEnabled(forms::False);
            break;
        case Write::Interval:
            timer.setInterval(change.value);
            break;
    }
}

// Logs the firing first, then makes each matching reaction's change in list order. The writes
// therefore happen inside the handler, while the runtime is still handling that firing.
void record(Runtime& runtime, std::string_view timer) {
    firings.push_back({runtime.now(), std::string(timer)});
    // Every matching reaction applies, not just the first, so one firing can make several writes.
    for (const Reaction& r : reactions) {
        if (r.firing == timer) apply(runtime, r.change);
    }
}

void onT1(Runtime& runtime) {
    record(runtime, "T1");
}
void onT2(Runtime& runtime) {
    record(runtime, "T2");
}

// A timer as the form text declares it. Enabled defaults to true because definition writes an
// Enabled line only for a disabled timer.
struct TimerSetup {
    std::string_view name;
    Long interval;
    bool enabled = true;
};

// A form holding the timers in the order given, each with its stored settings.
std::string definition(const std::vector<TimerSetup>& timers) {
    // For {{"T1", 20}, {"T2", 0}} this builds "Form Form1", "  Timer T1", "    Interval = 20", "
    // Timer T2", "    Interval = 0", one per line. The order of the timers here sets which fires
    // first when several are due at the same moment.
    std::string text = "Form Form1\n";
    for (const TimerSetup& t : timers) {
        text += "  Timer " + std::string(t.name) + "\n";
        text += "    Interval = " + std::to_string(t.interval) + "\n";
        if (!t.enabled) text += "    Enabled = False\n";
    }
    return text;
}

// Binds the handlers named T1_Timer and T2_Timer to onT1 and onT2. The text is passed as a view,
// so each test keeps its string in a named local declared before the Runtime.
forms::ProgramDescription program(std::string_view text) {
    return {text, {}, {{"T1_Timer", onT1}, {"T2_Timer", onT2}}};
}

class TimerLog : public ::testing::Test {
protected:
    void SetUp() override {
        firings.clear();
        reactions.clear();
    }
    // Only the reactions are cleared here. A reaction left over would make writes in the next
    // test's handlers before that test's SetUp runs, while the firing log is emptied at SetUp.
    void TearDown() override { reactions.clear(); }
};

struct Scenario {
    std::string name;
    std::vector<TimerSetup> timers;  // always T1 and T2, in definition order
    std::vector<Step> steps;
    std::vector<Reaction> reactions;
    // The moment the scenario ends, counted from the start like Step::at. The test checks that the
    // clock lands on it exactly.
    Millis span;
    std::vector<Firing> expected;
};

std::ostream& operator<<(std::ostream& out, const Scenario& s) {
    return out << s.name;
}

// Combines TimerLog's clearing of the shared log with the scenario parameter.
class TimerScenarioTest : public TimerLog, public ::testing::WithParamInterface<Scenario> {};

// Each scenario's firings over its span are exactly the expected ones, in order.
TEST_P(TimerScenarioTest, FiresAsScheduled) {
    const Scenario& s = GetParam();
    const std::string text = definition(s.timers);
    Runtime runtime(program(text));
    // Set before load, so the very first firing already triggers the scenario's reactions.
    reactions = s.reactions;
    runtime.load();
    for (const Step& step : s.steps) {
        // For a step at the current moment this advances by zero; the change then comes after the
        // firings already due at that moment.
        runtime.advance(step.at - runtime.now());
        apply(runtime, step.change);
    }
    // Runs on from the last step to the span, and the firings at the span itself count. In
    // EveryInterval the firing at 100 is logged.
    runtime.advance(s.span - runtime.now());
    EXPECT_EQ(runtime.now(), s.span);
    EXPECT_EQ(firings, s.expected);
}

const Change t1Enable{"T1", Write::Enable};
const Change t1Disable{"T1", Write::Disable};
Change t1Interval(Long ms) {
    return {"T1", Write::Interval, ms};
}

// Worked cases. In ChangedIntervalCountsFromLastFiring, T1 fires at 100; at 150 Interval 70 counts
// from that firing, giving 170 and then 240. In ChangedIntervalCountsFromStart nothing has fired
// by 500, so 550 counts from 0. In ChangedIntervalAlreadyDueFiresAtOnce, 0 + 20 has already passed
// at 500, so T1 fires at 500, then 520. In EnablingAnotherFromAHandler, T1's handler enables T2 at
// 50, and T2 counts from there: 70, 90, 110.
INSTANTIATE_TEST_SUITE_P(
    Rules, TimerScenarioTest,
    ::testing::Values(
        Scenario{"EveryInterval",
                 {{"T1", 20}, {"T2", 0}},
                 {},
                 {},
                 100,
                 {{20, "T1"}, {40, "T1"}, {60, "T1"}, {80, "T1"}, {100, "T1"}}},
        Scenario{"ZeroOrNegativeIntervalNeverFires", {{"T1", 0}, {"T2", -5}}, {}, {}, 1000, {}},
        Scenario{"IntervalZeroStopsARunningTimer",
                 {{"T1", 20}, {"T2", 0}},
                 {{50, t1Interval(0)}},
                 {},
                 200,
                 {{20, "T1"}, {40, "T1"}}},
        Scenario{"APositiveIntervalAfterZeroCountsFromThen",
                 {{"T1", 20}, {"T2", 0}},
                 {{50, t1Interval(0)}, {70, t1Interval(30)}},
                 {},
                 140,
                 {{20, "T1"}, {40, "T1"}, {100, "T1"}, {130, "T1"}}},
        Scenario{"NegativeIntervalStopsARunningTimer",
                 {{"T1", 20}, {"T2", 0}},
                 {{50, t1Interval(-5)}},
                 {},
                 200,
                 {{20, "T1"}, {40, "T1"}}},
        Scenario{"EnablingStartsTheCountThen",
                 {{"T1", 30, false}, {"T2", 0}},
                 {{45, t1Enable}},
                 {},
                 140,
                 {{75, "T1"}, {105, "T1"}, {135, "T1"}}},
        Scenario{"EnablingAnEnabledTimerKeepsPhase",
                 {{"T1", 20}, {"T2", 0}},
                 {{30, t1Enable}, {50, t1Enable}},
                 {},
                 70,
                 {{20, "T1"}, {40, "T1"}, {60, "T1"}}},
        Scenario{"EqualIntervalKeepsPhase",
                 {{"T1", 20}, {"T2", 0}},
                 {{30, t1Interval(20)}, {50, t1Interval(20)}},
                 {},
                 70,
                 {{20, "T1"}, {40, "T1"}, {60, "T1"}}},
        Scenario{"RewritingAnothersUnchangedIntervalInStep",
                 {{"T1", 20}, {"T2", 20}},
                 {},
                 {{"T1", {"T2", Write::Interval, 20}}},
                 60,
                 {{20, "T1"}, {20, "T2"}, {40, "T1"}, {40, "T2"}, {60, "T1"}, {60, "T2"}}},
        Scenario{"RewritingAnothersUnchangedIntervalOutOfStep",
                 {{"T1", 7}, {"T2", 20}},
                 {},
                 {{"T1", {"T2", Write::Interval, 20}}},
                 45,
                 {{7, "T1"},
                  {14, "T1"},
                  {20, "T2"},
                  {21, "T1"},
                  {28, "T1"},
                  {35, "T1"},
                  {40, "T2"},
                  {42, "T1"}}},
        Scenario{"ChangedIntervalCountsFromLastFiring",
                 {{"T1", 100}, {"T2", 0}},
                 {{150, t1Interval(70)}},
                 {},
                 250,
                 {{100, "T1"}, {170, "T1"}, {240, "T1"}}},
        Scenario{"ChangedIntervalCountsFromStart",
                 {{"T1", 600}, {"T2", 0}},
                 {{500, t1Interval(550)}},
                 {},
                 1200,
                 {{550, "T1"}, {1100, "T1"}}},
        Scenario{"ChangedIntervalAlreadyDueFiresAtOnce",
                 {{"T1", 600}, {"T2", 0}},
                 {{500, t1Interval(20)}},
                 {},
                 560,
                 {{500, "T1"}, {520, "T1"}, {540, "T1"}, {560, "T1"}}},
        Scenario{"HandlerShorteningItsOwnInterval",
                 {{"T1", 100}, {"T2", 0}},
                 {},
                 {{"T1", t1Interval(30)}},
                 200,
                 {{100, "T1"}, {130, "T1"}, {160, "T1"}, {190, "T1"}}},
        Scenario{"IntervalWrittenWhileDisabledCountsFromEnabling",
                 {{"T1", 20, false}, {"T2", 0}},
                 {{10, t1Interval(50)}, {30, t1Enable}},
                 {},
                 140,
                 {{80, "T1"}, {130, "T1"}}},
        Scenario{"SameMomentFollowsDefinitionOrder",
                 {{"T2", 20}, {"T1", 30}},
                 {},
                 {},
                 60,
                 {{20, "T2"}, {30, "T1"}, {40, "T2"}, {60, "T2"}, {60, "T1"}}},
        Scenario{"DisablingStopsFirings",
                 {{"T1", 20}, {"T2", 0}},
                 {{50, t1Disable}},
                 {},
                 200,
                 {{20, "T1"}, {40, "T1"}}},
        Scenario{"ReenablingRestartsTheCount",
                 {{"T1", 20}, {"T2", 0}},
                 {{50, t1Disable}, {55, t1Enable}},
                 {},
                 100,
                 {{20, "T1"}, {40, "T1"}, {75, "T1"}, {95, "T1"}}},
        Scenario{"DisablingItselfInItsHandler",
                 {{"T1", 20}, {"T2", 0}},
                 {},
                 {{"T1", t1Disable}},
                 200,
                 {{20, "T1"}}},
        Scenario{"EnablingAnotherFromAHandler",
                 {{"T1", 50}, {"T2", 20, false}},
                 {},
                 {{"T1", {"T2", Write::Enable}}},
                 120,
                 {{50, "T1"}, {70, "T2"}, {90, "T2"}, {100, "T1"}, {110, "T2"}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// Over a long game a 20 ms timer fires exactly once per period, however the clock is stepped.
TEST_F(TimerLog, LongRunFiresTheExactCount) {
    const std::string text = definition({{"T1", 20}, {"T2", 0}});
    Runtime runtime(program(text));
    // 300'000 / 20 gives 15'000 firings. Steps of 7 ms do not divide 20, so most firings fall
    // inside a step rather than at its end. The min makes the last step 1 ms, because 42'857 × 7
    // is 299'999.
    constexpr Millis span = 300'000;
    while (runtime.now() < span) runtime.advance(std::min<Millis>(7, span - runtime.now()));
    ASSERT_EQ(firings.size(), static_cast<std::size_t>(span / 20));
    for (std::size_t i = 0; i < firings.size(); ++i) {
        // The i-th firing sits at exactly (i + 1) × 20, so stepping the clock causes no drift.
        ASSERT_EQ(firings[i].at, static_cast<Millis>(i + 1) * 20) << "firing " << i;
    }
}

// On the real clock a timer that fell behind fires once and stays on its original phase.
TEST_F(TimerLog, RealClockCatchUpFiresOnceWithoutDrift) {
    const std::string text = definition({{"T1", 20}, {"T2", 0}});
    Runtime runtime(program(text));
    // fireDueAt takes an absolute clock reading. Nothing is due before 20.
    runtime.fireDueAt(19);
    EXPECT_TRUE(firings.empty());
    EXPECT_EQ(runtime.nextDue(), std::optional<Millis>(20));

    // At 75 the missed times 20, 40 and 60 give a single firing. The next due time is 80, the
    // first multiple of 20 after 75, not 75 + 20.
    runtime.fireDueAt(75);
    EXPECT_EQ(firings, (std::vector<Firing>{{75, "T1"}}));
    EXPECT_EQ(runtime.nextDue(), std::optional<Millis>(80));

    // 80 is due and fires; 99 is before the next due time of 100, so it fires nothing.
    runtime.fireDueAt(80);
    runtime.fireDueAt(99);
    EXPECT_EQ(firings, (std::vector<Firing>{{75, "T1"}, {80, "T1"}}));
    EXPECT_EQ(runtime.nextDue(), std::optional<Millis>(100));
}

// On the real clock each due timer fires once, in definition order, unless one before it stops it.
TEST_F(TimerLog, RealClockFiresEachDueTimerInOrder) {
    // T2 is declared first, so at 45 it fires before T1, even though both have been due since 20
    // and 40.
    const std::string text = definition({{"T2", 20}, {"T1", 20}});
    Runtime runtime(program(text));
    runtime.fireDueAt(45);
    EXPECT_EQ(firings, (std::vector<Firing>{{45, "T2"}, {45, "T1"}}));

    // At 60 T2's handler disables T1 before T1's turn, so T1, due at 60 as well, does not fire.
    reactions = {{"T2", {"T1", Write::Disable}}};
    runtime.fireDueAt(60);
    EXPECT_EQ(firings, (std::vector<Firing>{{45, "T2"}, {45, "T1"}, {60, "T2"}}));
}

struct WakeCase {
    std::string name;
    std::vector<TimerSetup> timers;
    Reaction reaction;  // what a handler writes during the wake
    Millis wake;
    std::vector<Firing> fired;         // in that wake
    // Read through the per-control nextDue; nullopt where T2 can no longer fire.
    std::optional<Millis> t2DueAfter;  // T2's due time after it
};

std::ostream& operator<<(std::ostream& out, const WakeCase& c) {
    return out << c.name;
}

class RealClockWakeTest : public TimerLog, public ::testing::WithParamInterface<WakeCase> {};

// In one wake of the real clock the timers due when it begins fire in order, each once; a write
// by a handler before one of them decides whether it still fires, and a timer the writes bring
// due waits for the next wake, which finds it due at once.
TEST_P(RealClockWakeTest, WritesDuringAWakeDecideWhatStillFires) {
    const WakeCase& c = GetParam();
    const std::string text = definition(c.timers);
    Runtime runtime(program(text));
    // The single reaction is always on T1, which fires first because it is declared before T2.
    reactions = {c.reaction};
    runtime.fireDueAt(c.wake);
    EXPECT_EQ(firings, c.fired);
    EXPECT_EQ(runtime.nextDue(runtime.form().control("T2")), c.t2DueAfter);
    // A second wake at the same reading, with the reactions gone. This happens only where the
    // first wake left T2 due at or before that reading. In TimerBroughtDueWaitsForTheNextWake,
    // T1's write at 30 makes T2 due at 0 + 10, so the second wake fires it at 30.
    if (c.t2DueAfter && *c.t2DueAfter <= c.wake) {
        reactions.clear();
        runtime.fireDueAt(c.wake);
        EXPECT_EQ(firings.back(), (Firing{c.wake, "T2"}));
    }
}

// T1's handler writes T2's Interval. For 7 at a wake at 20, T2 still fires in that wake and is
// next due at 21, the first multiple of 7 after 20.
Reaction t1WritesT2Interval(Long ms) {
    return {"T1", {"T2", Write::Interval, ms}};
}

INSTANTIATE_TEST_SUITE_P(Writes, RealClockWakeTest,
                         ::testing::Values(WakeCase{"LaterTimerPushedPastTheWake",
                                                    {{"T1", 20}, {"T2", 20}},
                                                    t1WritesT2Interval(50),
                                                    20,
                                                    {{20, "T1"}},
                                                    50},
                                           WakeCase{"LaterTimerDisabled",
                                                    {{"T1", 20}, {"T2", 20}},
                                                    {"T1", {"T2", Write::Disable}},
                                                    20,
                                                    {{20, "T1"}},
                                                    std::nullopt},
                                           WakeCase{"LaterTimerShortenedFiresOnceOnItsNewPhase",
                                                    {{"T1", 20}, {"T2", 20}},
                                                    t1WritesT2Interval(7),
                                                    20,
                                                    {{20, "T1"}, {20, "T2"}},
                                                    21},
                                           WakeCase{"LaterTimerRewrittenUnchanged",
                                                    {{"T1", 20}, {"T2", 20}},
                                                    t1WritesT2Interval(20),
                                                    20,
                                                    {{20, "T1"}, {20, "T2"}},
                                                    40},
                                           WakeCase{"TimerBroughtDueWaitsForTheNextWake",
                                                    {{"T1", 30}, {"T2", 50}},
                                                    t1WritesT2Interval(10),
                                                    30,
                                                    {{30, "T1"}},
                                                    10},
                                           WakeCase{"TimerEnabledCountsFromTheWake",
                                                    {{"T1", 30}, {"T2", 5, false}},
                                                    {"T1", {"T2", Write::Enable}},
                                                    30,
                                                    {{30, "T1"}},
                                                    35}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) {
                             return info.param.name;
                         });

// The real clock never goes back: an earlier reading changes nothing.
TEST_F(TimerLog, RealClockNeverGoesBack) {
    const std::string text = definition({{"T1", 20}, {"T2", 0}});
    Runtime runtime(program(text));
    runtime.fireDueAt(100);
    // A reading below the clock's current time leaves it at 100, and fires nothing.
    runtime.fireDueAt(50);
    EXPECT_EQ(runtime.now(), 100);
    EXPECT_EQ(firings, (std::vector<Firing>{{100, "T1"}}));
    EXPECT_EQ(runtime.nextDue(), std::optional<Millis>(120));
}

// Each timer's own due time is when it fires next, through a changed Interval and a fall behind
// on the real clock; one that cannot fire has none.
TEST_F(TimerLog, EachTimerTellsWhenItIsDue) {
    const std::string text = definition({{"T1", 20}, {"T2", 30, false}});
    Runtime runtime(program(text));
    const forms::Control& t1 = runtime.form().control("T1");
    const forms::Control& t2 = runtime.form().control("T2");
    // T2 is disabled in the form text, so it has no due time.
    EXPECT_EQ(runtime.nextDue(t1), std::optional<Millis>(20));
    EXPECT_EQ(runtime.nextDue(t2), std::nullopt);

    runtime.advance(25);
    // At 25, T1 last fired at 20, so the new Interval 50 makes it due at 70. Enabling T2 at 25
    // makes it due at 25 + 30 = 55.
    apply(runtime, t1Interval(50));
    apply(runtime, {"T2", Write::Enable});
    EXPECT_EQ(runtime.nextDue(t1), std::optional<Millis>(70));
    EXPECT_EQ(runtime.nextDue(t2), std::optional<Millis>(55));

    // Far behind, each fires once, earliest due first, and passes over the due times it
    // missed: T1's 120 and 170.
    runtime.fireDueAt(200);
    EXPECT_EQ(firings, (std::vector<Firing>{{20, "T1"}, {200, "T2"}, {200, "T1"}}));
    EXPECT_EQ(runtime.nextDue(t1), std::optional<Millis>(220));
    // After 200 both keep their phases: T1 at 20 + 50k gives 220, and T2 at 25 + 30k gives 205.
    EXPECT_EQ(runtime.nextDue(t2), std::optional<Millis>(205));

    apply(runtime, {"T2", Write::Disable});
    EXPECT_EQ(runtime.nextDue(t2), std::nullopt);
    // One millisecond before T1's 220. Disabled T2's 205 has passed, yet it fires nothing, so the
    // log stays at three.
    runtime.fireDueAt(219);
    EXPECT_EQ(firings.size(), 3u);
    runtime.fireDueAt(220);
    EXPECT_EQ(firings.back(), (Firing{220, "T1"}));
}
}  // namespace
