#pragma once
// The latest records of a long run, at most a fixed number, oldest first. Once full, a new
// record takes the oldest one's place, so every record costs the same: dropping the older
// half of a full list moved all the kept records at once, a spike in whichever frame it fell.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace fl {

template <class T>
class RecentLog {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const RecentLog* log, std::size_t index) : log_(log), index_(index) {}
        reference operator*() const { return (*log_)[index_]; }
        pointer operator->() const { return &(*log_)[index_]; }
        reference operator[](difference_type n) const { return (*log_)[index_ + std::size_t(n)]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++index_;
            return was;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator was = *this;
            --index_;
            return was;
        }
        const_iterator& operator+=(difference_type n) {
            index_ += std::size_t(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ -= std::size_t(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.index_) - difference_type(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        const RecentLog* log_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = T;
    using size_type = std::size_t;

    explicit RecentLog(std::size_t limit) : limit_(limit > 0 ? limit : 1) {}

    std::size_t limit() const { return limit_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // i = 0 is the oldest kept.
    const T& operator[](std::size_t i) const {
        const std::size_t at = first_ + i;
        return items_[at < items_.size() ? at : at - items_.size()];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[items_.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, items_.size()}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void push_back(T item) {
        if (items_.size() < limit_) {
            items_.push_back(std::move(item));
            return;
        }
        items_[first_] = std::move(item);
        if (++first_ == limit_) first_ = 0;
    }
    // Takes the storage for a full log now, for a log written during frames that must not
    // reach the heap.
    void reserve_full() { items_.reserve(limit_); }
    void clear() {
        items_.clear();
        first_ = 0;
    }

private:
    std::vector<T> items_;   // grows to the limit, then is written round
    std::size_t first_ = 0;  // where the oldest is, once full
    std::size_t limit_;
};

}  // namespace fl
