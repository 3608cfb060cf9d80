// SHA-256 (FIPS 180-4), for checksums of the game's own files (the save's tamper hash). A
// small implementation of our own: the system's crypto library would be loaded and relocated
// at every start for this one digest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    Sha256();
    void Update(std::string_view bytes);
    /// The digest of everything added; the object is spent afterwards (Reset to reuse it).
    std::array<uint8_t, 32> Finish();
    void Reset();

    /// The digest of bytes as 64 lower-case hex digits.
    static std::string Hex(std::string_view bytes);

private:
    void Block(const uint8_t* p);

    uint32_t _h[8];
    uint8_t _buffer[64];
    size_t _buffered = 0;
    uint64_t _length = 0; ///< bytes added
};

} // namespace engine
