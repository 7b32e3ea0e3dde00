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

void TrayHint::Offer(const std::function<bool()>& show) {
    if (shown_ || TrayHintShown(registry_)) {
        shown_ = true;
        return;
    }
    // Refused: asked for again next time. Taken: seen once it shows.
    if (show()) asked_ = true;
}

void TrayHint::BalloonShown() {
    // Only the hint's balloon: the program shows no other.
    if (!asked_ || shown_) return;
    shown_ = true;
    RememberTrayHintShown(registry_);
}

}  // namespace pk
