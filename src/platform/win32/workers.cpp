#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

const wchar_t kAnswersClass[] = L"Pathkite.Answers";
constexpr UINT kAnswerMessage = WM_APP + 0x41;

// How long the window's thread waits for an answer before it goes on
// without it: a frame. A drive that answers within it is answered within
// the call that asks, as if read there, so that a window shows a local
// folder at once, with no waiting row drawn and taken back.
constexpr DWORD kFrameMilliseconds = 16;

// Who answers a question: the asker, which waits a frame for it, or, once
// the asker has gone on, the answer's message.
enum : LONG { kAsked = 0, kAnsweredInTime = 1, kAnswerPosted = 2 };

// One question: made on the window's thread, handed to its worker, and
// handed back either to the asker that still waits or in the answer's
// message, where it is freed. Only one thread holds it at a time: the one
// that moved `state` away from kAsked decides.
struct Question {
    std::function<void()> work;
    std::function<void()> answered;
    HWND answers = nullptr;
    volatile LONG state = kAsked;
};

DWORD WINAPI Work(void* parameter) {
    auto* question = static_cast<Question*>(parameter);
    // A drive without a medium is not asked for one: no system prompt.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    question->work();
    // The asker still waits: it takes the answer, and the question is no
    // longer this thread's to touch.
    if (InterlockedCompareExchange(&question->state, kAnsweredInTime, kAsked) == kAsked) return 0;
    // The window is gone only when the program ends: nobody waits then.
    if (!PostMessageW(question->answers, kAnswerMessage, 0, reinterpret_cast<LPARAM>(question))) delete question;
    return 0;
}

void AnswerHere(Question* question) {
    const std::function<void()> done = std::move(question->answered);
    delete question;
    if (done) done();
}

}  // namespace

Win32Workers::~Win32Workers() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK Win32Workers::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAnswerMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
    AnswerHere(reinterpret_cast<Question*>(lParam));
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
    // The program's own stack size: the thread-attach code of a DLL that
    // another program injects runs on this stack too, and may need more
    // than the work does.
    HANDLE thread = window_ ? CreateThread(nullptr, 0, &Work, question, 0, nullptr) : nullptr;
    if (thread) {
        // Waited for a frame at most, never joined: the handle goes, the
        // thread runs on.
        WaitForSingleObject(thread, kFrameMilliseconds);
        CloseHandle(thread);
        if (InterlockedCompareExchange(&question->state, kAnswerPosted, kAsked) == kAnsweredInTime)
            AnswerHere(question);
        return;
    }
    // No thread (or no window) to spare: asked here, answered at once.
    question->work();
    AnswerHere(question);
}

}  // namespace pk::win32
