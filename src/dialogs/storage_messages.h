#pragma once
// The user's words for what storage/ could not do, written from its
// failure records: what failed, where, the system's reason, and the state
// it left. And the question an import asks.

#include <string>

#include "platform/failure.h"
#include "platform/services.h"
#include "storage/favorites.h"
#include "storage/favorites_transfer.h"
#include "storage/slot_edits.h"

namespace pk {

// The system's words for a failure: those its call gave, else the
// system's words for its error number.
std::wstring SystemReason(platform::SystemInfo& system, const Failure& failure);

// A save as a favourite or a Delete that failed: what was refused, the
// system's reason, and the state the slot is left in.
std::wstring SaveFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure);
std::wstring DeleteFailureText(platform::SystemInfo& system, const std::wstring& name, const SlotFailure& failure);

// A favourite that cannot be started, naming it and what is wrong.
std::wstring BrokenFavoriteText(const std::wstring& name, const Failure& failure);

// A swap that failed: the refusal, the system's reason, what each place
// holds now (`firstName`, `secondName`: the two slots' names as the list
// showed them, the empty text for a free slot), and the settings of any
// favourite that no place holds whole any more, so that it can be saved
// again.
std::wstring SwapFailureText(platform::SystemInfo& system, const SwapFailure& failure, int first, int second,
                             const std::wstring& firstName, const std::wstring& secondName);

// A rename that the registry refused.
std::wstring RenameFailureText(platform::SystemInfo& system, const std::wstring& name, const Failure& failure);

// An export to `path` that failed.
std::wstring ExportFailureText(platform::SystemInfo& system, const std::wstring& path, const Failure& failure);
// A file at `path` that was not imported: it could not be read, or what is
// wrong in it (its first bad line named by number and text).
std::wstring ImportRefusedText(platform::SystemInfo& system, const std::wstring& path, const Failure& failure);
// An import from `path` that the registry refused part-way: the refused
// value, why, and what each of the ten slots holds now (read from it).
std::wstring ImportFailureText(platform::Registry& registry, platform::SystemInfo& system, const std::wstring& path,
                               const ImportFailure& failure);
// The confirmation an import asks for.
std::wstring ImportQuestion(const std::wstring& path);

// A Save as Default that failed.
// Starting with Windows could not be switched on (`on`) or off.
std::wstring StartupFailureText(platform::SystemInfo& system, bool on, const Failure& failure);

std::wstring DefaultsSaveFailureText(platform::SystemInfo& system, const Failure& failure);

}  // namespace pk
