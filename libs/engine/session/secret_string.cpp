#include "engine/session/secret_string.hpp"

#include <cstdint>
#include <span>

namespace quiltavel::engine {

SecretString::SecretString(std::string_view text)
    : bytes_(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {}

SecretString& SecretString::operator=(const SecretString& other) {
    if (this != &other) bytes_ = docx::SecretBytes(other.bytes_.span());
    return *this;
}

std::string_view SecretString::view() const noexcept {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
}

void SecretString::clear() noexcept { bytes_ = docx::SecretBytes(); }

}  // namespace quiltavel::engine
