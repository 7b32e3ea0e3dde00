#include "platform/headless/headless.h"

namespace pk::headless {

void HeadlessPlatform::ActAsStandardUser() {
    registry.standardUser = true;
    disk.DenyWritesUnder(L"C:\\Program Files");
    disk.DenyWritesUnder(system.windowsDirectory);
    const std::wstring module = system.modulePath;
    disk.DenyWritesUnder(module.substr(0, module.find_last_of(L'\\')));
}

void HeadlessPlatform::RunUnderWow64() {
    system.wow64 = true;
    disk.RedirectAsWow64(system.windowsDirectory);
    disk.AddFolder(system.windowsDirectory + L"\\SysWOW64");
}

HeadlessPlatform::HeadlessPlatform() {
    disk.AddDrive(L"c:", L"SYSTEM");
    disk.AddFolder(L"C:\\WINDOWS\\system32");
    disk.AddFolder(L"C:\\WINDOWS\\Fonts");
    disk.AddFolder(L"C:\\Program Files");
    // The user's own application data folder, which Windows makes with the profile.
    disk.AddFolder(system.appDataFolder);
}

}  // namespace pk::headless
