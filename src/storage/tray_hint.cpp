#include "storage/tray_hint.h"

#include "storage/registry_text.h"

namespace pk {

bool TrayHintShown(platform::Registry& registry) {
    return QueryRegText(registry, platform::kHKeyCurrentUser, kUserKey, kTrayHintValue) == L"1";
}

long RememberTrayHintShown(platform::Registry& registry) {
    return StoreRegText(registry, platform::kHKeyCurrentUser, kUserKey, kTrayHintValue, L"1");
}

}  // namespace pk

namespace pk {

void TrayHint::ShowOnce(const std::function<bool()>& show) {
    if (shown_ || TrayHintShown(registry_)) {
        shown_ = true;
        return;
    }
    if (!show()) return;  // refused: asked again next time
    shown_ = true;
    RememberTrayHintShown(registry_);
}

}  // namespace pk
