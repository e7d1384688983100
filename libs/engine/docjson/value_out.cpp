#include "engine/docjson/value_out.hpp"

#include <cmath>

namespace quiltavel::engine {

nlohmann::json* ValueOut::open_container(nlohmann::json value) {
  if (stack_.empty()) {
    root_ = std::move(value);
    return &root_;
  }
  nlohmann::json& top = *stack_.back();
  if (top.is_array()) {
    top.push_back(std::move(value));
    return &top.back();
  }
  nlohmann::json& slot = top[pending_key_];
  slot = std::move(value);
  return &slot;
}

void ValueOut::put(nlohmann::json value) { open_container(std::move(value)); }

void ValueOut::begin_object() { stack_.push_back(open_container(nlohmann::json::object())); }
void ValueOut::key(std::string_view name) { pending_key_.assign(name); }
void ValueOut::end_object() { stack_.pop_back(); }
void ValueOut::begin_array() { stack_.push_back(open_container(nlohmann::json::array())); }
void ValueOut::end_array() { stack_.pop_back(); }
void ValueOut::null() { put(nullptr); }
void ValueOut::boolean(bool value) { put(value); }
void ValueOut::unsigned_int(std::uint64_t value) { put(value); }
void ValueOut::signed_int(std::int64_t value) {
  if (value >= 0) {
    put(static_cast<std::uint64_t>(value));
  } else {
    put(value);
  }
}
void ValueOut::f32(float value) {
  if (std::isfinite(value)) {
    put(static_cast<double>(value));
  } else {
    put(nullptr);
  }
}
void ValueOut::f64(double value) {
  if (std::isfinite(value)) {
    put(value);
  } else {
    put(nullptr);
  }
}
void ValueOut::string(std::string_view text) { put(std::string(text)); }

}  // namespace quiltavel::engine
