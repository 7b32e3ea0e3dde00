// pathkite-setup.exe and the uninstaller it installs, run silently: what they
// put where and take away, the installed program saving for its user, and
// the built program's PE header.
//
// Every test leaves the program's key under HKEY_LOCAL_MACHINE as it found
// it, so that the tests that install the program by hand are not disturbed.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "installed.h"
#include "installed_test.h"
#include "rows.h"

namespace {

using namespace e2e;

// Setup's default folder: in the Program Files that a 32-bit program sees,
// C:\Program Files (x86) under WOW64.
std::wstring DefaultInstallFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
    return (length && length < MAX_PATH ? std::wstring(folder, length) : L"C:\\Program Files") +
           L"\\Pathkite";
}

const std::wstring kInstDir = DefaultInstallFolder();
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pathkite";
const wchar_t kWineOverrides[] = L"Software\\Wine\\DllOverrides";
const wchar_t kMenuBuilder[] = L"winemenubuilder.exe";
const DWORD kSetupMs = 120000;

// The controls of the options window in Z order.
using namespace options;

std::wstring Lowered(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

std::wstring WithBackslashes(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::wstring SetupProgram() {
    const wchar_t* path = _wgetenv(L"PATHKITE_SETUP");
    return WithBackslashes(path ? path : L"pathkite-setup.exe");
}

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
    return path;
}
std::wstring StartMenuShortcut() { return ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\Pathkite.lnk"; }
std::wstring StartupShortcut() { return ShellFolder(CSIDL_STARTUP) + L"\\Pathkite.lnk"; }
// What Windows starts at sign-in, and Task Manager's switch for it.
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kStartupApprovedKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// ---- the registry -------------------------------------------------------

bool KeyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<std::wstring> RegText(HKEY root, const std::wstring& path, const std::wstring& name) {
    std::vector<wchar_t> buffer(1024, L'\0');
    DWORD size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t)), type = 0;
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_SZ, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer.data());
}

std::optional<DWORD> RegNumber(HKEY root, const std::wstring& path, const std::wstring& name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// A key's values as they were, to put back afterwards.
struct KeyCopy {
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    bool existed = false;
    std::vector<Value> values;
};

KeyCopy CopyKey(HKEY root, const std::wstring& path) {
    KeyCopy copy;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return copy;
    copy.existed = true;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        KeyCopy::Value value{name, type, std::vector<BYTE>(size)};
        nameLength = 16384;
        RegEnumValueW(key, i, name, &nameLength, nullptr, &type, value.data.data(), &size);
        value.data.resize(size);
        copy.values.push_back(std::move(value));
    }
    RegCloseKey(key);
    return copy;
}

void PutKeyBack(HKEY root, const std::wstring& path, const KeyCopy& copy) {
    RegDeleteKeyW(root, path.c_str());
    if (!copy.existed) return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& v : copy.values)
        RegSetValueExW(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
    RegCloseKey(key);
}

bool PutRegText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
    return RegSetKeyValueW(root, path.c_str(), name.c_str(), REG_SZ, text.c_str(),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// ---- shortcuts ----------------------------------------------------------

struct Shortcut {
    bool read = false;
    std::wstring target;
    std::wstring folder;
    std::wstring arguments;
};

Shortcut ReadShortcut(const std::wstring& path) {
    Shortcut result;
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, arguments[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
                SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)) &&
                SUCCEEDED(link->GetArguments(arguments, MAX_PATH))) {
                result = {true, target, folder, arguments};
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

// ---- the fixture --------------------------------------------------------

class Installer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(desktop_.CheckBefore());
        before_ = ProcessIds();
        RemoveUserData();
        programKey_ = CopyKey(HKEY_LOCAL_MACHINE, kProgramKey);
        // A shortcut saved in the Start menu makes Wine start winemenubuilder,
        // which adds an entry to the Linux desktop's menus: switched off
        // (an empty override) for the processes started meanwhile.
        menuBuilder_ = RegText(HKEY_CURRENT_USER, kWineOverrides, kMenuBuilder);
        PutRegText(HKEY_CURRENT_USER, kWineOverrides, kMenuBuilder, L"");
    }
    void TearDown() override {
        Kill(running_);
        KillNewProcesses(before_);
        // Uninstall whatever a failed test left, by the book and then by hand.
        for (const std::wstring& folder : folders_) {
            if (Exists(folder + L"\\uninstall.exe")) Uninstall(folder, L"/S /REMOVEDATA");
            e2e::Uninstall(folder);  // the files, the folder (and the key, put back below)
        }
        DeleteFileW(StartMenuShortcut().c_str());
        DeleteFileW(StartupShortcut().c_str());
        // Left behind, the value would start the program with the next
        // Wine session (wineboot starts what the Run keys name).
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Pathkite");
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kStartupApprovedKey, L"Pathkite");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
        RemoveUserData();
        PutKeyBack(HKEY_LOCAL_MACHINE, kProgramKey, programKey_);
        if (menuBuilder_)
            PutRegText(HKEY_CURRENT_USER, kWineOverrides, kMenuBuilder, *menuBuilder_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kWineOverrides, kMenuBuilder);
        desktop_.CheckAfter();
    }

    // Runs setup with args and waits for it; gives its exit code.
    DWORD Setup(const std::wstring& args, const std::wstring& folder = kInstDir) {
        folders_.insert(folder);
        Proc setup = Start(SetupProgram(), L"", args);
        if (!setup.pid) return ~0u;
        setupPid_ = setup.pid;
        const DWORD code = WaitExit(setup, kSetupMs) ? ExitCode(setup) : STILL_ACTIVE;
        Kill(setup);
        return code;
    }
    // Runs the installed uninstaller in place (_?=, which also makes it the
    // process that does the work) and waits for it; gives its exit code.
    DWORD Uninstall(const std::wstring& folder, const std::wstring& args) {
        Proc un = Start(folder + L"\\uninstall.exe", L"", args + L" _?=" + folder);
        if (!un.pid) return ~0u;
        const DWORD code = WaitExit(un, kSetupMs) ? ExitCode(un) : STILL_ACTIVE;
        Kill(un);
        return code;
    }
    // True when every process started since SetUp has ended, but Wine's own.
    bool OnlyWineIsLeft() const {
        for (const ProcInfo& p : NewProcesses(before_, L""))
            if (p.pid != GetCurrentProcessId() && !IsWineService(p)) return false;
        return true;
    }
    // Starts the installed program in its folder, as its shortcuts do, and
    // waits for its options window.
    void StartProgram() {
        running_ = Start(kInstDir + L"\\pathkite.exe", kInstDir);
        ASSERT_NE(running_.pid, 0u);
        window_ = WaitForTopWindow(L"Pathkite Options", running_.pid, 20000);
        ASSERT_NE(window_, nullptr);
        WaitForInputIdle(running_.handle, 10000);
        controls_ = ChildrenInZOrder(window_);
        ASSERT_GT(controls_.size(), static_cast<std::size_t>(kEditFavorites));
    }

    WineDesktop desktop_;
    std::set<DWORD> before_;
    KeyCopy programKey_;
    std::optional<std::wstring> menuBuilder_;
    std::set<std::wstring> folders_;
    // The process of the last setup run.
    DWORD setupPid_ = 0;
    Proc running_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;
};

// ---- installing ---------------------------------------------------------

struct InstallCase {
    const char* name;
    std::wstring args;
    std::wstring folder;
    bool startup;  // started when the user signs in: the user's Run value
    bool runs;     // the program is started when setup has finished
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class SilentInstall : public Installer, public testing::WithParamInterface<InstallCase> {};

TEST_P(SilentInstall, RecordsTheProgramItsShortcutsAndItsUninstallEntry) {
    const InstallCase& c = GetParam();
    ASSERT_EQ(Setup(c.args, c.folder), 0u);
    const std::wstring program = c.folder + L"\\pathkite.exe";
    const std::wstring uninstaller = L"\"" + c.folder + L"\\uninstall.exe\"";

    // The program as built, and its full path where it looks for it.
    EXPECT_EQ(FileBytes(program), FileBytes(BuiltProgram()));
    EXPECT_TRUE(Exists(c.folder + L"\\uninstall.exe"));
    EXPECT_EQ(ReadRegText(L""), program);

    const Shortcut menu = ReadShortcut(StartMenuShortcut());
    ASSERT_TRUE(menu.read) << testing::PrintToString(StartMenuShortcut());
    EXPECT_EQ(Lowered(menu.target), Lowered(program));
    EXPECT_EQ(Lowered(menu.folder), Lowered(c.folder));
    // The Start menu shows the window, also of a copy waiting in the tray.
    EXPECT_EQ(menu.arguments, L"/options");

    // The sign-in start is the Run value that "Start with Windows" writes,
    // and no shortcut in the Startup folder.
    const auto run = ReadRegBytes(HKEY_CURRENT_USER, kRunKey, L"Pathkite");
    EXPECT_EQ(run.has_value(), c.startup);
    if (run) {
        EXPECT_EQ(run->type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(RegText(HKEY_CURRENT_USER, kRunKey, L"Pathkite"), L"\"" + program + L"\"");
    }
    EXPECT_FALSE(Exists(StartupShortcut()));

    const HKEY hklm = HKEY_LOCAL_MACHINE;
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"DisplayName"), L"Pathkite");
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"Publisher"), L"Pathkite");
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"DisplayVersion"), L"" PATHKITE_EXPECTED_VERSION);
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"DisplayIcon"), program + L",0");
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"InstallLocation"), c.folder);
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"UninstallString"), uninstaller);
    EXPECT_EQ(RegText(hklm, kUninstallKey, L"QuietUninstallString"), uninstaller + L" /S");
    EXPECT_EQ(RegNumber(hklm, kUninstallKey, L"NoModify"), 1u);
    EXPECT_EQ(RegNumber(hklm, kUninstallKey, L"NoRepair"), 1u);
    // In KB: the program and the uninstaller, rounded down.
    const DWORD programKb = static_cast<DWORD>(FileBytes(program).value_or("").size() / 1024);
    const auto size = RegNumber(hklm, kUninstallKey, L"EstimatedSize");
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(*size, programKb);
    EXPECT_LT(*size, programKb + 1024);

    const auto started = WaitForNewProcesses(before_, L"pathkite.exe", c.runs ? 1 : 0, 20000);
    if (c.runs) {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].commandLine, L"\"" + program + L"\"");
        // Started through the shell's Explorer, so that it runs as the
        // signed-in user: never by setup itself, which runs elevated.
        EXPECT_NE(started[0].parentPid, setupPid_);
        for (const ProcInfo& p : NewProcesses(before_, L""))
            if (p.pid == started[0].parentPid) {
                EXPECT_EQ(Lowered(p.image), L"explorer.exe");
            }
        EXPECT_NE(WaitForTopWindow(L"Pathkite Options", started[0].pid, 20000), nullptr);
    } else {
        EXPECT_TRUE(started.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installer, SilentInstall,
    testing::Values(InstallCase{"Plain", L"/S", kInstDir, false, false},
                    InstallCase{"Startup", L"/S /STARTUP", kInstDir, true, false},
                    InstallCase{"Run", L"/S /RUN", kInstDir, false, true},
                    InstallCase{"OtherFolder", L"/S /STARTUP /D=C:\\Pathkite Setup Test", L"C:\\Pathkite Setup Test",
                                true, false}),
    [](const testing::TestParamInfo<InstallCase>& info) { return std::string(info.param.name); });

TEST_F(Installer, TheInstalledProgramSavesForItsUserAndASecondSetupKeepsTheFile) {
    ASSERT_EQ(Setup(L"/S"), 0u);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(controls_[kSaveDefault]);
    const std::wstring file = UserDefaultsFile();
    const std::string expected = "\"C:\\windows\",0,0,#FALSE#,#FALSE#,\"1\"\r\n";
    ASSERT_TRUE(WaitUntil([&] { return FileBytes(file) == expected; })) << FileBytes(file).value_or("<none>");

    // Setup again, over the running program: it ends the program first.
    EXPECT_EQ(Setup(L"/S"), 0u);
    EXPECT_TRUE(WaitExit(running_, 10000));
    EXPECT_EQ(FileBytes(file), expected);
    EXPECT_FALSE(Exists(kInstDir + L"\\pathkite.dat"));
    EXPECT_EQ(FileBytes(kInstDir + L"\\pathkite.exe"), FileBytes(BuiltProgram()));
}

// The Start menu's entry, started while the program waits in the tray:
// its /options brings the running copy's window back, in front, and the
// new process ends at once.
TEST_F(Installer, TheStartMenuEntryShowsTheWindowOfTheCopyInTheTray) {
    ASSERT_EQ(Setup(L"/S"), 0u);
    const Shortcut menu = ReadShortcut(StartMenuShortcut());
    ASSERT_TRUE(menu.read);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(controls_[kMinimize]);
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));

    // As the shell starts a shortcut: its program, its arguments, its folder.
    Proc entry = Start(menu.target, menu.folder, menu.arguments);
    ASSERT_NE(entry.pid, 0u);
    EXPECT_TRUE(WaitExit(entry, 15000));
    EXPECT_EQ(ExitCode(entry), 0u);
    Kill(entry);
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(window_); }));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_EQ(NewProcesses(before_, L"pathkite.exe").size(), 1u);
}

// ---- uninstalling -------------------------------------------------------

struct UninstallCase {
    const char* name;
    std::wstring args;
    Row openWith;     // the button pressed before uninstalling
    const wchar_t* otherWindow;  // the window that press opens, if any
    bool inPlace;  // run with _?= (else as the uninstall entry runs it)
    bool removesData;
};

void PrintTo(const UninstallCase& c, std::ostream* os) { *os << c.name; }

class SilentUninstall : public Installer, public testing::WithParamInterface<UninstallCase> {};

TEST_P(SilentUninstall, EndsTheProgramAndRemovesItKeepingTheUsersDataUnlessAsked) {
    const UninstallCase& c = GetParam();
    ASSERT_EQ(Setup(L"/S /STARTUP"), 0u);
    const std::string defaults = "\"C:\\windows\\system32\",1,0,#FALSE#,#TRUE#,\"2\"\r\n";
    const std::wstring file = kInstDir + L"\\pathkite.dat";
    ASSERT_TRUE(PutFile(file, defaults));
    ASSERT_TRUE(WriteRegText(L" 0name", L"Keep"));
    // The uninstalling user's own data, as the program saves it.
    const int made = SHCreateDirectoryExW(nullptr, UserDataFolder().c_str(), nullptr);
    ASSERT_TRUE(made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS) << made;
    ASSERT_TRUE(PutFile(UserDefaultsFile(), defaults));
    ASSERT_TRUE(WriteRegText(HKEY_CURRENT_USER, kUserKey, L" 0name", L"Mine"));

    // Running, with a second window open or hidden in the tray.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(controls_[c.openWith]);
    if (c.otherWindow)
        ASSERT_NE(WaitForTopWindow(c.otherWindow, running_.pid), nullptr);
    else
        ASSERT_TRUE(WaitUntil([&] { return !IsVisible(window_); }));

    if (c.inPlace) {
        EXPECT_EQ(Uninstall(kInstDir, c.args), 0u);
    } else {
        // The uninstaller started copies itself to the temporary folder,
        // starts that copy and ends; the copy does the work, and can remove
        // the folder with the uninstaller in it.
        Proc un = Start(kInstDir + L"\\uninstall.exe", L"", c.args);
        EXPECT_TRUE(WaitExit(un, kSetupMs));
        Kill(un);
        const DWORD start = GetTickCount();
        EXPECT_TRUE(WaitUntil([&] { return !Exists(kInstDir); }, kSetupMs));
        EXPECT_TRUE(WaitUntil([&] { return OnlyWineIsLeft(); }, kSetupMs - std::min(kSetupMs, GetTickCount() - start)));
    }
    EXPECT_TRUE(WaitExit(running_, 15000));
    EXPECT_FALSE(Exists(kInstDir + L"\\pathkite.exe"));
    EXPECT_FALSE(Exists(StartMenuShortcut()));
    EXPECT_FALSE(Exists(StartupShortcut()));
    EXPECT_EQ(RegText(HKEY_CURRENT_USER, kRunKey, L"Pathkite"), std::nullopt);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_EQ(ReadRegText(L""), std::nullopt);

    if (c.removesData) {
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kProgramKey));
        EXPECT_FALSE(Exists(file));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserKey));
        EXPECT_FALSE(Exists(UserDataFolder()));
    } else {
        EXPECT_EQ(ReadRegText(L" 0name"), L"Keep");
        EXPECT_EQ(FileBytes(file), defaults);
        EXPECT_EQ(RegText(HKEY_CURRENT_USER, kUserKey, L" 0name"), L"Mine");
        EXPECT_EQ(FileBytes(UserDefaultsFile()), defaults);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installer, SilentUninstall,
    testing::Values(UninstallCase{"KeepsData", L"/S", kEditFavorites, L"Edit Favorites", true, false},
                    UninstallCase{"RemoveData", L"/S /REMOVEDATA", kMinimize, nullptr, false, true}),
    [](const testing::TestParamInfo<UninstallCase>& info) { return std::string(info.param.name); });

// ---- the program file ---------------------------------------------------

// The names of the DLLs a PE file imports (also those it imports late), or
// an error text.
struct Imports {
    std::string error;
    WORD dllCharacteristics = 0;
    std::vector<std::string> dlls;
};

Imports Failed(const char* error) {
    Imports out;
    out.error = error;
    return out;
}

Imports ReadImports(const std::string& image) {
    Imports out;
    auto fits = [&](size_t offset, size_t size) { return offset <= image.size() && size <= image.size() - offset; };
    if (!fits(0, sizeof(IMAGE_DOS_HEADER))) return Failed("too short");
    IMAGE_DOS_HEADER dos;
    memcpy(&dos, image.data(), sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || !fits(dos.e_lfanew, sizeof(IMAGE_NT_HEADERS32))) return Failed("no PE header");
    IMAGE_NT_HEADERS32 nt;
    memcpy(&nt, image.data() + dos.e_lfanew, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return Failed("not a 32-bit PE file");
    out.dllCharacteristics = nt.OptionalHeader.DllCharacteristics;

    const size_t sections = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                            nt.FileHeader.SizeOfOptionalHeader;
    // The file offset of a relative virtual address, or 0.
    auto offsetOf = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER s;
            if (!fits(sections + i * sizeof s, sizeof s)) return 0;
            memcpy(&s, image.data() + sections + i * sizeof s, sizeof s);
            const DWORD size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size) return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    auto nameAt = [&](DWORD rva) {
        const size_t at = offsetOf(rva);
        std::string name;
        for (size_t i = at; at && i < image.size() && image[i]; ++i) name += image[i];
        return name;
    };

    // The import directory: descriptors up to an empty one.
    const IMAGE_DATA_DIRECTORY& imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (size_t at = offsetOf(imports.VirtualAddress); at; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR d;
        if (!fits(at, sizeof d)) return Failed("import directory cut short");
        memcpy(&d, image.data() + at, sizeof d);
        if (d.Name == 0 && d.FirstThunk == 0) break;
        out.dlls.push_back(nameAt(d.Name));
    }
    // Late imports, which would load a DLL just the same.
    const IMAGE_DATA_DIRECTORY& delayed = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    for (size_t at = delayed.Size ? offsetOf(delayed.VirtualAddress) : 0; at; at += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
        IMAGE_DELAYLOAD_DESCRIPTOR d;
        if (!fits(at, sizeof d)) return Failed("delay import directory cut short");
        memcpy(&d, image.data() + at, sizeof d);
        if (d.DllNameRVA == 0) break;
        out.dlls.push_back(nameAt(d.DllNameRVA));
    }
    return out;
}

TEST(InstallerProgramFile, IsRelocatableNotExecutableDataAndImportsOnlyWindowsDlls) {
    const auto image = FileBytes(BuiltProgram());
    ASSERT_TRUE(image.has_value()) << testing::PrintToString(BuiltProgram());
    const Imports imports = ReadImports(*image);
    ASSERT_EQ(imports.error, "");
    EXPECT_EQ(imports.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_EQ(imports.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT, IMAGE_DLLCHARACTERISTICS_NX_COMPAT);

    const std::set<std::string> windows = {"kernel32.dll", "user32.dll",   "gdi32.dll", "shell32.dll",
                                           "comctl32.dll", "advapi32.dll", "msvcrt.dll"};
    std::set<std::string> imported;
    for (std::string dll : imports.dlls) {
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_TRUE(windows.count(dll)) << dll;
        imported.insert(dll);
    }
    // What every program imports: the list was read.
    EXPECT_TRUE(imported.count("kernel32.dll")) << testing::PrintToString(imports.dlls);
}

TEST(InstallerProgramFile, ItsManifestAsksToRunAsInvoked) {
    // As the user who starts it: Windows then redirects none of its writes.
    HMODULE image = LoadLibraryExW(BuiltProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    const std::string manifest(bytes, SizeofResource(image, found));
    FreeLibrary(image);
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << manifest;
}

}  // namespace
