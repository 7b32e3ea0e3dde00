#pragma once
// The program's warnings: a message box with the exclamation mark, captioned
// with the program's name, over the window it is about, or over none.

#include <string>

#include "platform/ui/toolkit.h"

namespace pk::ui {

// The caption of every message box the program shows.
inline constexpr wchar_t kMessageCaption[] = L"Pathkite";

inline void Warn(Window& owner, const std::wstring& text) {
    owner.GetBackend().MessageBox(&owner, text, kMessageCaption, kIconExclamation);
}

// For a process that has no window of its own to show it over.
inline void Warn(Backend& ui, const std::wstring& text) {
    ui.MessageBox(nullptr, text, kMessageCaption, kIconExclamation);
}

}  // namespace pk::ui
