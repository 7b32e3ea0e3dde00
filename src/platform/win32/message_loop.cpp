// The message loop: the program's messages, the dialog manager's keys for
// the toolkit's windows, and the end of the desktop's process.

#include "platform/win32/peers.h"

namespace pk::win32 {

bool Win32Ui::PreTranslate(MSG& msg) {
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root) return false;
    wchar_t cls[64] = L"";
    GetClassNameW(root, cls, 64);
    if (wcscmp(cls, kWindowClass) != 0) return false;
    auto* window = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    if (!window) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // The key goes to the focused control (or to the one it was posted to).
        Win32ControlPeer* focused = window->ByHwnd(msg.hwnd);
        if (!focused || !focused->WantsEnterItself()) {
            if (focused) focused->SyncHighlight();
            window->Model().PressEnter(focused ? &focused->Model() : nullptr);
            return true;
        }
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == 'V' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
        // Ctrl+V (not AltGr+V, which is Ctrl and Alt): the window's, unless
        // the focused control takes typing, as an edit field pastes text.
        Win32ControlPeer* focused = window->ByHwnd(msg.hwnd);
        if (window->Model().PressPaste(focused ? &focused->Model() : nullptr)) return true;
    }
    return IsDialogMessageW(root, &msg) != FALSE;
}

int Win32Ui::Run() {
    // The messages, and the end of the desktop's process, waited for
    // together: nothing polls. (A modal loop, a message box's or a menu's,
    // waits for messages only: a desktop that goes meanwhile is noticed once
    // it has ended.)
    MSG msg{};
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjectsEx(desktopProcess_ ? 1 : 0, &desktopProcess_, INFINITE,
                                                       QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (desktopProcess_ && (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)) {
            CloseHandle(desktopProcess_);
            desktopProcess_ = nullptr;
            if (woke == WAIT_OBJECT_0) SystemDesktopGone();
            continue;
        }
        if (woke == WAIT_FAILED) WaitMessage();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            if (PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace pk::win32
