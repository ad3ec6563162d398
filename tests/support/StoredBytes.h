#pragma once
// Stored bytes written by hand, value by value from the record tables, so that what a test expects
// never comes from the writer under test.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// Little-endian stored values, appended in order.
class StoredBytes {
public:
    StoredBytes& u8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    StoredBytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
    StoredBytes& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    StoredBytes& u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }
    StoredBytes& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    StoredBytes& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    StoredBytes& f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    // An archive string shorter than 255 bytes: its length byte, then its Windows-1252 characters.
    StoredBytes& str(std::string_view s)
    {
        u8(static_cast<std::uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    StoredBytes& zeros(std::size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // The file header: magic 0xAAAA, then the version.
    StoredBytes& header(std::uint32_t version, std::uint16_t magic = 0xAAAA) { return u16(magic).u32(version); }
    // The tag of a class met for the first time: 0xFFFF, the schema, the name's length, the name.
    StoredBytes& newClass(std::string_view name, std::uint16_t schema = 0)
    {
        u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    // The tag of a class already met, by its archive index.
    StoredBytes& classRef(std::uint16_t index) { return u16(static_cast<std::uint16_t>(0x8000 | index)); }
    StoredBytes& append(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    StoredBytes& raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& get() const { return m_bytes; }
    operator std::span<const std::uint8_t>() const { return m_bytes; }
    operator const std::vector<std::uint8_t>&() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};
