#include "ks_platform_qt/held_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using ks::HeldKeys;
using Press = HeldKeys::Press;

namespace
{

constexpr std::uint32_t kReturn = 36;
constexpr std::uint32_t kSpace = 65;

// A key event as the window system sends it: down or up, its key's native code, its time stamp and
// whether the toolkit marked it as a repeat.
struct Key
{
    bool down;
    std::uint32_t code;
    std::uint64_t time;
    bool marked = false;
};

Key down(std::uint32_t code, std::uint64_t time, bool marked = false)
{
    return {true, code, time, marked};
}

Key up(std::uint32_t code, std::uint64_t time, bool marked = false)
{
    return {false, code, time, marked};
}

// What becomes of each press of `keys`, in order.
std::vector<Press> presses(HeldKeys& held, const std::vector<Key>& keys)
{
    std::vector<Press> seen;
    for (const Key& key : keys) {
        if (key.down)
            seen.push_back(held.press(key.code, key.time, key.marked));
        else
            held.release(key.code, key.time, key.marked);
    }
    return seen;
}

} // namespace

// A held key as X11 sends it, in each of its ways: its repeats are repeats however they come (and
// the next press after its one release is a press again); another key pressed and released while
// one is held is a press of its own.
TEST(HeldKeys, ARepeatIsOneWhetherTheToolkitMarkedItOrNot)
{
    const Press first = Press::asItIs;
    const Press repeat = Press::asRepeatAfterARelease;
    const struct
    {
        std::string name;
        std::vector<Key> keys;
        std::vector<Press> expected;
    } cases[] = {
        {"repeats as presses alone (detectable auto-repeat)",
         {down(kReturn, 100), down(kReturn, 760), down(kReturn, 800), down(kReturn, 840), up(kReturn, 870),
          down(kReturn, 2000)},
         {first, repeat, repeat, repeat, first}},
        {"a release and a press at one time stamp, unmarked",
         {down(kReturn, 100), up(kReturn, 760), down(kReturn, 760), up(kReturn, 800), down(kReturn, 800),
          up(kReturn, 870), down(kReturn, 2000)},
         {first, Press::asRepeat, Press::asRepeat, first}},
        {"the pairs marked by the toolkit",
         {down(kReturn, 100), up(kReturn, 760, true), down(kReturn, 760, true), up(kReturn, 870), down(kReturn, 2000)},
         {first, first, first}},
        {"a marked pair, then one the toolkit missed",
         {down(kReturn, 100), up(kReturn, 760, true), down(kReturn, 760, true), down(kReturn, 800), up(kReturn, 870)},
         {first, first, repeat}},
        {"Space pressed twice while Return is held",
         {down(kReturn, 100), down(kReturn, 760), down(kSpace, 780), up(kSpace, 790), down(kSpace, 900),
          up(kSpace, 950), up(kReturn, 990)},
         {first, repeat, first, first}},
        {"two quick presses, each at a time stamp of its own",
         {down(kSpace, 100), up(kSpace, 150), down(kSpace, 151), up(kSpace, 200)},
         {first, first}},
    };
    for (const auto& [name, keys, expected] : cases) {
        HeldKeys held([](std::uint32_t) { return true; });
        EXPECT_EQ(presses(held, keys), expected) << name;
    }
}

// When the focus moves, a key the window system no longer has down is forgotten (its release went
// elsewhere), so its next press is one; a key still down stays held, so its repeats stay repeats.
TEST(HeldKeys, ForgetsOnlyTheKeysThatAreUpWhenTheFocusMoves)
{
    std::set<std::uint32_t> keyboard{kReturn, kSpace};
    HeldKeys held([&keyboard](std::uint32_t code) { return keyboard.contains(code); });
    presses(held, {down(kReturn, 100), down(kSpace, 120)});

    keyboard.erase(kSpace);
    held.forgetReleased();
    EXPECT_TRUE(held.isHeld(kReturn));
    EXPECT_FALSE(held.isHeld(kSpace));
    EXPECT_EQ(presses(held, {down(kReturn, 760), down(kSpace, 800)}),
              (std::vector<Press>{Press::asRepeatAfterARelease, Press::asItIs}));
}
