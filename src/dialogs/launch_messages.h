#pragma once
// The user's words for a launch that did not start, written from its
// failure record, and for a drive or share that keeps the program waiting.

#include <string>

#include "launch/launcher.h"
#include "platform/failure.h"

namespace pk {

// Why a launch, or a folder's look, failed: the folder's state in the
// user's words, or the system's reason.
std::wstring LaunchReasonText(const Failure& failure);

// The whole message of a launch that did not start: the folder that
// cannot be opened, or what could not be started, and why.
std::wstring StartFailureText(const StartFailure& failure);

// The reason given for a drive or share that did not answer in time.
std::wstring NoAnswerReason(unsigned milliseconds);

// Behind a folder's row in the folder list while it is being read.
inline const wchar_t kWaitingNote[] = L" (waiting for an answer\u2026)";

// The waiting window's words about the folder a launch waits for.
std::wstring LaunchWaitText(const std::wstring& folder);

}  // namespace pk
