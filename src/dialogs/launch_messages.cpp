#include "dialogs/launch_messages.h"

#include "text/number_text.h"

namespace pk {

std::wstring LaunchReasonText(const Failure& failure) {
    using What = Failure::What;
    switch (failure.what) {
        case What::NotANumber:
            return L"The window state \"" + failure.found + L"\" is not a number.";
        case What::NoProgram:
            return L"The command line does not begin with a program (a file ending in .exe).";
        case What::FolderMissing:
            return L"It does not exist.";
        case What::DriveNotReady:
            return L"Its drive is not ready.";
        case What::ShareUnreachable:
            return L"The network share does not answer.";
        case What::NotAFolder:
            return L"It is a file, not a folder.";
        case What::FolderUnreadable:
            return failure.reason.empty() ? L"It cannot be read." : failure.reason;
        case What::PathTooLong:
            return L"Its path is longer than the " + WholeNumberText(static_cast<int>(failure.limit)) +
                   L" characters Explorer takes, and the file system keeps no short form of it.";
        case What::NoAnswer:
            return NoAnswerReason(failure.limit);
        default:
            // The process or the shell refused: the system's words.
            return failure.reason;
    }
}

std::wstring StartFailureText(const StartFailure& failure) {
    if (failure.folder)
        return L"Explorer was not started, because this folder cannot be opened:\n\n" + *failure.folder + L"\n\n" +
               LaunchReasonText(failure.why);
    const wchar_t* what = failure.route == Route::ShellVerb
                              ? L"Explorer could not be started on this folder:\n\n"
                              : L"Explorer could not be started with this command line:\n\n";
    return what + failure.target + L"\n\n" + LaunchReasonText(failure.why);
}

std::wstring NoAnswerReason(unsigned milliseconds) {
    return L"Its drive or network share did not answer within " + WholeNumberText(static_cast<int>(milliseconds / 1000)) +
           L" seconds.";
}

std::wstring LaunchWaitText(const std::wstring& folder) {
    return L"Explorer starts as soon as this folder answers:\n\n" + folder;
}

}  // namespace pk
