#pragma once
// A table of fixed capacity whose storage grows only as far as entries are
// written: creating the compiler's large tables then costs nothing at start-up.
#include <cstddef>
#include <vector>

namespace platform {

template <typename T>
class Table {
 public:
  // Capacity n, every entry reads as fill.
  void assign(size_t n, const T& fill = T()) {
    capacity_ = n;
    fill_ = fill;
    items_.clear();
  }
  size_t size() const { return capacity_; }
  bool empty() const { return capacity_ == 0; }

  T& operator[](size_t i) {
    if (i >= items_.size()) Grow(i + 1);
    return items_[i];
  }
  const T& operator[](size_t i) const { return i < items_.size() ? items_[i] : fill_; }

  // The written part only; entries after it read as the fill value.
  typename std::vector<T>::iterator begin() { return items_.begin(); }
  typename std::vector<T>::iterator end() { return items_.end(); }

 private:
  void Grow(size_t n) {
    if (items_.capacity() < n) items_.reserve(n < 64 ? 64 : (n > items_.capacity() * 2 ? n : items_.capacity() * 2));
    items_.resize(n, fill_);
  }

  std::vector<T> items_;
  size_t capacity_ = 0;
  T fill_{};
};

}  // namespace platform
