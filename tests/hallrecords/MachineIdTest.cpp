/*
 * ResolveMachineId takes its id from the adapter addresses first, then from a usable stored id,
 * and otherwise makes a new one. Only in the last case does it set store.
 */
#include <gtest/gtest.h>

#include "framework/MachineIdRules.h"

namespace {

TEST(MachineIdTest, AdaptersComeFirst)
{
    uint8_t addresses[kMacAddressBytes] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    bool store = true;
    EXPECT_EQ(ResolveMachineId(1, addresses, "abc", store), "001a2b3c4d5e0000000000000000000");
    EXPECT_FALSE(store);
    for (size_t i = 6; i < 18; ++i)
        addresses[i] = uint8_t(0xF0 + i);
    const std::string two = ResolveMachineId(2, addresses, "", store);
    EXPECT_EQ(two.size(), kMachineIdLength);
    // Eighteen bytes would give 36 hex digits, but the id ends after 31, halfway through byte
    // 0xFF, which leaves a single f.
    EXPECT_EQ(two, "001a2b3c4d5ef6f7f8f9fafbfcfdfef");
}

TEST(MachineIdTest, StoredIdThenANewOne)
{
    const uint8_t none[kMacAddressBytes] = {};
    bool store = true;
    EXPECT_EQ(ResolveMachineId(0, none, "  0123abcdEF  ", store), "0123abcdEF");
    EXPECT_FALSE(store);
    EXPECT_EQ(ResolveMachineId(-1, none, std::string(31, 'a'), store), std::string(31, 'a'));
    EXPECT_FALSE(store);

    // Unusable stored ids: empty, blank, not hexadecimal, and 34 digits long.
    for (const char* stored : {"", "   ", "not hex!", "0123456789012345678901234567890123"}) {
        SCOPED_TRACE(stored);
        const std::string id = ResolveMachineId(0, none, stored, store);
        EXPECT_TRUE(store);
        EXPECT_EQ(id.size(), 30u);
        EXPECT_TRUE(IsUsableStoredId(id));
        // The next start reads the stored one back.
        EXPECT_EQ(ResolveMachineId(0, none, id, store), id);
        EXPECT_FALSE(store);
    }
}

}  // namespace
