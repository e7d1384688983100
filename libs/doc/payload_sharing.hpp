#pragma once

// Copy on write for shared drawing payloads (Graphic, ChartSpec, SmartArtSpec,
// Embedded, Freeform). Copies of a document share payloads through
// std::shared_ptr<const T>; an edit makes its payload unique before writing.

#include <memory>

namespace quiltavel::doc {

// Returns the payload for writing. When `payload` is its only owner the value is
// changed in place; otherwise it is copied into a new allocation that replaces
// `payload`, leaving the other owners' value untouched. A null pointer gets a
// default-constructed value.
template <class T>
T& make_payload_mut(std::shared_ptr<const T>& payload) {
    if (!payload) {
        auto fresh = std::make_shared<T>();
        T& ref = *fresh;
        payload = std::move(fresh);
        return ref;
    }
    if (payload.use_count() == 1) {
        // Every payload is created as a non-const T (make_shared<T>) and only viewed as const.
        return const_cast<T&>(*payload);
    }
    auto copy = std::make_shared<T>(*payload);
    T& ref = *copy;
    payload = std::move(copy);
    return ref;
}

}  // namespace quiltavel::doc
