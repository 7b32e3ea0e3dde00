#pragma once
// A launch that waits for its folder without holding up the window: the
// folder is looked at off the window's thread; after two seconds without an
// answer the waiting window shows which folder it waits for, with Cancel;
// Explorer starts when the folder answers, and after thirty seconds without
// one the launch is given up and told once. One launch waits at a time: a
// launch of the same folder meanwhile joins it (nothing new starts), and
// any other starts nothing while the waiting window is up.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/launch_wait.h"
#include "launch/launch_plan.h"
#include "launch/launcher.h"
#include "platform/ui/toolkit.h"
#include "program/program.h"

namespace pk {

class LaunchWaiting {
public:
    // Who asked for a launch: `told` hears whether Explorer started (before
    // a failure is told), and `wanted` says whether the launch is still
    // wanted (a request whose sender gave up is not); either may be empty.
    struct Party {
        std::function<void(bool started)> told;
        std::function<bool()> wanted;
    };

    LaunchWaiting(Program& program, ui::Window& owner, LaunchWaitWindow& window, unsigned firstTimer,
                  unsigned lastTimer);

    void Start(const LaunchPlan& plan, Party party);
    bool Waiting() const { return pending_.has_value(); }
    // The owner's timer fired.
    void Tick(unsigned id);
    // A launch that failed, to be told once (by the owner).
    std::function<void(const StartFailure& failure)> OnFailed;
    // A wait ended, however: what it held back may go on.
    std::function<void()> OnEnded;

private:
    struct Pending {
        unsigned ticket = 0;
        std::wstring folder;
        LaunchPlan plan;
        std::vector<Party> parties;
    };
    void Answered(unsigned ticket, const std::optional<StartFailure>& failure, const LaunchPlan& checked);
    void Cancel();
    // The wait is over: no timers, no window; what was waiting.
    Pending End();
    // Tells every party, then the failure when someone still wants it.
    void Conclude(std::vector<Party> parties, const std::optional<StartFailure>& failure);
    static bool AnyWanted(const std::vector<Party>& parties);
    // Starts Explorer by the plan, now.
    std::optional<StartFailure> Run(const LaunchPlan& plan);

    Program& program_;
    ui::Window& owner_;
    LaunchWaitWindow& window_;
    unsigned firstTimer_, lastTimer_;
    unsigned tickets_ = 0;
    std::optional<Pending> pending_;
};

}  // namespace pk
