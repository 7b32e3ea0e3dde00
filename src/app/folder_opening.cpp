#include "app/folder_opening.h"

#include <memory>
#include <vector>

#include "dialogs/launch_messages.h"
#include "launch/waits.h"
#include "pickup/handed_folder.h"

namespace pk {

FolderOpening::FolderOpening(ui::Window& window, ui::FolderList& list, platform::FileSystem& fileSystem,
                             platform::FolderProbe& probe, platform::Workers& workers, unsigned timerId)
    : window_(window), list_(list), fileSystem_(fileSystem), probe_(probe), workers_(workers), timerId_(timerId) {}

FolderOpening::Current FolderOpening::End() {
    Current ended = std::move(*current_);
    current_.reset();
    window_.StopTimer(timerId_);
    window_.EndWork();
    return ended;
}

void FolderOpening::Open(const std::wstring& path, Done done) {
    if (current_) {
        // The folder wanted now takes the place of the one waited for.
        Current dropped = End();
        list_.EndWaiting();
        if (dropped.done) dropped.done(Outcome::Dropped, {});
    }
    platform::SystemError error;
    const auto target = list_.TargetOf(path, &error);
    if (!target) {
        if (done) done(Outcome::Failed, error);
        return;
    }
    Begin({*target}, false, std::move(done));
}

void FolderOpening::OpenFirstFolderOf(const std::vector<std::wstring>& items, Done done) {
    if (current_) {
        Current dropped = End();
        list_.EndWaiting();
        if (dropped.done) dropped.done(Outcome::Dropped, {});
    }
    std::vector<std::wstring> targets;
    platform::SystemError error{3, L"No folder is named."};
    for (const std::wstring& item : items)
        if (const auto target = list_.TargetOf(item, targets.empty() ? &error : nullptr)) targets.push_back(*target);
    if (targets.empty()) {
        if (done) done(Outcome::Failed, error);
        return;
    }
    Begin(targets, true, std::move(done));
}

void FolderOpening::Begin(const std::vector<std::wstring>& targets, bool findFolder, Done done) {
    const unsigned ticket = ++tickets_;
    current_ = Current{ticket, std::move(done)};
    list_.ShowWaiting(targets.front(), kWaitingNote);
    window_.BeginWork();
    window_.StartTimer(timerId_, kAnswerMilliseconds);

    struct Answer {
        bool ok = false;
        std::wstring folder;
        std::vector<std::wstring> subfolders;
        platform::SystemError error;
    };
    auto answer = std::make_shared<Answer>();
    platform::FileSystem& fileSystem = fileSystem_;
    platform::FolderProbe& probe = probe_;
    workers_.Ask(
        targets.front(),
        [answer, &fileSystem, &probe, targets, findFolder] {
            answer->folder = targets.front();
            if (findFolder) {
                FolderOfItems found = FirstFolderOf(probe, targets);
                if (!found.folder) {
                    answer->error = std::move(found.error);
                    return;
                }
                answer->folder = *found.folder;
            }
            answer->ok = ui::FolderList::ReadSubfolders(fileSystem, answer->folder, answer->subfolders, answer->error);
        },
        [this, answer, ticket] {
            // Given up, or another folder is wanted now: dropped.
            if (!current_ || current_->ticket != ticket) return;
            Current answered = End();
            if (answer->ok)
                list_.ShowFolder(answer->folder, std::move(answer->subfolders));
            else
                list_.EndWaiting();
            if (answered.done) answered.done(answer->ok ? Outcome::Opened : Outcome::Failed, answer->error);
        });
}

void FolderOpening::Tick(unsigned id) {
    if (id != timerId_ || !current_) return;
    Current late = End();
    list_.EndWaiting();
    if (late.done)
        late.done(Outcome::Failed, {platform::kErrorTimeout, NoAnswerReason(kAnswerMilliseconds)});
}

}  // namespace pk
