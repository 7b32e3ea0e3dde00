// What the user hands the program from the shell: the folders of the
// Explorer windows (IShellWindows), the items dropped or copied in Explorer
// (an HDROP) and a path copied as text (the clipboard).

#include <ole2.h>
#include <exdisp.h>
#include <servprov.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <shellapi.h>

#include "platform/win32/win32.h"

namespace pk::win32 {

namespace {

// The shell's list of its windows, and the service of a window's top-level
// browser (exdisp.h and shlguid.h name them; defined here, where they are
// used, rather than linking the GUID library).
constexpr CLSID kClsidShellWindows = {0x9ba05972, 0xf6a8, 0x11cf, {0xa4, 0x42, 0x00, 0xa0, 0xc9, 0x0a, 0x8f, 0x39}};
constexpr GUID kSidTopLevelBrowser = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

// Releases a COM object when it goes out of scope.
template <class T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object) object->Release();
    }
    void** Out() { return reinterpret_cast<void**>(&object); }
};

struct ComCalls {
    HRESULT(WINAPI* create)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;
    void(WINAPI* free)(LPVOID) = nullptr;
};

// ole32.dll is not imported: loaded with the first request to the shell.
const ComCalls* Com() {
    static ComCalls calls;
    static bool looked = false;
    if (!looked) {
        looked = true;
        if (HMODULE ole32 = LoadLibraryW(L"ole32.dll")) {
            calls.create = reinterpret_cast<decltype(calls.create)>(
                reinterpret_cast<void*>(GetProcAddress(ole32, "CoCreateInstance")));
            calls.free =
                reinterpret_cast<decltype(calls.free)>(reinterpret_cast<void*>(GetProcAddress(ole32, "CoTaskMemFree")));
        }
    }
    return calls.create && calls.free ? &calls : nullptr;
}

// The folder a window of the list shows, through its top-level browser's
// active view: none when it shows no folder view at all (Internet Explorer's
// windows, on older systems), an empty folder when it shows one that is no
// folder of the file system. `tab` is the browser's own window.
bool FolderOfWindow(IDispatch* item, const ComCalls& com, std::optional<std::wstring>& folder, HWND& tab) {
    Held<IServiceProvider> services;
    Held<IShellBrowser> browser;
    Held<IShellView> view;
    Held<IFolderView> folderView;
    Held<IPersistFolder2> persist;
    if (FAILED(item->QueryInterface(__uuidof(IServiceProvider), services.Out())) ||
        FAILED(services.object->QueryService(kSidTopLevelBrowser, __uuidof(IShellBrowser), browser.Out())) ||
        FAILED(browser.object->QueryActiveShellView(&view.object)) || !view.object ||
        FAILED(view.object->QueryInterface(__uuidof(IFolderView), folderView.Out())))
        return false;
    if (FAILED(browser.object->GetWindow(&tab))) tab = nullptr;
    folder.reset();
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(folderView.object->GetFolder(__uuidof(IPersistFolder2), persist.Out())) &&
        SUCCEEDED(persist.object->GetCurFolder(&pidl)) && pidl) {
        wchar_t path[MAX_PATH] = L"";
        if (SHGetPathFromIDListW(pidl, path) && path[0]) folder = std::wstring(path);
        com.free(pidl);
    }
    return true;
}

}  // namespace

std::int32_t Win32Shell::ShellWindows(std::vector<platform::ShellFolderWindow>& windows) {
    windows.clear();
    const ComCalls* com = Com();
    if (!com) return E_NOTIMPL;
    Held<IShellWindows> list;
    HRESULT result = com->create(kClsidShellWindows, nullptr, CLSCTX_ALL, __uuidof(IShellWindows), list.Out());
    if (FAILED(result)) return result;
    long count = 0;
    // Wine 8 makes the list and answers E_NOTIMPL here.
    result = list.object->get_Count(&count);
    if (FAILED(result)) return result;
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        ZeroMemory(&index, sizeof index);
        index.vt = VT_I4;
        index.lVal = i;
        Held<IDispatch> item;
        if (list.object->Item(index, &item.object) != S_OK || !item.object) continue;
        Held<IWebBrowser2> web;
        SHANDLE_PTR top = 0;
        if (FAILED(item.object->QueryInterface(__uuidof(IWebBrowser2), web.Out())) ||
            FAILED(web.object->get_HWND(&top)) || !top)
            continue;
        platform::ShellFolderWindow entry;
        HWND tab = nullptr;
        if (!FolderOfWindow(item.object, *com, entry.folder, tab)) continue;
        entry.window = static_cast<platform::Handle>(top);
        // A Windows 11 window holds a window of this class for each tab, the
        // one shown first.
        const HWND shown = FindWindowExW(reinterpret_cast<HWND>(top), nullptr, L"ShellTabWindowClass", nullptr);
        entry.shownTab = !shown || !tab || shown == tab;
        windows.push_back(std::move(entry));
    }
    return S_OK;
}

std::vector<std::wstring> DroppedItems(HANDLE drop) {
    std::vector<std::wstring> items;
    const HDROP hdrop = static_cast<HDROP>(drop);
    const UINT count = DragQueryFileW(hdrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(hdrop, i, nullptr, 0);
        std::wstring item(length + 1, L'\0');
        const UINT copied = DragQueryFileW(hdrop, i, item.data(), length + 1);
        item.resize(copied);
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

namespace {

bool OpenTheClipboard(platform::Handle owner, platform::SystemError& error) {
    for (int attempt = 0;; ++attempt) {
        if (OpenClipboard(ToHwnd(owner))) return true;
        if (attempt == 4) {
            error = LastError();
            return false;
        }
        Sleep(20);
    }
}

}  // namespace

bool Win32Clipboard::GetClipboardText(platform::Handle owner, std::optional<std::wstring>& text,
                                      platform::SystemError& error) {
    text.reset();
    if (!OpenTheClipboard(owner, error)) return false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to its NUL, and never past the memory's end.
            const SIZE_T most = GlobalSize(data) / sizeof(wchar_t);
            SIZE_T n = 0;
            while (n < most && chars[n]) ++n;
            text = std::wstring(chars, n);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return true;
}

bool Win32Clipboard::GetClipboardFiles(platform::Handle owner, std::optional<std::vector<std::wstring>>& files,
                                       platform::SystemError& error) {
    files.reset();
    if (!OpenTheClipboard(owner, error)) return false;
    if (HANDLE data = GetClipboardData(CF_HDROP)) files = DroppedItems(data);
    CloseClipboard();
    return true;
}

}  // namespace pk::win32
