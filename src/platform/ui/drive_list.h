#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/control.h"

namespace pk::ui {

// A drop-down list of the system's drives.
class DriveList : public Control {
public:
    // The drives are listed at once, each label as it comes: a drive that
    // does not answer is asked off the window's thread.
    DriveList(Window& parent, const LayoutRow& row, platform::FileSystem& fileSystem, platform::Workers& workers)
        : Control(parent, Kind::DriveList, row), fileSystem_(fileSystem), workers_(workers) {}
    void Accept(ControlVisitor& visitor) override { visitor.Visit(*this); }
    // The chosen drive as "c:".
    const std::wstring& Drive() const { return drive_; }
    // Takes the drive that a text begins with ("d:", "D:\Data", "d: [DATA]").
    // Fails, changing nothing, when the text names no drive of the system.
    // Raises Change when the drive differs from the one shown.
    bool SetDrive(const std::wstring& text);
    // The shown texts, "c: [LABEL]", and the drive of each.
    const std::vector<std::wstring>& Items() const { return items_; }
    int ListIndex() const;
    void UserSelect(int index);
    void Reset() override;
    std::function<void()> OnChange;

private:
    void AskLabel(std::size_t index, const std::wstring& root);
    platform::FileSystem& fileSystem_;
    platform::Workers& workers_;
    std::vector<std::wstring> items_;
    std::vector<std::wstring> drives_;
    std::wstring drive_;
    // Each load lists the drives anew; a label asked before it is dropped.
    unsigned listing_ = 0;
};

}  // namespace pk::ui
