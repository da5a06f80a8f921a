#pragma once
// Copies a list into a scratch vector that is reused frame after frame. A plain assign sizes
// the storage to exactly what it copies, so every new record count took a fresh block from
// the heap in the middle of a frame; the storage here at least doubles when it must grow.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace fl {

template <class T, class A, class It>
void CopyInto(std::vector<T, A>& into, It first, It last) {
    const auto n = static_cast<std::size_t>(std::distance(first, last));
    if (n > into.capacity()) into.reserve(std::max(n, into.capacity() * 2));
    into.assign(first, last);
}

}  // namespace fl
