// SHA-256, for the signatures of the disc's programs and its list of sums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace check {

class Sha256 {
public:
    Sha256();
    void Add(const void* data, std::size_t size);
    // The 32 bytes of the digest; the object is spent after it.
    std::string Finish();

private:
    void Block(const std::uint8_t* block);
    std::uint32_t state_[8];
    std::uint8_t pending_[64];
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

// The digest of the whole text, as 32 bytes.
std::string Sha256Of(const std::string& bytes);

// The bytes in lowercase hexadecimal.
std::string Hex(const std::string& bytes);

}  // namespace check
