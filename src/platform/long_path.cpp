#include "platform/long_path.h"

namespace pk::platform {

namespace {
const std::wstring kExtended = L"\\\\?\\";
const std::wstring kExtendedUnc = L"\\\\?\\UNC\\";
}  // namespace

bool IsExtendedPath(const std::wstring& path) { return path.rfind(kExtended, 0) == 0; }

std::wstring ExtendedPath(const std::wstring& path) {
    if (path.size() < kMaxPath || IsExtendedPath(path)) return path;
    if (path.rfind(L"\\\\", 0) == 0) return kExtendedUnc + path.substr(2);
    return kExtended + path;
}

std::wstring WithoutExtendedPrefix(const std::wstring& path) {
    if (path.rfind(kExtendedUnc, 0) == 0) return L"\\\\" + path.substr(kExtendedUnc.size());
    if (IsExtendedPath(path)) return path.substr(kExtended.size());
    return path;
}

std::wstring ListingPattern(const std::wstring& folder) {
    const bool separated = !folder.empty() && folder.back() == L'\\';
    return ExtendedPath(folder + (separated ? L"*" : L"\\*"));
}

}  // namespace pk::platform
