// The whole start-up of the options window on a defaults file of any bytes:
// the reader, each item turned into its control (the folder list and the
// drive list take any path the file names), the favourites menu, a save of
// what the controls then hold, and a second start-up from that save.
//
// The input, byte by byte:
//   0     bit 0: the double-byte code page
//   1..   the defaults file, "pathkite.dat" beside the program
//
// Whatever the file holds, the start-ups leave no file or key open, every
// control holds a value it can hold, and a save that succeeds writes a line
// that reads back as six items with the folder list's folder first, in
// whichever form the line took (the code page's bytes, or marked UTF-8).

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "check.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/registry_text.h"

namespace {

using namespace pk;

constexpr wchar_t kFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
// Where Save as Default writes: the user's own file.
constexpr wchar_t kUserFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";

void CheckControls(const headless::HeadlessPlatform& machine, const OptionsWindow& window) {
    PK_FUZZ_CHECK(machine.disk.OpenHandles() == 0);
    PK_FUZZ_CHECK(machine.registry.OpenHandles() == 0);
    for (const int state : {window.onlyThisFolderBox.Value(), window.collapseDrivesBox.Value()}) PK_FUZZ_CHECK(state >= 0 && state <= 2);
    const std::wstring& text = window.windowStateBox.Text();
    PK_FUZZ_CHECK(text.empty() || text == L"Maximized" || text == L"Minimized" || text == L"Normal");
    PK_FUZZ_CHECK(!window.folderList.Path().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    headless::HeadlessPlatform machine;
    machine.codePage.doubleByte = (data[0] & 1) != 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

    machine.registry.Set(kProgramKey, L"", platform::kRegSz,
                         std::wstring(L"C:\\Program Files\\Pathkite\\pathkite.exe\0", 39));
    machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
    machine.disk.Put(kFile, file);
    machine.disk.AddFolder(L"C:\\Program Files\\Pathkite");
    machine.disk.AddDrive(L"d:", L"DATA");
    machine.disk.AddFolder(L"D:\\Work");
    machine.disk.AddFolder(L"D:\\Data\\Photos");
    machine.disk.AddFolder(L"D:\\\u0414\u0430\u043D\u043D\u044B\u0435 \u6570\u636E \xD83D\xDE00");
    machine.disk.SetDriveCurrentFolder(L"d:", L"D:\\Data");
    machine.disk.AddDrive(L"e:", L"", /*ready=*/false);

    Program program{machine.os};
    App app{program};
    OptionsWindow& window = app.options;
    const bool ended = headless::EndsProgram([&] {
        window.Show();
        CheckControls(machine, window);

        // Saves what the controls hold, and starts again from it.
        const std::size_t told = machine.ui.messages.size();
        window.saveDefaultButton.Click();
        if (machine.ui.messages.size() == told) {
            const auto saved = machine.disk.Contents(kUserFile);
            PK_FUZZ_CHECK(saved.has_value());
            const auto items = ReadDefaultsItems(*saved);
            PK_FUZZ_CHECK(items.has_value());
            PK_FUZZ_CHECK(DefaultsText((*items)[0], machine.codePage) == window.folderList.Path());
        }
        window.Unload();
        window.Show();
        CheckControls(machine, window);
    });
    // Only another running instance ends the program at its start.
    PK_FUZZ_CHECK(!ended);
    return 0;
}
