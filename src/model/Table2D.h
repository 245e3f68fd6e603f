#pragma once
// A table indexed [c][r] with c in 0..cols and r in 0..rows, stored column by column so that one
// column's values are contiguous. Re-creating it discards every value.
//
// Large tables take their memory straight from the system, which hands out zeroed pages on
// first touch: a re-created table of 30 x 100000 values costs no pass of clearing, and the
// analysis that fills it pays for each page once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

namespace korvane::model {

template <typename T>
class Table2D {
    static_assert(std::is_trivially_copyable_v<T> && std::is_arithmetic_v<T>,
                  "zeroed memory must read as 0 of the element type");

public:
    Table2D() = default;
    Table2D(int32_t cols, int32_t rows) { recreate(cols, rows); }
    Table2D(const Table2D &other) { *this = other; }
    Table2D(Table2D &&other) noexcept { swap(other); }
    Table2D &operator=(const Table2D &other)
    {
        if (this != &other) {
            recreate(other.cols_, other.rows_);
            if (size_ != 0)
                std::memcpy(data_, other.data_, size_ * sizeof(T));
        }
        return *this;
    }
    Table2D &operator=(Table2D &&other) noexcept
    {
        Table2D moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~Table2D() { release(); }

    // cols and rows are the highest indices (the table holds (cols + 1) x (rows + 1) entries).
    void recreate(int32_t cols, int32_t rows)
    {
        release();
        cols_ = cols < 0 ? -1 : cols;
        rows_ = rows < 0 ? -1 : rows;
        size_ = static_cast<std::size_t>(cols_ + 1) * static_cast<std::size_t>(rows_ + 1);
        data_ = allocateZeroed(size_);
    }
    void clear() { recreate(-1, -1); }

    int32_t cols() const { return cols_; }
    int32_t rows() const { return rows_; }
    bool empty() const { return size_ == 0; }

    T &at(int32_t c, int32_t r) { return data_[index(c, r)]; }
    const T &at(int32_t c, int32_t r) const { return data_[index(c, r)]; }
    std::span<T> column(int32_t c) { return {data_ + index(c, 0), static_cast<std::size_t>(rows_ + 1)}; }
    std::span<const T> column(int32_t c) const
    {
        return {data_ + index(c, 0), static_cast<std::size_t>(rows_ + 1)};
    }

private:
    static constexpr std::size_t kMappedBytes = std::size_t{1} << 22;  // 4 MiB and up

    static T *allocateZeroed(std::size_t count)
    {
        if (count == 0)
            return nullptr;
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kMappedBytes) {
            void *p = std::calloc(count, sizeof(T));
            if (!p)
                throw std::bad_alloc();
            return static_cast<T *>(p);
        }
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // fewer page faults where the system allows it
        return static_cast<T *>(p);
    }

    void release() noexcept
    {
        if (!data_)
            return;
        if (size_ * sizeof(T) < kMappedBytes)
            std::free(data_);
        else
            munmap(data_, size_ * sizeof(T));
        data_ = nullptr;
        size_ = 0;
    }

    void swap(Table2D &other) noexcept
    {
        std::swap(cols_, other.cols_);
        std::swap(rows_, other.rows_);
        std::swap(size_, other.size_);
        std::swap(data_, other.data_);
    }

    std::size_t index(int32_t c, int32_t r) const
    {
        return static_cast<std::size_t>(c) * static_cast<std::size_t>(rows_ + 1) +
               static_cast<std::size_t>(r);
    }

    int32_t cols_ = -1, rows_ = -1;
    std::size_t size_ = 0;
    T *data_ = nullptr;
};

} // namespace korvane::model
