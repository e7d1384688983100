#include "layout/layout_fingerprints.hpp"

#include "layout/number_format_switch.hpp"

namespace quiltavel::layout {

nlohmann::json num_format_fingerprint(doc::NumFormat format) {
    JsonFingerprintSerializer serializer;
    serialize_num_format(format, serializer);
    return std::move(serializer.value);
}

}  // namespace quiltavel::layout
