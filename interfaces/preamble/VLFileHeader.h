#pragma once
// The first record of every file of the suite: a magic number that marks the file as ours and a
// version that tells what kind of file it is (3 taal file, 100 composition or music part, 102 read
// like 100, 103 accompaniment, 106 and 107 composer options, 108 player options; each reader owns the
// numbers of its kind). Stored as the 16-bit magic then the 32-bit version, little-endian, six bytes
// with no padding.

#include "interfaces/framework/Archive.h"

#include <cstdint>

class CVLFileHeader {
public:
    static constexpr std::uint16_t kMagic = 0xAAAA;

    CVLFileHeader() = default;
    explicit CVLFileHeader(std::uint32_t fileVersion) : version(fileVersion) {}

    // Writes or reads both fields. Reading checks nothing but the length: callers test IsValid() and
    // then dispatch on `version`.
    void Serialize(CArchive& ar)
    {
        ar.Exchange(magic);
        ar.Exchange(version);
    }
    bool IsValid() const { return magic == kMagic; }

    std::uint16_t magic = kMagic;
    std::uint32_t version = 0;
};
