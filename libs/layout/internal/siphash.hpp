#pragma once

// A streaming SipHash with c compression and d finalisation rounds
// (SipHash-1-3 keys the layout's fingerprints). Results are the same on
// every platform: input is read as little-endian 64-bit words.

#include <cstdint>
#include <string_view>

namespace quiltavel::layout::internal {

template <int C, int D>
class SipHasher {
public:
    SipHasher(std::uint64_t k0, std::uint64_t k1)
        : v0_(k0 ^ 0x736f6d6570736575ULL),
          v1_(k1 ^ 0x646f72616e646f6dULL),
          v2_(k0 ^ 0x6c7967656e657261ULL),
          v3_(k1 ^ 0x7465646279746573ULL) {}

    void write(std::string_view bytes) {
        for (char ch : bytes) write_byte(static_cast<std::uint8_t>(ch));
    }

    void write_byte(std::uint8_t byte) {
        tail_ |= static_cast<std::uint64_t>(byte) << (8 * (length_ % 8));
        ++length_;
        if (length_ % 8 == 0) {
            compress(tail_);
            tail_ = 0;
        }
    }

    std::uint64_t finish() const {
        SipHasher copy = *this;
        copy.compress(copy.tail_ | (static_cast<std::uint64_t>(copy.length_ & 0xFF) << 56));
        copy.v2_ ^= 0xFF;
        for (int i = 0; i < D; ++i) copy.round();
        return copy.v0_ ^ copy.v1_ ^ copy.v2_ ^ copy.v3_;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

    void round() {
        v0_ += v1_;
        v1_ = rotl(v1_, 13);
        v1_ ^= v0_;
        v0_ = rotl(v0_, 32);
        v2_ += v3_;
        v3_ = rotl(v3_, 16);
        v3_ ^= v2_;
        v0_ += v3_;
        v3_ = rotl(v3_, 21);
        v3_ ^= v0_;
        v2_ += v1_;
        v1_ = rotl(v1_, 17);
        v1_ ^= v2_;
        v2_ = rotl(v2_, 32);
    }

    void compress(std::uint64_t m) {
        v3_ ^= m;
        for (int i = 0; i < C; ++i) round();
        v0_ ^= m;
    }

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t tail_ = 0;
    std::uint64_t length_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;

}  // namespace quiltavel::layout::internal
