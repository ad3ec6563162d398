#pragma once
// What the score-model tests share: a small instrument table with bank bytes worth checking, a builder
// of little-endian archive bytes written by hand, and archive helpers.

#include "interfaces/framework/Archive.h"
#include "interfaces/sharedtab/Instruments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

// Installs a table of five instruments: 11 tanpura, 12 harmonium (bank 5/3), 20 tabla, 21 pakhawaj
// (bank 1/2) and 7 a second tanpura.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadInstrumentsFromJson(R"({"version": 1, "instruments": [
            {"id": 11, "name": "Tanpura", "nameResource": 42018, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 12, "name": "Harmonium", "nameResource": 42019, "mode": 0, "bankMSB": 5, "bankLSB": 3,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 20, "name": "Tabla", "nameResource": 0, "mode": 1, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 21, "name": "Pakhawaj", "nameResource": 0, "mode": 1, "bankMSB": 1, "bankLSB": 2,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 7, "name": "Tanpura Female", "nameResource": 0, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0}]})"));
    }
};

// Little-endian bytes of a stored form, written value by value.
class Bytes {
public:
    Bytes& u8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    Bytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
    Bytes& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    Bytes& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return u16(static_cast<std::uint16_t>(u)).u16(static_cast<std::uint16_t>(u >> 16));
    }
    // A short archive string: one length byte, then the characters.
    Bytes& str(std::string_view s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The tag of a class met for the first time: 0xFFFF, schema 0, the name's length and the name.
    Bytes& newClass(std::string_view name)
    {
        u16(0xFFFF).u16(0).u16(static_cast<std::uint16_t>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& classRef(std::uint16_t index) { return u16(static_cast<std::uint16_t>(0x8000 | index)); }
    Bytes& raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& get() const { return m_bytes; }
    operator const std::vector<std::uint8_t>&() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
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
