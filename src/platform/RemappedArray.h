#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// An array of plain values in pages of its own that grows in place: the kernel moves the pages
// to a larger range (mremap) instead of copying them, so a million values are written once and
// a growth made under a lock takes microseconds, not the milliseconds of a copy into fresh
// pages. Moves only; a failed growth throws std::bad_alloc as a vector does.
template <typename T> class RemappedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    RemappedArray() = default;
    RemappedArray(const RemappedArray &) = delete;
    RemappedArray &operator=(const RemappedArray &) = delete;
    RemappedArray(RemappedArray &&other) noexcept { swap(other); }
    RemappedArray &operator=(RemappedArray &&other) noexcept
    {
        RemappedArray gone(std::move(*this));
        swap(other);
        return *this;
    }
    ~RemappedArray()
    {
        if (m_data)
            munmap(m_data, m_capacity * sizeof(T));
    }

    std::size_t size() const { return m_size; }
    const T *data() const { return m_data; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    void clear() { m_size = 0; }
    void reserve(std::size_t count)
    {
        if (count <= m_capacity)
            return;
        std::size_t bytes = std::max(count, m_capacity * 2) * sizeof(T);
        bytes = (bytes + PageBytes - 1) / PageBytes * PageBytes;
        void *grown = m_data ? mremap(m_data, m_capacity * sizeof(T), bytes, MREMAP_MAYMOVE)
                             : mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (grown == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<T *>(grown);
        m_capacity = bytes / sizeof(T);
    }

    void append(const T *values, std::size_t count)
    {
        if (count == 0)
            return;
        reserve(m_size + count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }
    void push_back(T value) { append(&value, 1); }
    void insert(std::size_t index, T value)
    {
        reserve(m_size + 1);
        std::memmove(m_data + index + 1, m_data + index, (m_size - index) * sizeof(T));
        m_data[index] = value;
        ++m_size;
    }
    void resize(std::size_t count, T fill)
    {
        reserve(count);
        std::fill(m_data + std::min(m_size, count), m_data + count, fill);
        m_size = count;
    }

private:
    static constexpr std::size_t PageBytes = 4096;

    void swap(RemappedArray &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
