#pragma once

// Text that must not outlive its use in memory (passwords, keys): held in a
// wiping byte buffer, so its whole allocation is overwritten with zeros when
// it is replaced or freed. It never grows in place, so no stale copy is left
// behind by a reallocation.

#include <string_view>

#include "docx/crypto/secret_bytes.hpp"

namespace quiltavel::engine {

class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string_view text);
    SecretString(const SecretString& other) : SecretString(other.view()) {}
    SecretString& operator=(const SecretString& other);
    SecretString(SecretString&&) noexcept = default;
    SecretString& operator=(SecretString&&) noexcept = default;
    ~SecretString() = default;

    std::string_view view() const noexcept;
    bool empty() const noexcept { return bytes_.empty(); }
    std::size_t size() const noexcept { return bytes_.size(); }
    // Wipes the text and leaves the value empty.
    void clear() noexcept;

    friend bool operator==(const SecretString& a, const SecretString& b) { return a.view() == b.view(); }

private:
    docx::SecretBytes bytes_;
};

}  // namespace quiltavel::engine
