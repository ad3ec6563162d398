#pragma once
// A value the audio thread publishes and other threads read without ever making the writer wait:
// the writer bumps a sequence number around its copy, a reader retries when the number moved. The
// value is kept in relaxed atomic words, so no access is a data race.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class SeqLock {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t kWords = (sizeof(T) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);

public:
    SeqLock() { Store(T{}); }

    // Single writer.
    void Store(const T& value)
    {
        std::uint64_t words[kWords] = {};
        std::memcpy(words, &value, sizeof(T));
        const std::uint64_t sequence = m_sequence.load(std::memory_order_relaxed);
        m_sequence.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (std::size_t i = 0; i < kWords; ++i)
            m_words[i].store(words[i], std::memory_order_relaxed);
        m_sequence.store(sequence + 2, std::memory_order_release);
    }

    // Any number of readers.
    T Load() const
    {
        std::uint64_t words[kWords];
        while (true) {
            const std::uint64_t before = m_sequence.load(std::memory_order_acquire);
            if (before & 1)
                continue;
            for (std::size_t i = 0; i < kWords; ++i)
                words[i] = m_words[i].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (m_sequence.load(std::memory_order_relaxed) == before)
                break;
        }
        T value;
        std::memcpy(&value, words, sizeof(T));
        return value;
    }

private:
    std::atomic<std::uint64_t> m_sequence{0};
    std::atomic<std::uint64_t> m_words[kWords];
};
