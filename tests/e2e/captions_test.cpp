// Every caption whole in its control, in the face the system really draws
// the program's fonts in: measured inside the program (MeasureCaptions: the
// control's own font, DrawText with DT_CALCRECT) against the control's
// rectangle, at 96, 144 and 240 DPI, both in the face the test prefix puts
// in place of Microsoft Sans Serif and MS Sans Serif (DejaVu Sans
// Condensed, of their widths) and in Wine's own fallback for them (DejaVu
// Sans, wider), as a system without a face of those metrics draws them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

const wchar_t kReplacements[] = L"Software\\Wine\\Fonts\\Replacements";
const wchar_t* const kReplacedFaces[] = {L"Microsoft Sans Serif", L"MS Sans Serif"};

// The prefix's replacement of the program's faces, as scripts/wine-session.sh
// sets it, put in place or taken away; a process reads it when it starts.
bool SetFontReplacement(bool replaced) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kReplacements, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (const wchar_t* face : kReplacedFaces) {
        if (replaced) {
            const std::wstring with = L"DejaVu Sans Condensed";
            ok = RegSetValueExW(key, face, 0, REG_SZ, reinterpret_cast<const BYTE*>(with.c_str()),
                                static_cast<DWORD>((with.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS && ok;
        } else {
            const LSTATUS status = RegDeleteValueW(key, face);
            ok = (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && ok;
        }
    }
    RegCloseKey(key);
    return ok;
}

struct Case {
    int dpi;
    bool replaced;  // the test prefix's face, or Wine's fallback
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::to_string(info.param.dpi) + (info.param.replaced ? "Replaced" : "Fallback");
}

class Captions : public ShownProgramTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetFontReplacement(GetParam().replaced));
        StartShown(static_cast<DWORD>(GetParam().dpi));
    }
    void TearDown() override {
        ShownProgramTest::TearDown();
        SetFontReplacement(true);
    }
    int Dpi() const { return GetParam().dpi; }
    int Scaled(int pixelsAt96) const { return MulDiv(pixelsAt96, Dpi(), 96); }

    // Checks each caption of the window's labels and buttons against its
    // control: a label's wrapped within its rectangle, a button's on one
    // line inside its edges, a check box's or an option button's on one
    // line after the glyph (13 px at 96 DPI, as Windows' theme draws it,
    // Wine's being no wider) and the gap of half a "0" that both leave
    // before the text. Gives the measures, by control.
    std::vector<CaptionMeasure> ExpectCaptionsWhole(const char* title, HWND window) {
        SCOPED_TRACE(title);
        const std::vector<CaptionMeasure> measures = MeasureCaptions(program_, window);
        EXPECT_FALSE(measures.empty()) << "the captions could not be measured in the program";
        int checked = 0;
        for (const CaptionMeasure& m : measures) {
            const std::wstring cls = ClassOf(m.control);
            const bool button = _wcsicmp(cls.c_str(), L"Button") == 0;
            if (!button && _wcsicmp(cls.c_str(), L"Static") != 0) continue;
            const std::wstring text = TextOf(m.control);
            if (text.empty()) continue;
            RECT client{};
            GetClientRect(m.control, &client);
            const int width = client.right, height = client.bottom;
            const LONG type = GetWindowLongW(m.control, GWL_STYLE) & BS_TYPEMASK;
            const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
            const int room = !button ? width : push ? width - Scaled(2 * 4) : width - Scaled(13) - m.zeroWidth / 2;
            const SIZE need = button ? m.line : m.wrapped;
            EXPECT_LE(need.cx, room) << "\"" << testing::PrintToString(text) << "\" in " << testing::PrintToString(m.face)
                                     << " is " << need.cx << " px wide; its control leaves " << room << " of "
                                     << width;
            EXPECT_LE(need.cy, height) << "\"" << testing::PrintToString(text) << "\" in "
                                       << testing::PrintToString(m.face) << " is " << need.cy
                                       << " px high; its control is " << height;
            ++checked;
        }
        EXPECT_GT(checked, 0);
        return measures;
    }
    HWND OpenFromTrayMenu(wchar_t key, const wchar_t* title) {
        if (!OpenTrayMenu(window_, program_.pid)) return nullptr;
        Xdotool(std::wstring(L"key ") + key);
        return Opened(title);
    }
    HWND Opened(const wchar_t* title) {
        HWND window = WaitForTopWindow(title, program_.pid);
        if (!window || !WaitUntil([&] { return IsVisible(window); })) return nullptr;
        WaitForInputIdle(program_.handle, 5000);
        return window;
    }
    void CloseAndWait(HWND window, bool dialog = false) {
        if (dialog)
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        else
            PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(window) || !IsVisible(window); }));
    }
};

TEST_P(Captions, EveryCaptionOfEveryWindowIsWholeInItsControl) {
    using namespace options;
    const std::vector<CaptionMeasure> options = ExpectCaptionsWhole("Pathkite Options", window_);

    // The session draws the face the case names: the replacement answers
    // to the name asked for, the fallback is another face, in which the
    // layout's own widths would cut "Show only this folder." short (the
    // room its box leaves at 1935 twips).
    for (const CaptionMeasure& m : options) {
        if (m.control != controls_[kOnly]) continue;
        if (GetParam().replaced) {
            EXPECT_EQ(m.face, L"Microsoft Sans Serif");
        } else {
            EXPECT_NE(m.face, L"Microsoft Sans Serif");
            EXPECT_GT(m.line.cx, MulDiv(1935, Dpi(), 1440) - Scaled(13) - m.zeroWidth / 2)
                << "in " << testing::PrintToString(m.face) << " the layout's own widths hold every caption";
        }
    }

    Click(controls_[kEditFavorites]);
    HWND edit = Opened(L"Edit Favorites");
    ASSERT_NE(edit, nullptr);
    ExpectCaptionsWhole("Edit Favorites", edit);
    ASSERT_NO_FATAL_FAILURE(CloseAndWait(edit));

    HWND about = OpenFromTrayMenu(L'a', L"Pathkite");
    ASSERT_NE(about, nullptr);
    ExpectCaptionsWhole("About", about);
    ASSERT_NO_FATAL_FAILURE(CloseAndWait(about));

    HWND shortcut = OpenFromTrayMenu(L'k', L"Keyboard Shortcut");
    ASSERT_NE(shortcut, nullptr);
    ExpectCaptionsWhole("Keyboard Shortcut", shortcut);
    ASSERT_NO_FATAL_FAILURE(CloseAndWait(shortcut));

    PostMessageW(controls_[kSaveFavorite], BM_CLICK, 0, 0);
    HWND prompt = Opened(L"Save to Favorites");
    ASSERT_NE(prompt, nullptr);
    ExpectCaptionsWhole("Save to Favorites", prompt);
    ASSERT_NO_FATAL_FAILURE(CloseAndWait(prompt, true));
}

INSTANTIATE_TEST_SUITE_P(Captions, Captions,
                         testing::Values(Case{96, true}, Case{96, false}, Case{144, true}, Case{144, false},
                                         Case{240, true}, Case{240, false}),
                         CaseName);

}  // namespace
