#pragma once
// What the score-model tests share: a small instrument table with bank bytes worth checking, a builder
// of little-endian archive bytes written by hand, and archive helpers.

#include "interfaces/framework/Archive.h"
#include "interfaces/sharedtab/Instruments.h"
#include "tests/support/StoredBytes.h"
#include "tests/support/TestInstruments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

// Installs the small test instrument table (tests/support/TestInstruments.h).
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTestInstruments());
    }
};

inline std::vector<std::uint8_t> StoreObject(const CObject& object)
{
    std::vector<std::uint8_t> bytes;
    auto ar = CArchive::ForStoring(bytes);
    ar.WriteObject(&object);
    return bytes;
}

template <typename T>
std::unique_ptr<T> LoadObject(const std::vector<std::uint8_t>& bytes)
{
    auto ar = CArchive::ForLoading(bytes);
    auto object = ar.ReadObject<T>();
    EXPECT_EQ(ar.Remaining(), 0u);
    return object;
}
