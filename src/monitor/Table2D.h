#pragma once
// A table indexed [c][r] with c in 0..cols and r in 0..rows, stored column by column so that one
// column's values are contiguous. Re-creating it discards every value.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::monitor {

template <typename T>
class Table2D {
public:
    Table2D() = default;
    Table2D(int32_t cols, int32_t rows) { recreate(cols, rows); }

    // cols and rows are the highest indices (the table holds (cols + 1) x (rows + 1) entries).
    void recreate(int32_t cols, int32_t rows)
    {
        cols_ = cols < 0 ? -1 : cols;
        rows_ = rows < 0 ? -1 : rows;
        data_.assign(static_cast<std::size_t>(cols_ + 1) * static_cast<std::size_t>(rows_ + 1), T{});
    }
    void clear() { recreate(-1, -1); }

    int32_t cols() const { return cols_; }
    int32_t rows() const { return rows_; }
    bool empty() const { return data_.empty(); }

    T &at(int32_t c, int32_t r) { return data_[index(c, r)]; }
    const T &at(int32_t c, int32_t r) const { return data_[index(c, r)]; }
    std::span<T> column(int32_t c) { return {data_.data() + index(c, 0), static_cast<std::size_t>(rows_ + 1)}; }
    std::span<const T> column(int32_t c) const
    {
        return {data_.data() + index(c, 0), static_cast<std::size_t>(rows_ + 1)};
    }

private:
    std::size_t index(int32_t c, int32_t r) const
    {
        return static_cast<std::size_t>(c) * static_cast<std::size_t>(rows_ + 1) +
               static_cast<std::size_t>(r);
    }

    int32_t cols_ = -1, rows_ = -1;
    std::vector<T> data_;
};

} // namespace korvane::monitor
