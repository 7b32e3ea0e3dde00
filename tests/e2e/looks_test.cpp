// How the real program looks at 100 % and at larger display scalings: every
// caption whole in its control, and icons drawn for the size they are shown
// at rather than stretched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

int ScaledBy(int pixelsAt96, int dpi) { return (pixelsAt96 * dpi + 48) / 96; }

// What GetSystemMetrics answers in a DPI-aware program at that DPI.
int SystemMetricAt(int index, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    const auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    if (forDpi) return forDpi(index, dpi);
    return GetSystemMetrics(index) * dpi / 96;
}

// The program started at a DPI; the DPI is 96 again afterwards.
class AtDpi : public ShownProgramTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartShown(static_cast<DWORD>(GetParam()));
        ASSERT_EQ(controls_.size(), 15u);
    }
    int Dpi() const { return GetParam(); }
    // Opens About from the tray menu, with a real right click on the icon;
    // null when it does not open.
    HWND OpenAbout() {
        if (!OpenTrayMenu(window_, program_.pid)) return nullptr;
        Xdotool(L"key a");
        HWND about = WaitForTopWindow(L"Pathkite", program_.pid);
        if (!about || !WaitUntil([&] { return IsVisible(about); })) return nullptr;
        WaitForInputIdle(program_.handle, 5000);
        return about;
    }
};

std::string DpiName(const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; }

// ---- captions -------------------------------------------------------------

struct Font {
    const wchar_t* face;
    double points;
    int weight;
    bool underline;
};

const Font kRegular{L"Microsoft Sans Serif", 8.25, 400, false};

// The fonts the program makes for its captions, by window and caption; a
// caption not named here is in its window's font.
struct WindowFonts {
    const wchar_t* title;
    Font font;
    std::map<std::wstring, Font> captions;
};

const WindowFonts kOptions{L"Pathkite Options", kRegular, {{L"Launch Now", {L"Microsoft Sans Serif", 8.25, 700, false}}}};
const WindowFonts kEditFavorites{L"Edit Favorites", {L"MS Shell Dlg", 8, 400, false}, {}};
const WindowFonts kAbout{L"Pathkite",
                         {L"Microsoft Sans Serif", 8.25, 400, true},
                         {{L"Pathkite", {L"Comic Sans MS", 12, 400, false}},
                          {L"OK", kRegular},
                          {L"Explorer, the way you want it: your folder, your panes, your window. "
                           L"Written for people who open the same folders every day.",
                           kRegular}}};

HFONT MakeFont(const Font& f, int dpi) {
    const int height = -static_cast<int>(std::lround(f.points * dpi / 72.0));
    return CreateFontW(height, 0, 0, 0, f.weight, FALSE, f.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
}

// Checks that each caption of the window's buttons and labels is drawn
// whole in its control: in one line unless the label wraps, within the
// control's width after the check box or the button's edges, and within
// its height.
void ExpectCaptionsFit(HWND window, const WindowFonts& fonts, int dpi) {
    HDC dc = GetDC(nullptr);
    int checked = 0;
    for (HWND control : ChildrenInZOrder(window)) {
        const std::wstring cls = ClassOf(control);
        const bool button = _wcsicmp(cls.c_str(), L"Button") == 0;
        if (!button && _wcsicmp(cls.c_str(), L"Static") != 0) continue;
        const std::wstring text = TextOf(control);
        if (text.empty()) continue;
        const auto it = fonts.captions.find(text);
        const Font& font = it != fonts.captions.end() ? it->second : fonts.font;
        HFONT hfont = MakeFont(font, dpi);
        HGDIOBJ old = SelectObject(dc, hfont);
        const RECT r = RectInParentClient(control);
        const int width = r.right - r.left, height = r.bottom - r.top;
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        const LONG type = style & BS_TYPEMASK;
        const bool box = button && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON;
        // Room for the text: after the box and its gap, or inside the
        // button's edges.
        const int room = box ? width - ScaledBy(13 + 4, dpi) : button ? width - ScaledBy(2 * 4, dpi) : width;
        RECT need{0, 0, room, 0};
        const UINT lines = button ? DT_SINGLELINE : DT_WORDBREAK;
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_NOPREFIX | lines);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        EXPECT_LE(need.right - need.left, room)
            << testing::PrintToString(fonts.title) << ": \"" << testing::PrintToString(text) << "\" in " << face
            << " is " << need.right - need.left << " px wide; its control leaves " << room << " of " << width;
        EXPECT_LE(need.bottom - need.top, height)
            << testing::PrintToString(fonts.title) << ": \"" << testing::PrintToString(text) << "\" in " << face
            << " is " << need.bottom - need.top << " px high; its control is " << height;
        SelectObject(dc, old);
        DeleteObject(hfont);
        ++checked;
    }
    ReleaseDC(nullptr, dc);
    EXPECT_GT(checked, 0) << testing::PrintToString(fonts.title);
}

// At every DPI users choose, including those where a twip is no whole
// number of pixels.
class AtEveryScaling : public AtDpi {};

TEST_P(AtEveryScaling, EveryCaptionIsWholeInItsControl) {
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    ExpectCaptionsFit(window_, kOptions, Dpi());

    Click(controls_[options::kEditFavorites]);
    HWND edit = WaitForTopWindow(L"Edit Favorites", program_.pid);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsVisible(edit); }));
    ExpectCaptionsFit(edit, kEditFavorites, Dpi());
    PostMessageW(edit, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(edit) || !IsWindow(edit); }));

    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr);
    ExpectCaptionsFit(about, kAbout, Dpi());
}

// ---- icons ----------------------------------------------------------------

struct IconImage {
    int size = 0;
    int bits = 0;
    std::string data;  // as stored: a DIB or a PNG file
};

// The images of an icon resource of a program, as its icon group lists
// them.
std::vector<IconImage> IconResourceImages(const std::wstring& exe, int id) {
    std::vector<IconImage> images;
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return images;
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    const auto* dir = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    if (dir && SizeofResource(module, group) >= 6) {
        WORD count;
        std::memcpy(&count, dir + 4, 2);
        for (WORD i = 0; i < count && 6u + 14u * (i + 1) <= SizeofResource(module, group); ++i) {
            const BYTE* entry = dir + 6 + 14 * i;  // GRPICONDIRENTRY
            IconImage image;
            image.size = entry[0] ? entry[0] : 256;
            WORD bits, nid;
            std::memcpy(&bits, entry + 6, 2);
            std::memcpy(&nid, entry + 12, 2);
            image.bits = bits;
            HRSRC one = FindResourceW(module, MAKEINTRESOURCEW(nid), MAKEINTRESOURCEW(3));  // RT_ICON
            if (one)
                image.data.assign(static_cast<const char*>(LockResource(LoadResource(module, one))),
                                  SizeofResource(module, one));
            images.push_back(image);
        }
    }
    FreeLibrary(module);
    return images;
}

// An icon image (a bitmap or a PNG file) as ARGB values, top row first, as
// the system reads it; empty when it cannot.
std::vector<unsigned> Argb(const IconImage& image) {
    std::vector<unsigned> pixels;
    const int n = image.size;
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(const_cast<char*>(image.data.data())),
                                          static_cast<DWORD>(image.data.size()), TRUE, 0x00030000, n, n,
                                          LR_DEFAULTCOLOR);
    if (!icon) return pixels;
    ICONINFO info{};
    if (GetIconInfo(icon, &info) && info.hbmColor) {
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = n;
        bmi.bmiHeader.biHeight = -n;  // top row first
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        pixels.resize(static_cast<std::size_t>(n) * n);
        HDC dc = GetDC(nullptr);
        if (GetDIBits(dc, info.hbmColor, 0, n, pixels.data(), &bmi, DIB_RGB_COLORS) != n) pixels.clear();
        ReleaseDC(nullptr, dc);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return pixels;
}

// The icons a top-level window gives the X server (_NET_WM_ICON, which
// Wine fills from the window's own icons): size and ARGB pixels each.
std::map<int, std::vector<unsigned>> WindowIconsSeenByX(const std::wstring& title) {
    std::map<int, std::vector<unsigned>> icons;
    std::string ids;
    if (!Xdotool(L"search --name " + ShellQuote(L"^" + title + L"$"), &ids)) return icons;
    std::size_t at = 0;
    while (at < ids.size()) {
        const std::size_t end = ids.find('\n', at);
        const std::string id = ids.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? ids.size() : end + 1;
        if (id.empty()) continue;
        std::string out;
        RunUnix(L"xprop -id " + std::wstring(id.begin(), id.end()) + L" -notype 32c _NET_WM_ICON", 10000, &out);
        const std::size_t eq = out.find('=');
        if (eq == std::string::npos) continue;
        std::vector<unsigned> numbers;
        const char* p = out.c_str() + eq + 1;
        while (*p) {
            if (*p >= '0' && *p <= '9') {
                char* next;
                numbers.push_back(static_cast<unsigned>(std::strtoul(p, &next, 10)));
                p = next;
            } else {
                ++p;
            }
        }
        for (std::size_t i = 0; i + 2 <= numbers.size();) {
            const unsigned w = numbers[i], h = numbers[i + 1];
            if (w != h || i + 2 + std::size_t{w} * h > numbers.size()) break;
            icons[static_cast<int>(w)].assign(numbers.begin() + i + 2, numbers.begin() + i + 2 + w * h);
            i += 2 + std::size_t{w} * h;
        }
    }
    return icons;
}

// Whether two ARGB pictures are the same: the same alpha, and the same
// colour wherever a pixel shows.
bool SamePicture(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((a[i] >> 24) != (b[i] >> 24)) return false;
        if ((a[i] >> 24) && (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) return false;
    }
    return true;
}

TEST_P(AtDpi, TheWindowsIconsAreTheImagesOfTheirSize) {
    const int small = SystemMetricAt(SM_CXSMICON, Dpi()), big = SystemMetricAt(SM_CXICON, Dpi());
    ASSERT_EQ(small, ScaledBy(16, Dpi()));
    std::map<int, std::vector<unsigned>> images;
    for (const IconImage& image : IconResourceImages(BuiltProgram(), 1))
        if (image.bits == 32) images[image.size] = Argb(image);
    ASSERT_TRUE(images.count(small) && images.count(big));

    std::map<int, std::vector<unsigned>> shown;
    WaitUntil([&] {
        shown = WindowIconsSeenByX(L"Pathkite Options");
        return shown.size() >= 2;
    });
    ASSERT_EQ(shown.count(small), 1u) << "no icon of the small size, " << small << " px";
    ASSERT_EQ(shown.count(big), 1u) << "no icon of the large size, " << big << " px";
    // The tray icon is the small one.
    EXPECT_TRUE(SamePicture(shown[small], images[small])) << "the " << small << " px icon is another picture";
    EXPECT_TRUE(SamePicture(shown[big], images[big])) << "the " << big << " px icon is another picture";
}

TEST_P(AtDpi, TheAboutPictureIsTheImageOfTheLargeIconSize) {
    const int size = SystemMetricAt(SM_CXICON, Dpi());
    std::vector<unsigned> image;
    for (const IconImage& one : IconResourceImages(BuiltProgram(), 3))
        if (one.bits == 32 && one.size == size) image = Argb(one);
    ASSERT_EQ(image.size(), static_cast<std::size_t>(size * size)) << "no " << size << " px image";

    HWND about = OpenAbout();
    ASSERT_NE(about, nullptr);
    HWND picture = nullptr;
    for (HWND child : ChildrenInZOrder(about))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) picture = child;
    ASSERT_NE(picture, nullptr);
    RECT box;
    GetWindowRect(picture, &box);
    ASSERT_GE(box.right - box.left, size);
    ASSERT_GE(box.bottom - box.top, size);
    // The image at the box's top left, over the window's face colour, once
    // the window has been drawn (on a busy machine that may take a moment
    // after it is shown).
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int back[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
    int wrong = -1;
    const auto wrongPixels = [&] {
        const std::vector<unsigned> shown = ScreenPixels({box.left, box.top, box.left + size, box.top + size});
        if (shown.size() != image.size()) return -1;
        int count = 0;
        for (std::size_t i = 0; i < image.size(); ++i) {
            const int alpha = image[i] >> 24;
            for (int c = 0; c < 3; ++c) {
                const int fore = (image[i] >> (16 - 8 * c)) & 0xFF;
                const int want = (fore * alpha + back[c] * (255 - alpha) + 127) / 255;
                const int got = (shown[i] >> (16 - 8 * c)) & 0xFF;
                if (std::abs(want - got) > 8) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    WaitUntil([&] { return (wrong = wrongPixels()) == 0; }, 5000);
    EXPECT_EQ(wrong, 0) << "of " << image.size() << " pixels";
}

// The folder list's pictures are drawn at the size its rows have at the
// DPI: a closed folder is 14 by 11 pixels of a 16 pixel row, in proportion.
TEST_P(AtEveryScaling, TheFolderPicturesAreDrawnAtTheRowsSize) {
    HWND list = controls_[options::kFolders];
    ASSERT_EQ(ClassOf(list), L"ListBox");
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(rowHeight, MulDiv(240, Dpi(), 1440));
    // The first closed folder in view (the open ones above it are the path).
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    int row = -1;
    for (int i = top; (i - top + 1) * rowHeight <= client.bottom; ++i) {
        if (HIWORD(SendMessageW(list, LB_GETITEMDATA, i, 0)) == 0) {
            row = i;
            break;
        }
    }
    ASSERT_GE(row, 0) << "no closed folder in view";
    POINT origin{0, (row - top) * rowHeight};
    ClientToScreen(list, &origin);
    const int width = client.right;
    const std::vector<unsigned> shown =
        ScreenPixels({origin.x, origin.y, origin.x + width, origin.y + rowHeight});
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(width * rowHeight));
    // The folder's colours: its body and its edge.
    int left = width, right = -1, upper = rowHeight, lower = -1;
    for (int y = 0; y < rowHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned p = shown[static_cast<std::size_t>(y) * width + x];
            if (p != 0xFFDC50 && p != 0x806000) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            upper = std::min(upper, y);
            lower = std::max(lower, y);
        }
    }
    ASSERT_GE(right, 0) << "no folder drawn in row " << row;
    EXPECT_NEAR(right - left + 1, MulDiv(14, rowHeight, 16), 1);
    EXPECT_NEAR(lower - upper + 1, MulDiv(11, rowHeight, 16), 1);
}

// The rows of ink (pixels far darker than the field) of a control's text,
// inside an edge of `edge` pixels and left of its drop-down button: the
// gaps above and below the ink.
std::pair<int, int> InkGaps(HWND control, int edge) {
    RECT r;
    GetWindowRect(control, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const std::vector<unsigned> shown = ScreenPixels(r);
    if (shown.size() != static_cast<std::size_t>(width * height)) return {-1, -1};
    int first = -1, last = -1;
    for (int y = edge; y < height - edge; ++y) {
        for (int x = edge; x < width * 2 / 3; ++x) {
            const unsigned p = shown[static_cast<std::size_t>(y) * width + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300) continue;
            if (first < 0) first = y;
            last = y;
        }
    }
    if (first < 0) return {-1, -1};
    return {first - edge, height - edge - 1 - last};
}

// At 192 DPI the drive box's text and the hotkey field's sit in the middle
// of their fields, not at the top: the gaps above and below the ink differ
// by no more than the letters' own shape leaves (their ink is below the
// middle of the line).
class AtDoubleScaling : public AtDpi {};

TEST_P(AtDoubleScaling, TheDriveBoxAndTheHotkeyFieldHoldTheirTextInTheMiddle) {
    const int edge = Dpi() / 32;
    std::pair<int, int> drive;
    ASSERT_TRUE(WaitUntil([&] { return (drive = InkGaps(controls_[options::kDrives], edge)).first >= 0; }));
    EXPECT_LE(std::abs(drive.first - drive.second), 4) << "above " << drive.first << ", below " << drive.second;

    HWND shortcut = OpenFromTrayMenu(window_, program_.pid, L'k', L"Keyboard Shortcut");
    ASSERT_NE(shortcut, nullptr);
    HWND field = FindWindowExW(shortcut, nullptr, L"msctls_hotkey32", nullptr);
    ASSERT_NE(field, nullptr);
    std::pair<int, int> keys;
    ASSERT_TRUE(WaitUntil([&] { return (keys = InkGaps(field, edge)).first >= 0; }));
    EXPECT_LE(std::abs(keys.first - keys.second), 4) << "above " << keys.first << ", below " << keys.second;
}

INSTANTIATE_TEST_SUITE_P(Looks, AtDpi, testing::Values(96, 144, 192), DpiName);
INSTANTIATE_TEST_SUITE_P(Looks, AtDoubleScaling, testing::Values(192), DpiName);
INSTANTIATE_TEST_SUITE_P(Looks, AtEveryScaling, testing::Values(96, 120, 144, 168, 192, 240), DpiName);

// Every icon of the program holds its 16-colour images and 32-bit images
// for every display scaling.
TEST(Looks, TheIconsHoldAnImageForEveryScaling) {
    struct Want {
        int id;
        std::vector<std::pair<int, int>> images;  // size, bits
    };
    const std::vector<std::pair<int, int>> trueColour = {{16, 32}, {20, 32}, {24, 32}, {32, 32},
                                                         {40, 32}, {48, 32}, {64, 32}, {256, 32}};
    auto with = [&](std::vector<std::pair<int, int>> images) {
        images.insert(images.end(), trueColour.begin(), trueColour.end());
        return images;
    };
    const Want wants[] = {
        {1, with({{32, 4}, {16, 4}})},  // the program's icon
        {3, with({{32, 4}})},           // About's picture
    };
    for (const Want& want : wants) {
        std::vector<std::pair<int, int>> found;
        for (const IconImage& image : IconResourceImages(BuiltProgram(), want.id)) {
            found.push_back({image.size, image.bits});
            if (image.bits == 32) {
                EXPECT_EQ(Argb(image).size(), static_cast<std::size_t>(image.size * image.size))
                    << "icon " << want.id << ", " << image.size << " px: not an image of that size";
            }
        }
        EXPECT_EQ(found, want.images) << "icon " << want.id;
    }
}

}  // namespace
