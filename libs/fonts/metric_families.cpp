#include "fonts/metric_families.hpp"

#include "fonts/font_db.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

namespace {

constexpr MetricFamily kMetricFamilies[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
};

}  // namespace

std::span<const MetricFamily> metric_compatible_families() { return kMetricFamilies; }

std::optional<std::string_view> metric_compatible_family(FontDb& db, std::string_view family) {
  const std::string_view name = trim_white(family);
  for (const MetricFamily& row : kMetricFamilies) {
    if (!eq_ascii_ci(name, row.family)) continue;
    if (db.has_family(family) || !db.has_family(row.stand_in)) return std::nullopt;
    return row.stand_in;
  }
  return std::nullopt;
}

}  // namespace quiltavel::fonts
