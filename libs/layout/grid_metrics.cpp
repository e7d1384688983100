#include "layout/grid_metrics.hpp"
#include "base/unicode_ranges.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include <unicode/uchar.h>

#include "base/utf8.hpp"

namespace quiltavel::layout {

namespace {

float clamp_finite(float value, float lo, float hi, float fallback) {
  if (!std::isfinite(value)) return fallback;
  return std::clamp(value, lo, hi);
}


// The character that ends at `pos`.
char32_t char_before(std::string_view text, std::size_t pos) {
  std::size_t start = pos;
  do {
    --start;
  } while (start > 0 && !base::is_char_boundary(text, start));
  return base::decode_utf8(text, start);
}

struct InstalledChecker {
  std::mutex mutex;
  std::shared_ptr<const GrammarChecker> check;
};

InstalledChecker& installed_checker() {
  static InstalledChecker* installed = new InstalledChecker();
  return *installed;
}

}  // namespace

void set_grammar_checker(GrammarChecker check) {
  auto shared = check ? std::make_shared<const GrammarChecker>(std::move(check)) : nullptr;
  InstalledChecker& installed = installed_checker();
  std::lock_guard lock(installed.mutex);
  installed.check = std::move(shared);
}

std::vector<GrammarIssue> paragraph_issues(const doc::Paragraph& para, std::span<const ProofingRun> runs,
                                           std::array<std::uint8_t, 3> options, bool flag_a, bool flag_b) {
  std::shared_ptr<const GrammarChecker> check;
  {
    InstalledChecker& installed = installed_checker();
    std::lock_guard lock(installed.mutex);
    check = installed.check;
  }
  if (!check) return {};
  return paragraph_issues(para, runs, options, flag_a, flag_b, *check);
}

std::optional<GridMetrics> doc_grid_metrics(const doc::Document& doc, const doc::SectionProps& section) {
  if (!section.doc_grid || section.doc_grid->kind == doc::DocGridType::Default) return std::nullopt;
  const doc::DocGrid& grid = *section.doc_grid;
  GridMetrics m;
  m.line_pitch = clamp_finite(grid.line_pitch, 1.0f, 1584.0f, 18.0f);
  const doc::ResolvedChar normal = doc.styles.resolve_char(std::nullopt, nullptr, doc::CharProps{});
  m.base_size = clamp_finite(normal.size, 1.0f, 1584.0f, 10.5f);
  if (grid.kind == doc::DocGridType::LinesAndChars || grid.kind == doc::DocGridType::SnapToChars) {
    const std::int32_t space = std::clamp<std::int32_t>(grid.char_space, -6'488'064, 6'488'064);
    m.chars = true;
    m.char_pitch = clamp_finite(m.base_size + static_cast<float>(space) / 4096.0f, 1.0f, 1584.0f, 1.0f);
  }
  m.snap_chars = grid.kind == doc::DocGridType::SnapToChars;
  return m;
}

std::vector<GrammarIssue> paragraph_issues(const doc::Paragraph& para, std::span<const ProofingRun> runs,
                                           std::array<std::uint8_t, 3> options, bool flag_a, bool flag_b,
                                           const GrammarChecker& check) {
  std::vector<GrammarIssue> kept;
  const std::string& text = para.text;
  if (text.size() > 100'000 || !check) return kept;
  bool blank = true;
  for (std::size_t pos = 0; pos < text.size() && blank;) blank = base::is_unicode_white_space(base::decode_utf8(text, pos));
  if (blank) return kept;
  const std::string proof = proofing_text(para);
  std::vector<CheckedRun> checked;
  for (const ProofingRun& run : runs) checked.push_back({run.start, run.end, run.proof_language});
  for (GrammarIssue& issue : check(proof, checked, options, flag_a, flag_b)) {
    const bool skipped = std::any_of(runs.begin(), runs.end(), [&](const ProofingRun& run) {
      return run.skip && run.start < issue.end && issue.start < run.end;
    });
    if (!skipped) kept.push_back(std::move(issue));
  }
  return kept;
}

bool slash_starts_word(std::string_view text, std::size_t pos) {
  if (pos == 0 || pos >= text.size() || !base::is_char_boundary(text, pos)) return false;
  const char32_t before = char_before(text, pos);
  const bool breakable_space = base::is_unicode_white_space(before) && before != 0x00A0 && before != 0x2007 && before != 0x202F;
  if (!breakable_space) return false;
  const std::size_t next = pos + 1;
  if (next >= text.size() || !base::is_char_boundary(text, next)) return false;
  std::size_t at = next;
  const char32_t after = base::decode_utf8(text, at);
  if (after < 0x80) return (after >= '0' && after <= '9') || ((after | 0x20) >= 'a' && (after | 0x20) <= 'z');
  return u_hasBinaryProperty(static_cast<UChar32>(after), UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(static_cast<UChar32>(after), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<PlacedWrapPolygon> place_wrap_polygon(float x, float y, float width, float height,
                                                    const doc::Float& object,
                                                    std::span<const std::pair<float, float>> points) {
  if ((object.wrap != doc::Wrap::Tight && object.wrap != doc::Wrap::Through) || points.empty()) {
    return std::nullopt;
  }
  double r = std::fmod(static_cast<double>(object.rot), 360.0);
  if (r < 0) r += 360.0;
  if (!std::isfinite(r) || r < 0 || r > 360) r = 0;
  const double theta = r * std::numbers::pi / 180.0;
  const double c = std::cos(theta), s = std::sin(theta);
  const double cx = x + width * 0.5, cy = y + height * 0.5;
  const double fh = object.flip_h ? -1.0 : 1.0, fv = object.flip_v ? -1.0 : 1.0;
  PlacedWrapPolygon placed;
  const std::size_t n = std::min<std::size_t>(points.size(), 1024);
  for (std::size_t i = 0; i < n; ++i) {
    const double qx = x + static_cast<double>(points[i].first) * width;
    const double qy = y + static_cast<double>(points[i].second) * height;
    const double dx = (qx - cx) * fh, dy = (qy - cy) * fv;
    placed.points.emplace_back(static_cast<float>(cx + dx * c - dy * s), static_cast<float>(cy + dx * s + dy * c));
  }
  placed.dist = clamp_finite(object.dist, 0.0f, 1584.0f, 0.0f);
  placed.dist_top = clamp_finite(object.dist_top, 0.0f, 1584.0f, 0.0f);
  placed.dist_bottom = clamp_finite(object.dist_bottom, 0.0f, 1584.0f, 0.0f);
  placed.through = object.wrap == doc::Wrap::Through;
  return placed;
}

std::optional<Contour> wrap_contour(float x, float y, float width, float height, const doc::Float& object,
                                    std::span<const std::pair<float, float>> points,
                                    const ContourFromPoints& from_points) {
  auto placed = place_wrap_polygon(x, y, width, height, object, points);
  if (!placed || !from_points) return std::nullopt;
  return from_points(placed->points, placed->dist, placed->dist_top, placed->dist_bottom, placed->through);
}

}  // namespace quiltavel::layout
