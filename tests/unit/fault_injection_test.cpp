// Every platform call the program makes, made to fail in turn, in each of
// its operations: the program never crashes, and no stored value or file is
// lost or half-written.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "storage/defaults_file.h"
#include "storage/favorites.h"
#include "storage/registry_text.h"

namespace pk {
namespace {

using headless::HeadlessPlatform;

// The file beside the program, put there for every user, and the user's own.
constexpr wchar_t kMachineFile[] = L"C:\\Program Files\\Pathkite\\pathkite.dat";
constexpr wchar_t kFile[] = L"C:\\Users\\user\\AppData\\Roaming\\Pathkite\\pathkite.dat";
const std::string kMachineLine = "\"C:\\WINDOWS\\Fonts\",0,1,#FALSE#,#TRUE#,\"2\"\r\n";
const std::string kOldLine = "\"C:\\WINDOWS\\system32\",1,0,#TRUE#,#FALSE#,\"3\"\r\n";
using SlotValues = std::vector<std::wstring>;  // name, path, dat, new, state

// A machine with the program installed, defaults beside it and the user's
// own, and three favourites: slots 0 and 1 put there for every user, slot 2
// the user's. Either run by an administrator or by a standard user.
struct Machine {
    explicit Machine(bool standardUser = false) {
        m.registry.Set(kProgramKey, L"", platform::kRegSz, L"C:\\Program Files\\Pathkite\\pathkite.exe");
        m.disk.AddFolder(L"C:\\Program Files\\Pathkite");
        m.disk.Put(kMachineFile, kMachineLine);
        m.disk.AddFolder(L"C:\\Users\\user\\AppData\\Roaming\\Pathkite");
        m.disk.Put(kFile, kOldLine);
        for (int n = 0; n < 3; ++n) Put(n < 2 ? platform::kHKeyLocalMachine : platform::kHKeyCurrentUser, n, OldSlot(n));
        if (standardUser) m.ActAsStandardUser();
    }
    static SlotValues OldSlot(int n) {
        return {L"fav " + std::to_wstring(n), L"C:\\WINDOWS\\explorer.exe /e,/root,C:\\WINDOWS", L"1", L"False",
                L"Explore"};
    }
    void Put(platform::RegKey root, int n, const SlotValues& v) {
        const wchar_t* suffixes[] = {L"name", L"path", L"dat", L"new", L"state"};
        const std::wstring& key = root == platform::kHKeyLocalMachine ? kProgramKey : kUserKey;
        for (int i = 0; i < 5; ++i) m.registry.Set(root, key, FavoriteValueName(n, suffixes[i]), platform::kRegSz, v[i]);
    }
    // The machine-wide values as they are: no operation of the program changes them.
    std::vector<std::string> MachineValues() {
        std::vector<std::string> values;
        for (int n = 0; n < kFavoriteSlots; ++n)
            for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"}) {
                auto value = m.registry.Get(kProgramKey, FavoriteValueName(n, suffix));
                values.push_back(value ? value->data : "<missing>");
            }
        return values;
    }
    SlotValues Slot(int n) {
        SlotValues v;
        for (const wchar_t* suffix : {L"name", L"path", L"dat", L"new", L"state"}) {
            auto value = m.registry.GetText(platform::kHKeyCurrentUser, kUserKey, FavoriteValueName(n, suffix));
            if (!value) value = m.registry.GetText(kProgramKey, FavoriteValueName(n, suffix));
            v.push_back(value ? value->substr(0, value->find(L'\0')) : L"");
        }
        return v;
    }
    HeadlessPlatform m;
    Program program{m.os};
    App app{program};
};

struct Operation {
    const char* name;
    std::function<void(Machine&)> prepare;  // before the faults are armed
    std::function<void(Machine&)> act;
    // What the operation stores when nothing fails.
    std::string newLine;  // empty: the defaults are not written
    std::map<int, SlotValues> newSlots;
};

const SlotValues kEmpty(5, L"");

std::vector<Operation> Operations() {
    auto started = [](Machine& x) {
        x.app.options.Show();
        x.app.options.folderList.SetPath(L"C:\\WINDOWS");
        x.app.options.onlyThisFolderBox.SetValue(0);
        x.app.options.singlePaneOption.SetValue(false);
        x.app.options.windowStateBox.SetText(L"Normal");
    };
    return {
        {"start_up", [](Machine&) {}, [](Machine& x) { x.app.options.Show(); }, "", {}},
        {"save_as_default", started, [](Machine& x) { x.app.options.saveDefaultButton.Click(); },
         "\"C:\\WINDOWS\",0,0,#FALSE#,#FALSE#,\"1\"\r\n", {}},
        {"save_as_default_in_utf8",
         [started](Machine& x) {
             started(x);
             x.m.disk.AddFolder(L"C:\\WINDOWS\\\u0414\u0430\u043D\u043D\u044B\u0435");
             x.app.options.folderList.SetPath(L"C:\\WINDOWS\\\u0414\u0430\u043D\u043D\u044B\u0435");
         },
         [](Machine& x) { x.app.options.saveDefaultButton.Click(); },
         "\xEF\xBB\xBF\"C:\\WINDOWS\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\",0,0,#FALSE#,#FALSE#,\"1\"\r\n", {}},
        {"save_as_favorite",
         [started](Machine& x) {
             started(x);
             x.m.ui.answers = {std::wstring(L"New")};
         },
         [](Machine& x) { x.app.options.saveFavoriteButton.Click(); }, "", {{3, {L"New", L"C:\\WINDOWS", L"1", L"True", L"Explore"}}}},
        {"delete",
         [started](Machine& x) {
             started(x);
             x.app.options.editFavoritesButton.Click();
             x.app.editFavorites.favoriteList.UserSelect(1);
         },
         [](Machine& x) { x.app.editFavorites.deleteButton.Click(); }, "", {{1, kEmpty}}},
        {"edit_favorites_exit",
         [started](Machine& x) {
             started(x);
             x.app.options.editFavoritesButton.Click();
         },
         [](Machine& x) { x.app.editFavorites.exitButton.Click(); }, "", {}},
        {"rename",
         [started](Machine& x) {
             started(x);
             x.app.options.editFavoritesButton.Click();
             x.app.editFavorites.favoriteList.UserSelect(0);
             x.m.ui.answers = {std::wstring(L"Renamed")};
         },
         [](Machine& x) { x.app.editFavorites.renameButton.Click(); }, "",
         {{0, {L"Renamed", L"C:\\WINDOWS\\explorer.exe /e,/root,C:\\WINDOWS", L"1", L"False", L"Explore"}}}},
        {"move_down",
         [started](Machine& x) {
             started(x);
             x.app.options.editFavoritesButton.Click();
             x.app.editFavorites.favoriteList.UserSelect(1);
         },
         [](Machine& x) { x.app.editFavorites.moveDownButton.Click(); }, "",
         {{1, Machine::OldSlot(2)}, {2, Machine::OldSlot(1)}}},
        {"open_favorite", started, [](Machine& x) { x.app.trayMenu.favoriteItems[0]->Click(); }, "", {}},
        {"launch_by_command_line",
         [started](Machine& x) {
             started(x);
             x.app.options.onlyThisFolderBox.SetValue(1);
         },
         [](Machine& x) { x.app.options.launchButton.Click(); }, "", {}},
        {"launch_by_verb", started, [](Machine& x) { x.app.options.launchButton.Click(); }, "", {}},
    };
}

// Runs the operation with one fault armed and checks what it left.
void RunWithFault(const Operation& op, bool standardUser, headless::Call call, int nth, bool always) {
    SCOPED_TRACE(testing::Message() << op.name << (standardUser ? " as a standard user: " : ": ") << headless::NameOf(call)
                                    << (always ? " always from call " : " at call ") << nth);
    Machine x(standardUser);
    const std::vector<std::string> machineValues = x.MachineValues();
    op.prepare(x);
    if (always) {
        x.m.faults.FailFrom(call, headless::AccessDenied(), nth);
    } else {
        x.m.faults.FailOnce(call, headless::AccessDenied(), nth);
    }
    try {
        op.act(x);
    } catch (const headless::ProgramEnded&) {
        // an ending the program chose
    } catch (...) {
        ADD_FAILURE() << "the program crashed";
    }
    x.m.faults.Clear();
    // The defaults file: the old line or the new one, whole, and nothing beside it.
    const std::string file = x.m.disk.Contents(kFile).value_or("<gone>");
    if (file != kOldLine) {
        EXPECT_EQ(file, op.newLine) << "the defaults file was lost or half-written";
    }
    EXPECT_FALSE(x.m.disk.Contents(std::wstring(kFile) + L".new").has_value());
    // What is there for every user stays as it was.
    EXPECT_EQ(x.m.disk.Contents(kMachineFile), kMachineLine);
    EXPECT_EQ(x.MachineValues(), machineValues);
    // Every slot: as it was, as the operation stores it, or free.
    for (int n = 0; n < kFavoriteSlots; ++n) {
        const SlotValues now = x.Slot(n);
        const SlotValues before = n < 3 ? Machine::OldSlot(n) : kEmpty;
        const auto stored = op.newSlots.find(n);
        const bool asStored = stored != op.newSlots.end() && now == stored->second;
        EXPECT_TRUE(now == before || asStored || now[0].empty()) << "slot " << n << " was half-written";
    }
    if (call != headless::Call::CloseHandle) {
        EXPECT_EQ(x.m.disk.OpenHandles(), 0) << "a file was left open";
    }
    if (call != headless::Call::RegCloseKey) {
        EXPECT_EQ(x.m.registry.OpenHandles(), 0) << "a key was left open";
    }
}

TEST(FaultInjection, EveryCallFailingInTurnLosesNothing) {
    for (const bool standardUser : {false, true})
    for (const Operation& op : Operations()) {
        // How often the operation makes each call when nothing fails.
        Machine clean(standardUser);
        op.prepare(clean);
        std::map<headless::Call, int> before;
        for (const headless::Call call : headless::kAllCalls) before[call] = clean.m.faults.Calls(call);
        try {
            op.act(clean);
        } catch (const headless::ProgramEnded&) {
        }
        if (!op.newLine.empty()) {
            EXPECT_EQ(clean.m.disk.Contents(kFile), op.newLine) << op.name;
        }
        for (const auto& [n, values] : op.newSlots) EXPECT_EQ(clean.Slot(n), values) << op.name;
        EXPECT_TRUE(clean.m.ui.messages.empty()) << op.name << " failed with no fault";

        for (const headless::Call call : headless::kAllCalls) {
            const int calls = clean.m.faults.Calls(call) - before[call];
            for (int nth = 1; nth <= calls; ++nth) RunWithFault(op, standardUser, call, nth, false);
            if (calls > 0) RunWithFault(op, standardUser, call, 1, true);
        }
    }
}

TEST(FaultInjection, AFailedSaveIsReportedEveryTime) {
    // The operations that store something say so when they could not.
    for (const headless::Call call : {headless::Call::RegSetValueExW, headless::Call::RegCreateKeyW,
                                      headless::Call::CreateFileW, headless::Call::WriteFile,
                                      headless::Call::MoveFileExW}) {
        for (const Operation& op : Operations()) {
            if (op.newLine.empty() && op.newSlots.empty()) continue;
            Machine x;
            op.prepare(x);
            x.m.faults.FailAlways(call, headless::AccessDenied());
            op.act(x);
            const bool stored = (!op.newLine.empty() && x.m.disk.Contents(kFile) == op.newLine) ||
                                std::any_of(op.newSlots.begin(), op.newSlots.end(), [&](const auto& slot) {
                                    return x.Slot(slot.first) == slot.second;
                                });
            EXPECT_TRUE(stored || !x.m.ui.messages.empty()) << op.name << " failed silently when " << headless::NameOf(call) << " failed";
        }
    }
}

}  // namespace
}  // namespace pk
