#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

const wchar_t kAnswersClass[] = L"Pathkite.Answers";
constexpr UINT kAnswerMessage = WM_APP + 0x41;

// One question: made on the window's thread, handed to its worker, and
// handed back in the answer's message, where it is freed. Only one thread
// holds it at a time.
struct Question {
    std::function<void()> work;
    std::function<void()> answered;
    HWND answers = nullptr;
};

DWORD WINAPI Work(void* parameter) {
    auto* question = static_cast<Question*>(parameter);
    // A drive without a medium is not asked for one: no system prompt.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    question->work();
    // The window is gone only when the program ends: nobody waits then.
    if (!PostMessageW(question->answers, kAnswerMessage, 0, reinterpret_cast<LPARAM>(question))) delete question;
    return 0;
}

}  // namespace

Win32Workers::~Win32Workers() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK Win32Workers::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAnswerMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* question = reinterpret_cast<Question*>(lParam);
    const std::function<void()> answered = std::move(question->answered);
    delete question;
    if (answered) answered();
    return 0;
}

void Win32Workers::Ask(const std::wstring&, std::function<void()> work, std::function<void()> answered) {
    if (!window_) {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = &Win32Workers::Proc;
        cls.hInstance = instance_;
        cls.lpszClassName = kAnswersClass;
        RegisterClassExW(&cls);
        window_ = CreateWindowExW(0, kAnswersClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
    }
    auto* question = new Question{std::move(work), std::move(answered), window_};
    HANDLE thread = window_ ? CreateThread(nullptr, 64 * 1024, &Work, question, STACK_SIZE_PARAM_IS_A_RESERVATION,
                                           nullptr)
                            : nullptr;
    if (thread) {
        // Never waited for: the handle goes at once, the thread runs on.
        CloseHandle(thread);
        return;
    }
    // No thread (or no window) to spare: asked here, answered at once.
    question->work();
    const std::function<void()> done = std::move(question->answered);
    delete question;
    if (done) done();
}

}  // namespace pk::win32
