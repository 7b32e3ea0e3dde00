#pragma once
// The headless system: its code page, what it tells of itself and how it
// compares names, its clock, the other copy of the program and the
// program's end.

#include <map>
#include <string>

#include "platform/headless/faults.h"
#include "platform/services.h"

namespace pk::headless {

// A code page of the system. Single-byte: characters up to U+00FF are one
// byte each. Double-byte: characters below U+0080 are one byte; the
// characters from U+4E00 are a lead byte (0x81 to 0xFE) and a trail byte
// (0x40 to 0xFE). Either way a character without an ANSI form takes its
// best fit where the system has one, as WideCharToMultiByte gives it by
// default: a look-alike ("Ł" as "L", "’" as "'"); else it becomes
// "?", the system's default character. The double-byte code page leaves
// 0x80 and 0xFF undefined, as the system's double-byte code pages leave some
// bytes: the lenient read takes them, and a broken pair, as "?", the strict
// one refuses them.
class HeadlessCodePage : public platform::CodePage {
public:
    std::string ToAnsi(const std::wstring& text) const override;
    std::wstring FromAnsi(const std::string& bytes) const override;
    std::optional<std::wstring> FromAnsiStrict(const std::string& bytes) const override;
    bool doubleByte = false;

private:
    std::optional<std::wstring> Decode(const std::string& bytes, bool strict) const;
};

class HeadlessSystem : public platform::SystemInfo {
public:
    explicit HeadlessSystem(Faults& faults) : faults_(faults) {}
    unsigned GetWindowsDirectoryW(std::wstring& buffer) override;
    std::wstring FormatMessageW(std::uint32_t code) override;
    std::wstring GetModuleFileNameW() override { return modulePath; }
    // Knows the user's application data folders, roaming and local, and
    // their Documents.
    long SHGetFolderPathW(int folder, std::wstring& path) override;
    // Expands from `environment`, whose names match in any letter case.
    std::uint32_t ExpandEnvironmentStringsW(const std::wstring& source, std::wstring& buffer,
                                            platform::SystemError& error) override;
    // Ignoring case by SimpleUpper.
    int CompareStringOrdinal(const std::wstring& a, const std::wstring& b, bool ignoreCase) override;
    bool IsWow64Process() override { return wow64; }
    // A 32-bit process on a 64-bit Windows (HeadlessPlatform::RunUnderWow64).
    bool wow64 = false;
    // The process's environment: name -> value.
    std::map<std::wstring, std::wstring> environment{{L"SystemRoot", L"C:\\WINDOWS"},
                                                     {L"USERPROFILE", L"C:\\Users\\user"},
                                                     {L"APPDATA", L"C:\\Users\\user\\AppData\\Roaming"}};
    std::wstring windowsDirectory = L"C:\\WINDOWS";
    std::wstring modulePath = L"C:\\Program Files\\Pathkite\\pathkite.exe";
    std::wstring appDataFolder = L"C:\\Users\\user\\AppData\\Roaming";
    std::wstring localAppDataFolder = L"C:\\Users\\user\\AppData\\Local";
    std::wstring documentsFolder = L"C:\\Users\\user\\Documents";

private:
    Faults& faults_;
};

// The upper-case form of a UTF-16 unit by Unicode's simple mapping, as the
// system's ordinal comparison ignoring case uses it: Latin, Greek,
// Cyrillic, Armenian and the full-width Latin letters (a unit outside them,
// a surrogate included, is its own).
wchar_t SimpleUpper(wchar_t c);

// Time is a counter that moves only when the program sleeps, or waits in
// vain for the other copy (HeadlessCopies).
class HeadlessClock : public platform::Clock {
public:
    std::uint32_t GetTickCount() override { return now; }
    void Sleep(unsigned milliseconds) override { now += milliseconds; }
    std::uint32_t now = 5000;  // the tick count
};

// The instance lock, as CreateMutexW answers it.
class HeadlessInstance : public platform::Instance {
public:
    std::uint32_t CreateInstanceMutex() override {
        held = answer != platform::kErrorAccessDenied;
        return answer;
    }
    void CloseInstanceMutex() override { held = false; }
    // 0: no copy runs; kErrorAlreadyExists: one does; kErrorAccessDenied:
    // one runs at another integrity level.
    std::uint32_t answer = 0;
    // This process holds a handle of the lock.
    bool held = false;
};

// Ending at once: nothing after it runs, so the headless end throws this
// out of the handler that ended the program; tests catch it.
struct ProgramEnded {};

class HeadlessLifetime : public platform::Lifetime {
public:
    void EndNow() override {
        ended = true;
        throw ProgramEnded{};
    }
    bool ended = false;
};

// Runs an action of the program; true when it ended the program at once.
template <typename Action>
bool EndsProgram(Action&& action) {
    try {
        action();
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

}  // namespace pk::headless
