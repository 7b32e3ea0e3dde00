#include "app/launch_waiting.h"

#include <cwctype>

#include "launch/folder_check.h"
#include "launch/waits.h"

namespace pk {

namespace {

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

void Tell(const LaunchWaiting::Party& party, bool started) {
    if (party.told) party.told(started);
}

}  // namespace

LaunchWaiting::LaunchWaiting(Program& program, ui::Window& owner, LaunchWaitWindow& window, unsigned firstTimer,
                             unsigned lastTimer)
    : program_(program), owner_(owner), window_(window), firstTimer_(firstTimer), lastTimer_(lastTimer) {
    window_.OnCancel = [this] { Cancel(); };
}

std::optional<StartFailure> LaunchWaiting::Run(const LaunchPlan& plan) {
    // A command line is started without the shell.
    if (plan.route == Route::ShellVerb) program_.JoinShellApartment();
    return RunLaunchPlan(program_.os.processes, program_.os.shell, plan);
}

bool LaunchWaiting::AnyWanted(const std::vector<Party>& parties) {
    for (const Party& party : parties)
        if (!party.wanted || party.wanted()) return true;
    return false;
}

void LaunchWaiting::Start(const LaunchPlan& plan, Party party) {
    const auto folder = PlanFolder(plan);
    if (pending_) {
        // The same folder: this launch is the one that waits already.
        if (folder && SameFolder(*folder, pending_->folder))
            pending_->parties.push_back(std::move(party));
        else
            Tell(party, false);
        return;
    }
    auto& os = program_.os;
    if (!folder) {
        // A launch that names no folder looks at none.
        Conclude({std::move(party)}, Run(plan));
        return;
    }
    const unsigned ticket = ++tickets_;
    pending_ = Pending{ticket, *folder, plan, {std::move(party)}};
    owner_.StartTimer(firstTimer_, kAnswerMilliseconds);
    owner_.StartTimer(lastTimer_, kLaunchWaitMilliseconds);
    AskPlanFolder(os.workers, os.folders, plan,
                  [this, ticket](const std::optional<StartFailure>& failure, const LaunchPlan& checked) {
                      Answered(ticket, failure, checked);
                  });
}

LaunchWaiting::Pending LaunchWaiting::End() {
    Pending ended = std::move(*pending_);
    pending_.reset();
    owner_.StopTimer(firstTimer_);
    owner_.StopTimer(lastTimer_);
    window_.Close();
    return ended;
}

void LaunchWaiting::Answered(unsigned ticket, const std::optional<StartFailure>& failure, const LaunchPlan& checked) {
    // Given up, cancelled or timed out: the answer is dropped.
    if (!pending_ || pending_->ticket != ticket) return;
    Pending answered = End();
    if (!AnyWanted(answered.parties)) {
        // Nobody waits for it any more (a sender that gave up): started for
        // nobody, it would only surprise.
        Conclude(std::move(answered.parties), std::nullopt);
        return;
    }
    Conclude(std::move(answered.parties), failure ? failure : Run(checked));
}

void LaunchWaiting::Tick(unsigned id) {
    if (!pending_) return;
    if (id == firstTimer_) {
        owner_.StopTimer(firstTimer_);
        window_.ShowFor(pending_->folder);
        return;
    }
    if (id != lastTimer_) return;
    Pending late = End();
    const LaunchPlan& plan = late.plan;
    Failure noAnswer(Failure::What::NoAnswer, late.folder);
    noAnswer.code = platform::kErrorTimeout;
    noAnswer.limit = kLaunchWaitMilliseconds;
    Conclude(std::move(late.parties),
             StartFailure{plan.route, plan.route == Route::ShellVerb ? plan.Folder : plan.CommandLine, noAnswer,
                          late.folder});
}

void LaunchWaiting::Cancel() {
    if (!pending_) return;
    Pending cancelled = End();
    for (const Party& party : cancelled.parties) Tell(party, false);
    if (OnEnded) OnEnded();
}

void LaunchWaiting::Conclude(std::vector<Party> parties, const std::optional<StartFailure>& failure) {
    const bool wanted = AnyWanted(parties);
    for (const Party& party : parties) Tell(party, wanted && !failure);
    if (failure && wanted && OnFailed) OnFailed(*failure);
    if (OnEnded) OnEnded();
}

}  // namespace pk
