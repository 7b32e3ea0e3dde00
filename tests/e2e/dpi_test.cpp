// The program at the display scalings users choose: every window its twip
// size, exactly, at every DPI; laid out again, as a fresh start would lay
// it out, when Windows moves it to a monitor of another DPI; and where the
// options window is wider than 517 pixels, the pointer's real moves and
// clicks over it never act as a click on the tray icon, while real clicks on
// the icon still do.

#include <gtest/gtest.h>

#include <functional>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

class AtHighDpi : public ShownProgramTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartShown(static_cast<DWORD>(GetParam()));
        ASSERT_TRUE(WaitUntil([&] { return IconExists(window_); }));
    }
};

TEST_P(AtHighDpi, ThePointerOverTheWindowIsNeverATrayClickAndTheIconStillWorks) {
    // 4860 twips at that DPI.
    const int width = MulDiv(4860, GetParam(), 1440);
    const SIZE client = ClientSize(window_);
    ASSERT_NEAR(client.cx, width, 1);

    // Across the whole window, along its bare top strip and its bottom edge,
    // slowly over the columns that are the tray's numbers, with a click there.
    const auto ids = ProcessIds();
    for (const int y : {2, static_cast<int>(client.cy) - 2}) {
        // In pieces: a command line has a length limit.
        for (int from = 0; from < width; from += 100) {
            std::wstring moves = L"search --name '^Pathkite Options$'";
            for (int x = from; x < width && x < from + 100; ++x) {
                moves += L" mousemove --window %1 " + std::to_wstring(x) + L" " + std::to_wstring(y);
                if (x >= 505 && x <= 525) moves += L" sleep 0.02";
                if (y == 2 && (x == 514 || x == 517)) moves += L" click 1";
            }
            ASSERT_TRUE(Xdotool(moves));
        }
    }
    PostMessageW(window_, WM_NULL, 0, 0);
    WaitForInputIdle(program_.handle, 5000);
    EXPECT_FALSE(WaitUntil([&] { return !NewProcesses(ids, L"explorer.exe").empty(); }, 3000));
    EXPECT_TRUE(OpenMenus(program_.pid).empty());
    EXPECT_TRUE(IsVisible(window_));

    // A real left click on the icon launches; a real right click opens the menu.
    ASSERT_TRUE(ClickTrayIcon(false));
    const auto started = WaitForNewProcesses(ids, L"explorer.exe", 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].commandLine.find(L"\"C:\\windows\""), std::wstring::npos);
    // The folder's window, shown late on a busy machine, would take the
    // keyboard from the menu: closed first.
    KillNewProcesses(ids);
    ASSERT_TRUE(ClickTrayIcon(true));
    EXPECT_TRUE(WaitUntil([&] { return OpenMenus(program_.pid).size() == 1; }));
    // Escape reaches the menu once it has the keyboard, which on a busy
    // machine may be a moment after it shows: pressed again until it closes.
    bool closed = false;
    for (int tries = 0; tries < 5 && !closed; ++tries) {
        Xdotool(L"key Escape");
        closed = WaitUntil([&] { return OpenMenus(program_.pid).empty(); }, 2000);
    }
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtHighDpi, testing::Values(168, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// ---- every window its twip size ---------------------------------------------

struct Twips {
    int left, top, width, height;
};

// The options window's controls in tab order (their Z order), as laid out.
const Twips kOptionsLayout[] = {
    {3120, 3720, 1215, 375}, {240, 3240, 1815, 375}, {240, 480, 2055, 315},  {2520, 480, 1935, 1440},
    {240, 120, 2775, 255},   {2520, 2160, 1935, 255}, {240, 2520, 1815, 375}, {240, 960, 1935, 255},
    {240, 1200, 1935, 375},  {2520, 2520, 1935, 375}, {3120, 3240, 1215, 375}, {240, 2040, 2055, 315},
    {240, 1680, 1815, 255},  {240, 3720, 1815, 375}, {240, 4200, 1815, 375},
};
const Twips kEditFavoritesLayout[] = {{120, 240, 1815, 3735}, {2160, 360, 1455, 375}, {2160, 960, 1455, 375},
                                     {2160, 1560, 1455, 375}, {2160, 2040, 1455, 375}, {2160, 2520, 1455, 375},
                                     {2160, 3120, 1455, 375}, {2160, 3600, 1455, 375}};
// In tab order: credits, picture, name, address, OK.
const Twips kAboutLayout[] = {
    {600, 720, 1815, 1500}, {240, 120, 495, 495}, {840, 120, 2175, 495}, {0, 2280, 3015, 255}, {960, 2760, 1095, 375}};

// Checks that a window's client area and its controls are their twip sizes
// at the DPI, to the pixel that rounding leaves.
void ExpectTwipSizes(HWND window, int width, int height, const std::vector<Twips>& layout, int dpi) {
    const auto px = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    const SIZE client = ClientSize(window);
    EXPECT_NEAR(client.cx, px(width), 1);
    EXPECT_NEAR(client.cy, px(height), 1);
    const std::vector<HWND> controls = ChildrenInZOrder(window);
    ASSERT_EQ(controls.size(), layout.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << i << " \"" << testing::PrintToString(TextOf(controls[i])));
        const RECT r = RectInParentClient(controls[i]);
        EXPECT_NEAR(r.left, px(layout[i].left), 1);
        EXPECT_NEAR(r.top, px(layout[i].top), 1);
        EXPECT_NEAR(r.right - r.left, px(layout[i].width), 1);
        if (_wcsicmp(ClassOf(controls[i]).c_str(), L"ComboBox") == 0) {
            // A closed combo box is never lower than its font's field needs
            // (Wine's fonts are taller than the layout's at some DPIs).
            EXPECT_GE(r.bottom - r.top, px(layout[i].height) - 1);
            EXPECT_LE(r.bottom - r.top, px(layout[i].height) + 3);
        } else {
            EXPECT_NEAR(r.bottom - r.top, px(layout[i].height), 1);
        }
    }
}

// Opens About from the tray menu with a real right click; null when it
// does not open.
HWND OpenAbout(HWND window, const Proc& program) {
    if (!OpenTrayMenu(window, program.pid)) return nullptr;
    Xdotool(L"key a");
    HWND about = WaitForTopWindow(L"Pathkite", program.pid);
    if (!about || !WaitUntil([&] { return IsVisible(about); })) return nullptr;
    WaitForInputIdle(program.handle, 5000);
    return about;
}

HWND OpenEditFavorites(HWND button, const Proc& program) {
    Click(button);
    HWND edit = WaitForTopWindow(L"Edit Favorites", program.pid);
    if (!edit || !WaitUntil([&] { return IsVisible(edit); })) return nullptr;
    WaitForInputIdle(program.handle, 5000);
    return edit;
}

class AtEveryDpi : public ShownProgramTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { StartShown(static_cast<DWORD>(GetParam())); }
};

TEST_P(AtEveryDpi, EveryWindowIsItsTwipSize) {
    const int dpi = GetParam();
    {
        SCOPED_TRACE("Pathkite Options");
        ExpectTwipSizes(window_, 4860, 4770, {std::begin(kOptionsLayout), std::end(kOptionsLayout)}, dpi);
    }
    HWND edit = OpenEditFavorites(controls_[options::kEditFavorites], program_);
    ASSERT_NE(edit, nullptr);
    {
        SCOPED_TRACE("Edit Favorites");
        ExpectTwipSizes(edit, 3750, 4095, {std::begin(kEditFavoritesLayout), std::end(kEditFavoritesLayout)}, dpi);
    }
    PostMessageW(edit, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit) || !IsVisible(edit); }));
    HWND about = OpenAbout(window_, program_);
    ASSERT_NE(about, nullptr);
    SCOPED_TRACE("About");
    ExpectTwipSizes(about, 3075, 3405, {std::begin(kAboutLayout), std::end(kAboutLayout)}, dpi);
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtEveryDpi, testing::Values(96, 120, 144, 168, 192, 240),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// ---- the manifest -----------------------------------------------------------

TEST(Dpi, TheManifestAsksForPerMonitorV2WithPerMonitorAsTheFallback) {
    HMODULE module = LoadLibraryExW(BuiltProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, found))),
                               SizeofResource(module, found));
    FreeLibrary(module);
    // Each in its own namespace, as Windows reads them.
    const auto element = [&](const std::string& name) {
        const std::size_t open = manifest.find("<" + name + " ");
        const std::size_t start = manifest.find('>', open);
        const std::size_t end = manifest.find("</" + name + ">", start);
        if (open == std::string::npos || start == std::string::npos || end == std::string::npos) return std::string();
        const std::string tag = manifest.substr(open, start - open);
        return tag + ">" + manifest.substr(start + 1, end - start - 1);
    };
    EXPECT_EQ(element("dpiAwareness"),
              "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor");
    EXPECT_EQ(element("dpiAware"), "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm");
}

// ---- moved to a monitor of another DPI --------------------------------------

// What a window shows of its layout from outside: its size, every
// control's rectangle, and the heights of the lists' rows, which follow the
// font they are shown in.
struct Layout {
    SIZE size{}, client{};
    std::vector<RECT> controls;
    std::vector<LRESULT> rowHeights;
};

Layout LayoutOf(HWND window) {
    Layout layout;
    RECT r;
    GetWindowRect(window, &r);
    layout.size = {r.right - r.left, r.bottom - r.top};
    layout.client = ClientSize(window);
    for (HWND control : ChildrenInZOrder(window)) {
        layout.controls.push_back(RectInParentClient(control));
        const std::wstring cls = ClassOf(control);
        if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) {
            layout.rowHeights.push_back(SendMessageW(control, CB_GETITEMHEIGHT, 0, 0));
            layout.rowHeights.push_back(SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        } else if (_wcsicmp(cls.c_str(), L"ListBox") == 0) {
            layout.rowHeights.push_back(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
        }
    }
    return layout;
}

void ExpectSameLayout(const Layout& moved, const Layout& fresh) {
    EXPECT_EQ(moved.client.cx, fresh.client.cx);
    EXPECT_EQ(moved.client.cy, fresh.client.cy);
    ASSERT_EQ(moved.controls.size(), fresh.controls.size());
    for (std::size_t i = 0; i < fresh.controls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << i);
        EXPECT_EQ(moved.controls[i].left, fresh.controls[i].left);
        EXPECT_EQ(moved.controls[i].top, fresh.controls[i].top);
        EXPECT_EQ(moved.controls[i].right, fresh.controls[i].right);
        EXPECT_EQ(moved.controls[i].bottom, fresh.controls[i].bottom);
    }
    EXPECT_EQ(moved.rowHeights, fresh.rowHeights);
}

// Sends a window WM_DPICHANGED as Windows does when the window has moved to
// a monitor of another DPI: the new DPI in wParam, and in lParam a pointer
// to the suggested rectangle, which lives in the program's own memory. The
// rectangle keeps the window's top left corner and holds the client area a
// fresh window has at that DPI. (Its frame stays the one the window has:
// under Wine the frame follows the DPI the process started at, and a frame
// of another DPI would make another client area.) Gives the rectangle,
// empty when it cannot send.
RECT SendDpiChanged(HWND window, const Proc& program, int dpi, SIZE client) {
    RECT now;
    GetWindowRect(window, &now);
    const SIZE nowClient = ClientSize(window);
    const RECT suggested{now.left, now.top, now.right + client.cx - nowClient.cx,
                         now.bottom + client.cy - nowClient.cy};
    void* remote = VirtualAllocEx(program.handle, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) return {};
    SIZE_T written = 0;
    DWORD_PTR result = 0;
    const bool sent = WriteProcessMemory(program.handle, remote, &suggested, sizeof suggested, &written) &&
                      written == sizeof suggested &&
                      SendMessageTimeoutW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                          reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 10000, &result);
    VirtualFreeEx(program.handle, remote, 0, MEM_RELEASE);
    return sent ? suggested : RECT{};
}

// The sizes of the icons a top-level window gives the X server
// (_NET_WM_ICON, which Wine fills from the window's own big and small
// icons).
std::set<int> IconSizesSeenByX(const std::wstring& title) {
    std::set<int> sizes;
    std::string ids;
    if (!Xdotool(L"search --name " + ShellQuote(L"^" + title + L"$"), &ids)) return sizes;
    const std::string id = ids.substr(0, ids.find('\n'));
    std::string out;
    RunUnix(L"xprop -id " + std::wstring(id.begin(), id.end()) + L" -notype 32c _NET_WM_ICON", 10000, &out);
    std::vector<unsigned long> numbers;
    const std::size_t eq = out.find('=');
    for (const char* p = eq == std::string::npos ? "" : out.c_str() + eq + 1; *p;) {
        if (*p >= '0' && *p <= '9') {
            char* next;
            numbers.push_back(std::strtoul(p, &next, 10));
            p = next;
        } else {
            ++p;
        }
    }
    for (std::size_t i = 0; i + 2 <= numbers.size() && numbers[i] == numbers[i + 1];) {
        sizes.insert(static_cast<int>(numbers[i]));
        i += 2 + numbers[i] * numbers[i + 1];
    }
    return sizes;
}

// A system metric at a DPI, as a program aware of that DPI gets it.
int MetricAtDpi(int index, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    const auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : MulDiv(GetSystemMetrics(index), dpi, 96);
}

struct DpiMove {
    int from, to;
};

class DpiChange : public ShownProgramTest, public testing::WithParamInterface<DpiMove> {
protected:
    // The prompt of "Save as Favorite", opened; null when it does not open.
    HWND OpenPrompt() {
        PostMessageW(controls_[options::kSaveFavorite], BM_CLICK, 0, 0);
        HWND prompt = WaitForTopWindow(L"Save to Favorites", program_.pid);
        if (!prompt || !WaitUntil([&] { return IsVisible(prompt); })) return nullptr;
        WaitForInputIdle(program_.handle, 5000);
        return prompt;
    }
    // Each window of the program, opened in turn: the options window, Edit
    // Favorites, About and the name prompt, each handed to `look`.
    void EachWindow(const std::function<void(const char*, HWND)>& look) {
        look("Pathkite Options", window_);
        HWND edit = OpenEditFavorites(controls_[options::kEditFavorites], program_);
        ASSERT_NE(edit, nullptr);
        look("Edit Favorites", edit);
        PostMessageW(edit, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(edit) || !IsVisible(edit); }));
        HWND about = OpenAbout(window_, program_);
        ASSERT_NE(about, nullptr);
        look("Pathkite", about);
        PostMessageW(about, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about) || !IsVisible(about); }));
        HWND prompt = OpenPrompt();
        ASSERT_NE(prompt, nullptr);
        look("Save to Favorites", prompt);
        PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(prompt); }));
    }
};

TEST_P(DpiChange, EveryWindowIsLaidOutAgainAsAFreshStartAtTheNewDpi) {
    const DpiMove move = GetParam();
    // A fresh start at the new DPI, as it lays its windows out.
    StartShown(static_cast<DWORD>(move.to));
    std::map<std::string, Layout> fresh;
    EachWindow([&](const char* title, HWND window) { fresh[title] = LayoutOf(window); });
    ASSERT_EQ(fresh.size(), 4u);

    // Started at the old DPI, each window moved to a monitor of the new one.
    ASSERT_TRUE(SetDpi(static_cast<DWORD>(move.from)));
    dpi_ = static_cast<DWORD>(move.from);
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    EachWindow([&](const char* title, HWND window) {
        SCOPED_TRACE(title);
        const Layout& want = fresh[title];
        // Laid out for the old DPI until the message comes.
        const Layout before = LayoutOf(window);
        ASSERT_FALSE(before.controls.empty());
        EXPECT_NE(before.controls.back().right, want.controls.back().right);
        const RECT suggested = SendDpiChanged(window, program_, move.to, want.client);
        ASSERT_NE(suggested.right, 0);
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_TRUE(EqualRect(&now, &suggested)) << "the window is not where the system suggested";
        ExpectSameLayout(LayoutOf(window), want);
        if (std::string(title) == "Pathkite Options") {
            // Its icons, loaded again at the sizes for the new DPI.
            const std::set<int> sizes{MetricAtDpi(SM_CXSMICON, move.to), MetricAtDpi(SM_CXICON, move.to)};
            std::set<int> shown;
            EXPECT_TRUE(WaitUntil([&] { return (shown = IconSizesSeenByX(L"Pathkite Options")) == sizes; }, 5000))
                << testing::PrintToString(shown);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(DpiChange, DpiChange,
                         testing::Values(DpiMove{96, 144}, DpiMove{96, 192}, DpiMove{192, 96}, DpiMove{144, 240}),
                         [](const testing::TestParamInfo<DpiMove>& info) {
                             return std::to_string(info.param.from) + "to" + std::to_string(info.param.to);
                         });

}  // namespace
