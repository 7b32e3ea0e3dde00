#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

const wchar_t kMailboxClass[] = L"Pathkite.Requests";
const wchar_t kReplyClass[] = L"Pathkite.Reply";
// Posted by the mailbox to itself: the held requests may run.
constexpr UINT kWakeMessage = WM_APP + 0x41;

void RegisterOnce(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = proc;
    cls.hInstance = instance;
    cls.lpszClassName = name;
    RegisterClassExW(&cls);  // a second registration fails, harmlessly
}

}  // namespace

Win32Copies::~Win32Copies() {
    if (mailbox_) ::DestroyWindow(mailbox_);
}

std::wstring Win32Copies::GetCommandLineW() {
    const wchar_t* line = ::GetCommandLineW();
    return line ? line : L"";
}

std::uint32_t Win32Copies::GetCurrentProcessId() { return ::GetCurrentProcessId(); }

platform::Handle Win32Copies::FindMailbox() {
    return FromHandle(FindWindowExW(HWND_MESSAGE, nullptr, kMailboxClass, nullptr));
}

std::uint32_t Win32Copies::ProcessOfWindow(platform::Handle window) {
    DWORD process = 0;
    GetWindowThreadProcessId(ToHwnd(window), &process);
    return process;
}

platform::Handle Win32Copies::OpenProcess(std::uint32_t processId) {
    HANDLE process = processId ? ::OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
    return static_cast<platform::Handle>(reinterpret_cast<ULONG_PTR>(process));
}

bool Win32Copies::WaitForProcessEnd(platform::Handle process, unsigned milliseconds) {
    return WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(process)), milliseconds) ==
           WAIT_OBJECT_0;
}

bool Win32Copies::CloseProcessHandle(platform::Handle process) {
    return CloseHandle(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(process))) != FALSE;
}

bool Win32Copies::AllowSetForegroundWindow(std::uint32_t processId) {
    return ::AllowSetForegroundWindow(processId) != FALSE;
}

platform::Handle Win32Copies::CreateReplyWindow() {
    RegisterOnce(instance_, kReplyClass, &DefWindowProcW);
    HWND window = CreateWindowExW(0, kReplyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
    if (window) ChangeWindowMessageFilterEx(window, platform::kRequestReplyMessage, MSGFLT_ALLOW, nullptr);
    return FromHandle(window);
}

bool Win32Copies::DestroyWindow(platform::Handle window) { return ::DestroyWindow(ToHwnd(window)) != FALSE; }

platform::CopyDataAnswer Win32Copies::SendCopyData(platform::Handle to, platform::Handle from, std::uint32_t tag,
                                                   const std::string& bytes, unsigned milliseconds) {
    COPYDATASTRUCT data{tag, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
    DWORD_PTR answer = FALSE;
    // Without SMTO_ABORTIFHUNG: a copy whose thread is held up for a while
    // (starting Explorer under load) is waited for within the time given,
    // rather than taken for hung and the request lost at once.
    const LRESULT sent = SendMessageTimeoutW(ToHwnd(to), WM_COPYDATA, reinterpret_cast<WPARAM>(ToHwnd(from)),
                                             reinterpret_cast<LPARAM>(&data), SMTO_BLOCK, milliseconds, &answer);
    if (sent == 0) return platform::CopyDataAnswer::NoAnswer;
    if (answer == TRUE) return platform::CopyDataAnswer::Taken;
    if (answer == platform::kCopyDataBusy) return platform::CopyDataAnswer::Busy;
    return platform::CopyDataAnswer::Refused;
}

std::optional<std::uint32_t> Win32Copies::WaitForReply(platform::Handle replyWindow, std::uint32_t token,
                                                      unsigned milliseconds) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, ToHwnd(replyWindow), platform::kRequestReplyMessage,
                            platform::kRequestReplyMessage, PM_REMOVE)) {
            if (static_cast<std::uint32_t>(msg.wParam) == token) return static_cast<std::uint32_t>(msg.lParam);
        }
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= milliseconds) return std::nullopt;
        // Asleep until a message is posted or sent to this thread, or the time is up.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_POSTMESSAGE | QS_SENDMESSAGE);
    }
}

bool Win32Copies::PostReply(platform::Handle replyWindow, std::uint32_t token, std::uint32_t code) {
    // The window a request names is posted to only when it is a reply
    // window: any other process may send a request, and its answer must
    // never become a message to some other program's window.
    wchar_t cls[32] = L"";
    const int length = GetClassNameW(ToHwnd(replyWindow), cls, 32);
    if (length <= 0 || std::wstring(cls, static_cast<std::size_t>(length)) != kReplyClass) return false;
    return PostMessageW(ToHwnd(replyWindow), platform::kRequestReplyMessage, token, code) != FALSE;
}

bool Win32Copies::IsWindow(platform::Handle window) { return window && ::IsWindow(ToHwnd(window)) != FALSE; }

bool Win32Copies::CreateMailbox(MailboxHandlers handlers) {
    if (mailbox_) return true;
    handlers_ = std::move(handlers);
    RegisterOnce(instance_, kMailboxClass, &MailboxProc);
    mailbox_ = CreateWindowExW(0, kMailboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
    if (!mailbox_) return false;
    SetWindowLongPtrW(mailbox_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ChangeWindowMessageFilterEx(mailbox_, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
    return true;
}

bool Win32Copies::WakeMailbox() { return mailbox_ && PostMessageW(mailbox_, kWakeMessage, 0, 0) != FALSE; }

void Win32Copies::DestroyMailbox() {
    if (mailbox_) ::DestroyWindow(mailbox_);
    mailbox_ = nullptr;
}

LRESULT CALLBACK Win32Copies::MailboxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Copies*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!data || data->cbData > platform::kMaxCopyDataBytes || (data->cbData && !data->lpData)) return FALSE;
        const std::string bytes =
            data->cbData ? std::string(static_cast<const char*>(data->lpData), data->cbData) : std::string();
        if (!self->handlers_.received) return FALSE;
        switch (self->handlers_.received(static_cast<std::uint32_t>(data->dwData), bytes)) {
            case platform::CopyDataAnswer::Taken: return TRUE;
            case platform::CopyDataAnswer::Busy: return static_cast<LRESULT>(platform::kCopyDataBusy);
            default: return FALSE;
        }
    }
    if (self && message == kWakeMessage) {
        if (self->handlers_.woken) self->handlers_.woken();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace pk::win32
