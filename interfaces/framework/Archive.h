#pragma once
// The binary archive every file of the suite is written in: little-endian values, length-prefixed
// strings (Windows-1252 on disk, UTF-8 in memory, or the wide UTF-16LE form for text Windows-1252
// cannot hold), counted object lists and class tags that name a class on first use and refer back to
// it by index afterwards.
//
// A loading archive never trusts what it reads: every count and length is bounded by the bytes that
// remain, and any inconsistency throws ArchiveError, which the file-level loader catches.

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class CArchive;

// Abandons a load (or a store that cannot be represented). The message is for diagnostics only; the
// user-facing message is chosen by the file-level caller.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CObject;

struct CRuntimeClass {
    const char* className;
    std::uint16_t schema;
    CObject* (*create)();
};

// Base of every object that can stand in an object list.
class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& ar) = 0;
};

// Classes that the loader may create by name. Only registered names load; anything else fails.
namespace ClassRegistry {
void Register(const CRuntimeClass* cls);
const CRuntimeClass* Find(std::string_view name);
} // namespace ClassRegistry

// Declares the runtime class of a serializable class and registers it at load time of the library.
#define VL_DECLARE_SERIAL(Class)                                   \
public:                                                            \
    static const CRuntimeClass classInfo;                          \
    const CRuntimeClass* GetRuntimeClass() const override { return &classInfo; }

#define VL_IMPLEMENT_SERIAL(Class)                                                          \
    const CRuntimeClass Class::classInfo{#Class, 0, []() -> CObject* { return new Class; }}; \
    namespace {                                                                             \
    const bool Class##_registered = (ClassRegistry::Register(&Class::classInfo), true);      \
    }

class CArchive {
public:
    // An archive that appends to `sink`. (Named constructors, because a vector converts to a span and a
    // plain constructor would silently pick the wrong direction.)
    static CArchive ForStoring(std::vector<std::uint8_t>& sink) { return CArchive(&sink); }
    // An archive that reads `source`, which must outlive it.
    static CArchive ForLoading(std::span<const std::uint8_t> source) { return CArchive(source); }

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_sink != nullptr; }
    bool IsLoading() const { return m_sink == nullptr; }

    // Fixed-width values.
    template <typename T>
        requires(std::is_arithmetic_v<T>)
    CArchive& operator<<(T value)
    {
        Put(&value, sizeof(T)); // the suite runs on little-endian machines only
        return *this;
    }
    template <typename T>
        requires(std::is_arithmetic_v<T>)
    CArchive& operator>>(T& value)
    {
        Require(sizeof(T));
        std::memcpy(&value, m_source.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return *this;
    }
    // Reads or writes `value` depending on the direction of the archive.
    template <typename T>
    void Exchange(T& value)
    {
        if (IsStoring())
            *this << value;
        else
            *this >> value;
    }

    // Strings (UTF-8 in memory).
    void WriteString(std::string_view utf8);
    std::string ReadString();
    void Exchange(std::string& value)
    {
        if (IsStoring())
            WriteString(value);
        else
            value = ReadString();
    }

    // Element counts of object lists and arrays. ReadCount fails when `count * minBytesEach` exceeds the
    // bytes that remain, so a forged count never leads to a large allocation or a long loop.
    void WriteCount(std::size_t count);
    std::size_t ReadCount(std::size_t minBytesEach = 2);

    // Objects with their class tags.
    void WriteObject(const CObject* object);
    // Reads one tagged object. Fails on an unknown class, a schema other than 0, a back-reference to a
    // class or object that has not been read, a null object and an object of the wrong class.
    template <typename T>
    std::unique_ptr<T> ReadObject()
    {
        std::unique_ptr<CObject> object = ReadAnyObject();
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed)
            throw ArchiveError("object of an unexpected class");
        object.release();
        return std::unique_ptr<T>(typed);
    }
    std::unique_ptr<CObject> ReadAnyObject();

    // Raw bytes.
    void WriteBytes(const void* data, std::size_t size);
    void ReadBytes(void* data, std::size_t size);

    std::size_t Remaining() const { return m_source.size() - m_pos; }
    std::size_t Position() const { return IsStoring() ? m_sink->size() + m_pendingSize : m_pos; }
    // Throws unless at least `bytes` remain to be read.
    void Require(std::size_t bytes) const
    {
        if (bytes > Remaining())
            throw ArchiveError("unexpected end of file");
    }

private:
    explicit CArchive(std::vector<std::uint8_t>* sink) : m_sink(sink) {}
    explicit CArchive(std::span<const std::uint8_t> source) : m_source(source) {}

    std::vector<std::uint8_t>* m_sink = nullptr;
    // Bytes written inside an object are gathered here and appended to the sink in blocks: growing a
    // vector a few bytes at a time costs more than the rest of storing a note. The sink is complete
    // whenever no WriteObject is under way, so callers may use it as soon as a call returns.
    static constexpr std::size_t kPendingCapacity = 8192;
    std::uint8_t m_pending[kPendingCapacity];
    std::size_t m_pendingSize = 0;
    int m_objectDepth = 0;

    void Put(const void* data, std::size_t size)
    {
        if (size <= kPendingCapacity - m_pendingSize) {
            std::memcpy(m_pending + m_pendingSize, data, size);
            m_pendingSize += size;
        } else {
            FlushPending();
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            m_sink->insert(m_sink->end(), bytes, bytes + size);
        }
        if (m_objectDepth == 0)
            FlushPending();
    }
    void FlushPending()
    {
        m_sink->insert(m_sink->end(), m_pending, m_pending + m_pendingSize);
        m_pendingSize = 0;
    }

    std::span<const std::uint8_t> m_source;
    std::size_t m_pos = 0;

    // The classes met so far with their indexes. Objects take an index each as well, but the suite's
    // files never refer back to an object, so only class indexes are kept.
    std::vector<std::pair<const CRuntimeClass*, std::uint32_t>> m_classes;
    std::uint32_t m_nextIndex = 1;

    void WriteLength(std::size_t length);
    std::size_t ReadLength(std::uint8_t firstByte);
    const CRuntimeClass* ReadClassTag();
};
