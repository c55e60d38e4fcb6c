#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <type_traits>

// A small plain value that one writer at a time (callers serialise the stores) publishes and
// any thread reads without a lock: a reader retries while a store is under way, so it never
// waits for the writer's lock nor sees half of a store.
template <typename T> class SeqLockedValue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Reads as `initial` until the first store: a value-initialised T unless told otherwise,
    // never zeroed words, which can mean something else (a hold from time 0, a zero divisor).
    SeqLockedValue() : SeqLockedValue(T{}) {}
    explicit SeqLockedValue(const T &initial) { writeWords(initial); }

    void store(const T &value)
    {
        const std::uint64_t seq = m_seq.load(std::memory_order_relaxed);
        m_seq.store(seq + 1, std::memory_order_relaxed); // odd: a store is under way
        std::atomic_thread_fence(std::memory_order_release);
        writeWords(value);
        m_seq.store(seq + 2, std::memory_order_release);
    }

    T load() const
    {
        std::array<std::uint64_t, Words> words{};
        for (;;) {
            const std::uint64_t before = m_seq.load(std::memory_order_acquire);
            if (before & 1) {
                std::this_thread::yield(); // the writer may have been preempted mid-store
                continue;
            }
            for (std::size_t i = 0; i < Words; ++i)
                words[i] = m_words[i].load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (m_seq.load(std::memory_order_relaxed) == before)
                break;
        }
        T value;
        std::memcpy(static_cast<void *>(&value), words.data(), sizeof(T));
        return value;
    }

private:
    static constexpr std::size_t Words = (sizeof(T) + 7) / 8;

    void writeWords(const T &value)
    {
        std::array<std::uint64_t, Words> words{};
        std::memcpy(words.data(), static_cast<const void *>(&value), sizeof(T));
        for (std::size_t i = 0; i < Words; ++i)
            m_words[i].store(words[i], std::memory_order_relaxed);
    }

    std::atomic<std::uint64_t> m_seq{0};
    std::array<std::atomic<std::uint64_t>, Words> m_words{};
};
