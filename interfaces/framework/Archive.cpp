/*
 * Stores and loads strings, counts and tagged objects. Objects nest: WriteObject and ReadAnyObject
 * call the object's Serialize, which calls back into the same archive. Both directions number
 * classes and objects in one running sequence and must take indexes at the same steps, or later
 * class references would name the wrong class. A class has to be registered before an object of it
 * can be read.
 */
#include "Archive.h"

#include "TextCodec.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
// The high bit marks a reference to a known class and the low 15 bits hold its index, so 0x8005
// means class index 5.
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::uint16_t kWideStringMarker = 0xFFFE;
constexpr std::size_t kMaxClassNameLength = 64;

std::map<std::string, const CRuntimeClass*, std::less<>>& Registry()
{
    // A local static is built on first use, so classes can register during static initialization,
    // whatever order the source files are initialized in.
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}

} // namespace

namespace ClassRegistry {
void Register(const CRuntimeClass* cls) { Registry()[cls->className] = cls; }
const CRuntimeClass* Find(std::string_view name)
{
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}
} // namespace ClassRegistry

void CArchive::WriteBytes(const void* data, std::size_t size)
{
    Put(data, size);
}

void CArchive::ReadBytes(void* data, std::size_t size)
{
    Require(size);
    // An empty read skips memcpy, as the pointers may then be null.
    if (size)
        std::memcpy(data, m_source.data() + m_pos, size);
    m_pos += size;
}

void CArchive::WriteLength(std::size_t length)
{
    // A length of 200 takes one byte, 300 takes FF 2C 01, and 70000 takes FF FF FF 70 11 01 00.
    // Length 0xFFFE already uses the longest form, because that 16-bit value marks a wide string.
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < kWideStringMarker) {
        *this << std::uint8_t{0xFF} << static_cast<std::uint16_t>(length);
    } else {
        if (length >= 0xFFFFFFFFu)
            throw ArchiveError("string too long for the archive");
        *this << std::uint8_t{0xFF} << std::uint16_t{0xFFFF} << static_cast<std::uint32_t>(length);
    }
}

std::size_t CArchive::ReadLength(std::uint8_t firstByte)
{
    if (firstByte < 0xFF)
        return firstByte;
    std::uint16_t shortLength = 0;
    *this >> shortLength;
    if (shortLength < 0xFFFF)
        return shortLength;
    std::uint32_t longLength = 0;
    *this >> longLength;
    if (longLength == 0xFFFFFFFFu)
        throw ArchiveError("string length beyond 32 bits");
    return longLength;
}

void CArchive::WriteString(std::string_view utf8)
{
    // The narrow form is preferred; the wide one is used when the conversion yields no value.
    if (const auto narrow = TextCodec::Utf8ToWindows1252(utf8)) {
        WriteLength(narrow->size());
        WriteBytes(narrow->data(), narrow->size());
        return;
    }
    const std::u16string wide = TextCodec::Utf8ToUtf16(utf8);
    *this << std::uint8_t{0xFF} << kWideStringMarker;
    // Counts UTF-16 units, not bytes; ReadString relies on this when it checks the remaining data.
    WriteLength(wide.size());
    for (const char16_t unit : wide)
        *this << static_cast<std::uint16_t>(unit);
}

std::string CArchive::ReadString()
{
    std::uint8_t first = 0;
    *this >> first;
    bool wide = false;
    std::size_t length = 0;
    if (first == 0xFF) {
        std::uint16_t shortLength = 0;
        *this >> shortLength;
        // After the marker comes a complete length of its own, so a new first byte is read before
        // ReadLength takes over.
        if (shortLength == kWideStringMarker) {
            wide = true;
            *this >> first;
            length = ReadLength(first);
        } else if (shortLength < 0xFFFF) {
            length = shortLength;
        } else {
            std::uint32_t longLength = 0;
            *this >> longLength;
            if (longLength == 0xFFFFFFFFu)
                throw ArchiveError("string length beyond 32 bits");
            length = longLength;
        }
    } else {
        length = first;
    }
    if (!wide) {
        Require(length);
        const std::string_view bytes(reinterpret_cast<const char*>(m_source.data() + m_pos), length);
        m_pos += length;
        return TextCodec::Windows1252ToUtf8(bytes);
    }
    // Checked before the string is allocated, and by division, so that a huge length can neither
    // overflow the comparison nor reserve memory.
    if (length > Remaining() / 2)
        throw ArchiveError("unexpected end of file");
    std::u16string units(length, u'\0');
    for (auto& unit : units) {
        std::uint16_t value = 0;
        *this >> value;
        unit = static_cast<char16_t>(value);
    }
    return TextCodec::Utf16ToUtf8(units);
}

void CArchive::WriteCount(std::size_t count)
{
    // 0xFFFF announces a 32-bit count, so a count of exactly 65535 is already written in the long
    // form.
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
    } else {
        if (count > 0xFFFFFFFFu)
            throw ArchiveError("list too long for the archive");
        *this << std::uint16_t{0xFFFF} << static_cast<std::uint32_t>(count);
    }
}

std::size_t CArchive::ReadCount(std::size_t minBytesEach)
{
    std::uint16_t shortCount = 0;
    *this >> shortCount;
    std::size_t count = shortCount;
    if (shortCount == 0xFFFF) {
        std::uint32_t longCount = 0;
        *this >> longCount;
        count = longCount;
    }
    // With 1500 bytes left and 2 bytes each, at most 750 elements fit and a count of 1000 throws.
    // A minBytesEach of 0 turns the check off.
    if (minBytesEach && count > Remaining() / minBytesEach)
        throw ArchiveError("count exceeds the data that remains");
    return count;
}

void CArchive::WriteObject(const CObject* object)
{
    if (!object) {
        *this << kNullTag;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    // Index 0x7FFF and above need the 32-bit form: 0x8000 | 0x7FFF would be 0xFFFF, the tag of a
    // new class.
    const auto known = std::find_if(m_classes.begin(), m_classes.end(),
                                    [cls](const auto& entry) { return entry.first == cls; });
    if (known == m_classes.end()) {
        const std::string_view name = cls->className;
        *this << kNewClassTag << cls->schema << static_cast<std::uint16_t>(name.size());
        WriteBytes(name.data(), name.size());
        // The class takes its index before its object does. In a fresh archive the first object
        // makes its class 1 and itself 2; a second object of that class is written with tag 0x8001
        // and takes index 3.
        m_classes.emplace_back(cls, m_nextIndex++);
    } else if (known->second < kBigObjectTag) {
        *this << static_cast<std::uint16_t>(kClassTag | known->second);
    } else {
        *this << kBigObjectTag << (kBigClassTag | known->second);
    }
    // Taken before Serialize, because nested objects draw the following indexes.
    ++m_nextIndex; // the object's own index
    // A depth above 0 lets Put keep bytes in m_pending instead of flushing after every value.
    ++m_objectDepth;
    try {
        const_cast<CObject*>(object)->Serialize(*this);
    } catch (...) {
        // The depth is restored and the gathered bytes reach the sink even when Serialize throws,
        // so the archive's buffer is left empty.
        --m_objectDepth;
        FlushPending();
        throw;
    }
    if (--m_objectDepth == 0)
        FlushPending();
}

const CRuntimeClass* CArchive::ReadClassTag()
{
    std::uint16_t tag = 0;
    *this >> tag;
    // Tested before the class bit, which 0xFFFF also has set.
    if (tag == kNewClassTag) {
        std::uint16_t schema = 0;
        std::uint16_t nameLength = 0;
        *this >> schema >> nameLength;
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            throw ArchiveError("bad class name");
        Require(nameLength);
        const std::string_view name(reinterpret_cast<const char*>(m_source.data() + m_pos), nameLength);
        m_pos += nameLength;
        const CRuntimeClass* cls = ClassRegistry::Find(name);
        if (!cls)
            throw ArchiveError("unknown class " + std::string(name));
        if (schema != cls->schema)
            throw ArchiveError("unsupported schema of class " + std::string(name));
        // Mirrors WriteObject: the class is numbered here, and ReadAnyObject numbers the object
        // afterwards.
        m_classes.emplace_back(cls, m_nextIndex++);
        return cls;
    }
    std::uint32_t index = 0;
    if (tag == kBigObjectTag) {
        std::uint32_t bigTag = 0;
        *this >> bigTag;
        if (!(bigTag & kBigClassTag))
            throw ArchiveError("reference to an earlier object");
        index = bigTag & ~kBigClassTag;
    } else if (tag & kClassTag) {
        index = tag & ~kClassTag;
    } else if (tag == kNullTag) {
        throw ArchiveError("missing object");
    } else {
        throw ArchiveError("reference to an earlier object");
    }
    const auto known = std::find_if(m_classes.begin(), m_classes.end(),
                                    [index](const auto& entry) { return entry.second == index; });
    if (known == m_classes.end())
        throw ArchiveError("bad class reference");
    return known->first;
}

std::unique_ptr<CObject> CArchive::ReadAnyObject()
{
    const CRuntimeClass* cls = ReadClassTag();
    ++m_nextIndex; // the object's own index, never referred back to
    // Owned before Serialize runs, so an exception during loading frees the half-read object.
    std::unique_ptr<CObject> object(cls->create());
    object->Serialize(*this);
    return object;
}
