#pragma once

// The value-tree output of the document's JSON writers: builds one
// nlohmann::json value (objects ordered by key, f32 widened exactly).

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/docjson/json_out.hpp"

namespace quiltavel::engine {

class ValueOut final : public JsonOut {
public:
  void begin_object() override;
  void key(std::string_view name) override;
  void end_object() override;
  void begin_array() override;
  void end_array() override;
  void null() override;
  void boolean(bool value) override;
  void unsigned_int(std::uint64_t value) override;
  void signed_int(std::int64_t value) override;
  void f32(float value) override;
  void f64(double value) override;
  void string(std::string_view text) override;

  // The finished value.
  nlohmann::json take() { return std::move(root_); }

private:
  void put(nlohmann::json value);
  nlohmann::json* open_container(nlohmann::json value);

  nlohmann::json root_;
  std::vector<nlohmann::json*> stack_;
  std::string pending_key_;
};

}  // namespace quiltavel::engine
