#pragma once

// Helpers of the embedded-object writer: relationship ids in kept markup,
// the parts behind them, and the markup's size, rotation and flips.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx/package/part_map.hpp"
#include "docx/write/part_registry.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

using IdMap = std::unordered_map<std::string, std::string>;

// The placement fields the VML style follows (those of the model's Float).
struct VmlPlacement {
  float x = 0;
  float y = 0;
  float rot = 0;
  bool flip_h = false;
  bool flip_v = false;
};

template <class F>
concept FloatPlacementLike = requires(const F& f) {
  f.x;
  f.y;
  f.rot;
  f.flip_h;
  f.flip_v;
};

bool is_carried(const PartRegistry& registry, std::string_view name);

// Bytes of the parts reachable from `names` plus 4096 a part (at most 4096 parts).
std::uint64_t closure_size(const PartRegistry& registry, const std::vector<std::string>& names);

// An attribute named "r:…" or exactly "o:relid".
bool is_relationship_id_attribute(std::string_view name);

void collect_relationship_ids(const XmlElement& element, std::vector<std::string>& ids, std::size_t depth = 0);
void rewrite_relationship_ids(XmlElement& element, const IdMap& ids, std::size_t depth = 0);

// Maps the values of relId="…" attributes without parsing the part.
PartBytes rewrite_rel_id_text(std::span<const std::uint8_t> bytes, const IdMap& ids);

// Replaces the first attribute of that name, or appends it when the value is not empty.
void set_attribute(XmlElement& element, std::string_view name, std::string_view value);

// Sets existing "cx" and "cy" attributes to the size in EMU (clamped to 14,400 pt).
void set_extent_emu(XmlElement& element, float width, float height);

std::string rewrite_vml_style(std::string_view style, float width, float height, const VmlPlacement& placement);
template <FloatPlacementLike F>
std::string rewrite_vml_style(std::string_view style, float width, float height, const F& f) {
  return rewrite_vml_style(style, width, height, VmlPlacement{f.x, f.y, f.rot, f.flip_h, f.flip_v});
}

// Two decimals, trailing zeros and point removed; clamped to ±14,400; NaN and infinities give 0.
std::string format_style_number(float value);

}  // namespace quiltavel::docx
