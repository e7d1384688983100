#include "layout/layout_fingerprints.hpp"

#include "layout/internal/siphash.hpp"
#include "layout/number_format_switch.hpp"

namespace quiltavel::layout {

nlohmann::json num_format_fingerprint(doc::NumFormat format) {
    JsonFingerprintSerializer serializer;
    serialize_num_format(format, serializer);
    return std::move(serializer.value);
}

std::uint64_t fingerprint_digest(std::string_view text) {
    internal::SipHasher13 h(0, 0);
    h.write(text);
    h.write_byte(0xFF);
    return h.finish();
}

}  // namespace quiltavel::layout
