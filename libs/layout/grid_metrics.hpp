#pragma once

// Small operations beside paragraph layout: the metrics of a section's
// document grid, the proofing pass over a paragraph, where a slash starts a
// word, and the placement of a wrap polygon on the page.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/document.hpp"
#include "doc/float.hpp"
#include "doc/paragraph.hpp"
#include "doc/section_props.hpp"
#include "layout/float_lines.hpp"
#include "layout/para_text.hpp"

namespace quiltavel::layout {

struct GridMetrics {
  float line_pitch = 0;  // points
  bool chars = false;    // characters snap to a character grid
  float char_pitch = 0;  // points; meaningful only with `chars`
  float base_size = 0;   // the "Normal" style's font size, points
  bool snap_chars = false;
  bool operator==(const GridMetrics&) const = default;
};

// The grid metrics of a section; none when it has no grid or the default one.
std::optional<GridMetrics> doc_grid_metrics(const doc::Document& doc, const doc::SectionProps& section);

// What the grammar checker is given for one proofing run.
struct CheckedRun {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  ProofLanguage language{};
};

// The grammar and style checker of the proofing service: the proofing text,
// its runs, the caller's options and two flags, to the issues found.
using GrammarChecker = std::function<std::vector<GrammarIssue>(
    std::string_view text, std::span<const CheckedRun> runs, std::array<std::uint8_t, 3> options,
    bool flag_a, bool flag_b)>;

// The checker's issues for the paragraph, less those overlapping a run that
// proofing skips. No issues for a blank paragraph or one above 100,000 bytes.
std::vector<GrammarIssue> paragraph_issues(const doc::Paragraph& para, std::span<const ProofingRun> runs,
                                           std::array<std::uint8_t, 3> options, bool flag_a, bool flag_b,
                                           const GrammarChecker& check);

// The same with the checker the proofing service installed (no issues while
// none is installed).
std::vector<GrammarIssue> paragraph_issues(const doc::Paragraph& para, std::span<const ProofingRun> runs,
                                           std::array<std::uint8_t, 3> options, bool flag_a, bool flag_b);

// Installs the process-wide grammar checker (the proofing service does, at
// start-up); an empty function removes it.
void set_grammar_checker(GrammarChecker check);

// True when the "/" at `pos` follows breakable white space and precedes a
// letter or digit, so that a line may break before it.
bool slash_starts_word(std::string_view text, std::size_t pos);

// A wrap polygon placed on the page, with the distances clamped: the
// arguments that the page layout turns into an exclusion's contour.
struct PlacedWrapPolygon {
  std::vector<std::pair<float, float>> points;  // page points, y down
  float dist = 0;
  float dist_top = 0;
  float dist_bottom = 0;
  bool through = false;
};

// The page layout's builder of a contour from placed points (none for two
// points or fewer).
using ContourFromPoints = std::function<std::optional<Contour>(
    const std::vector<std::pair<float, float>>& points, float dist, float dist_top, float dist_bottom,
    bool through)>;

// The object's wrap polygon (fractions of its width and height) rotated and
// flipped about its centre; none unless the wrap is tight or through and
// the polygon has points. At most the first 1,024 points are used.
std::optional<PlacedWrapPolygon> place_wrap_polygon(float x, float y, float width, float height,
                                                    const doc::Float& object,
                                                    std::span<const std::pair<float, float>> points);

// The contour of a tight or through wrapped object, built by `from_points`.
std::optional<Contour> wrap_contour(float x, float y, float width, float height, const doc::Float& object,
                                    std::span<const std::pair<float, float>> points,
                                    const ContourFromPoints& from_points);

}  // namespace quiltavel::layout
