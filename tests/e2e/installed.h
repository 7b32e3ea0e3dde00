#pragma once
// Setting up pathkite.exe as an installer would, in the test prefix, and
// reading back what it stored.

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

// The program under test, as built (a path on drive Z:).
std::wstring BuiltProgram();

// The program's key under HKEY_LOCAL_MACHINE.
extern const wchar_t kProgramKey[];

// Copies the built program into `folder` (made if needed) and records its
// full path in the key's default value, with a terminating NUL, as an
// installer does. Gives the installed program's path.
std::wstring InstallProgram(const std::wstring& folder);
// Removes the key's values and the installed folder's files.
void Uninstall(const std::wstring& folder);

std::optional<std::wstring> ReadRegText(const std::wstring& name);  // under the program's key
bool WriteRegText(const std::wstring& name, const std::wstring& text);

std::optional<std::string> FileBytes(const std::wstring& path);
bool PutFile(const std::wstring& path, const std::string& bytes);

// A message box of a process, and its text.
HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs = 10000);
std::wstring MessageBoxText(HWND box);
void CloseMessageBox(HWND box);

}  // namespace e2e
