// SHA-256 against reference digests: lengths around the padding boundaries (55/56 bytes fit
// the length in the last block or not, 64 is a whole block), a long input, and input fed in
// uneven pieces, which must give the digest of the whole.
#include "engine/core/Sha256.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::string Bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 31 + 7) % 256);
    return s;
}

TEST(Sha256Test, DigestsMatchTheReferenceAcrossBlockBoundaries) {
    struct Row {
        size_t length;
        const char* digest;
    } rows[] = {
        {55, "8aa994584139d128848eeebc4e815639ba5ab6e6e39574195a63ac4f14f7c43b"},
        {56, "ad574708f75c044c9b85de64cb568ee7711ff4f36448c6242f053ba8f6cc2b63"},
        {63, "280ed3e8ff1df845b2e7dfe6ac6cee817bef20e783cc65abc41b818b4d2fe076"},
        {64, "c6ab9724ade5b6a7a1edfffb12f3aa9181351355af8fd08c919952ad211339dd"},
        {65, "788367c73c7ddf4c53f65e68cc0d943e6227ab55b0e78ba63ace822b1c6301c0"},
        {119, "3d610547d68216dedf7435a4fb6260353911f6b3fd3f18805ddb8be285d726fe"},
        {120, "1f80156a804cb7862ad113e8200e9d74499723e7c7854d5f48776d3148e09656"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Sha256::Hex(Bytes(r.length)), r.digest) << r.length << " bytes";
    EXPECT_EQ(Sha256::Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
    const std::string whole = Bytes(1000);
    Sha256 s;
    size_t at = 0;
    for (size_t piece : {0u, 1u, 62u, 64u, 3u, 128u, 200u}) {
        s.Update(std::string_view(whole).substr(at, piece));
        at += piece;
    }
    s.Update(std::string_view(whole).substr(at));
    const auto digest = s.Finish();
    std::string hex;
    for (uint8_t b : digest) {
        static const char* kHex = "0123456789abcdef";
        hex += kHex[b >> 4];
        hex += kHex[b & 0x0f];
    }
    EXPECT_EQ(hex, Sha256::Hex(whole));
    s.Reset();
    s.Update("abc");
    EXPECT_EQ(s.Finish()[0], 0xba) << "a reset object starts afresh";
}

} // namespace
