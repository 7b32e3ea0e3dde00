/*
 * Words the messages about a slow folder from a time or a path.
 */
#include "launch/waits.h"

#include "text/number_text.h"

namespace pk {

std::wstring NoAnswerReason(unsigned milliseconds) {
    // Part seconds are dropped: 2999 reads as 2.
    return L"Its drive or network share did not answer within " + WholeNumberText(static_cast<int>(milliseconds / 1000)) +
           L" seconds.";
}

std::wstring LaunchWaitText(const std::wstring& folder) {
    return L"Explorer starts as soon as this folder answers:\n\n" + folder;
}

}  // namespace pk
