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

    // Checks that every caption of the window is whole (CaptionsCut), and
    // gives the window's measures.
    std::vector<CaptionMeasure> ExpectCaptionsWhole(const char* title, HWND window) {
        SCOPED_TRACE(title);
        for (const std::string& cut : CaptionsCut(program_, window, Dpi())) ADD_FAILURE() << cut;
        return MeasureCaptions(program_, window);
    }
    HWND OpenFromTrayMenu(wchar_t key, const wchar_t* title) {
        HWND window = e2e::OpenFromTrayMenu(window_, program_.pid, key, title);
        if (window) WaitForInputIdle(program_.handle, 5000);
        return window;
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
