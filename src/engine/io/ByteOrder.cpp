#include "engine/io/ByteOrder.h"

#include <vector>

void _swb(const void* src, void* dst, int count) {
    if (!src || !dst || count <= 0)
        return;
    const auto* in = static_cast<const unsigned char*>(src);
    // A temporary copy lets src and dst be the same buffer.
    std::vector<unsigned char> tmp(in, in + count);
    auto* out = static_cast<unsigned char*>(dst);
    for (int i = 0; i < count; ++i)
        out[i] = tmp[count - 1 - i];
}
