#pragma once
// The headless global hotkeys: the keys the program holds, and keys that
// other programs hold, which the system refuses it.

#include <set>
#include <utility>
#include <vector>

#include "platform/headless/faults.h"
#include "platform/services.h"
#include "platform/ui/toolkit.h"

namespace pk::headless {

class HeadlessHotkeys : public platform::Hotkeys {
public:
    explicit HeadlessHotkeys(Faults& faults) : faults_(faults) {}
    std::uint32_t RegisterHotKey(platform::Handle window, int id, unsigned modifiers, unsigned virtualKey) override;
    bool UnregisterHotKey(platform::Handle window, int id) override;

    struct Keys {
        unsigned modifiers;  // as registered, MOD_NOREPEAT included
        unsigned key;
        bool operator==(const Keys&) const = default;
    };
    // The program's hotkeys now. The system keeps a second registration of
    // the same window and id beside the first, until that one is given up.
    struct Registration {
        platform::Handle window;
        int id;
        Keys keys;
    };
    std::vector<Registration> registered;
    // Keys another program holds (modifiers without MOD_NOREPEAT): the
    // system refuses them with ERROR_HOTKEY_ALREADY_REGISTERED.
    std::set<std::pair<unsigned, unsigned>> heldElsewhere;
    // Every registration asked for, in turn, granted or not.
    std::vector<Keys> asked;

    // The user pressed keys (modifiers without MOD_NOREPEAT): the window
    // that holds them hears WM_HOTKEY with the id. False when none does.
    bool Press(const std::vector<ui::Window*>& windows, unsigned modifiers, unsigned key);

private:
    Faults& faults_;
};

}  // namespace pk::headless
