#pragma once

// What page layout keeps between runs (LayoutState: laid-out paragraphs,
// paragraph widths, picture contours, the body's note table) and the records
// of one run: the layout context every placement routine receives and the
// flow cursor of the story being placed into pages and columns.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/block.hpp"
#include "layout/fit_tolerance.hpp"
#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/list_label.hpp"
#include "doc/number_format.hpp"
#include "doc/para_props.hpp"
#include "doc/resolved_para.hpp"
#include "doc/section_props.hpp"
#include "layout/field_results.hpp"
#include "layout/float_lines.hpp"
#include "layout/grid_metrics.hpp"
#include "layout/formatting_fingerprint.hpp"
#include "layout/page/float_placement.hpp"  // AnchorArea, PageObstacle, ContourPoints
#include "layout/page/layout_entry.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"
#include "layout/style_ref_index.hpp"

namespace quiltavel::layout {

// ---------------------------------------------------------------------------
// Paragraph key

// The page context carried by a paragraph with page-dependent fields.
struct PageKeyPart {
    std::uint32_t page = 0;
    std::uint32_t page_count = 0;
    std::uint32_t section_pages = 0;
    std::uint32_t section = 0;
    std::uint64_t bookmark_fp = 0;
    doc::NumFormat page_format = doc::NumFormat::Decimal;

    bool operator==(const PageKeyPart&) const = default;
};

// Everything besides the paragraph's own content (which enters through its
// change stamp) that changes the paragraph's layout. Floats are held as their
// bit patterns so that comparison is exact.
struct ParaKey {
    std::uint64_t rev = 0;
    std::uint32_t width = 0;
    std::optional<std::string> label;
    std::optional<PageKeyPart> page;
    std::uint64_t marks_hash = 0;
    std::uint64_t props_fp = 0;
    std::uint64_t notes_fp = 0;
    std::uint64_t exclusions_fp = 0;
    std::uint32_t eq_start = 0;
    std::optional<std::uint32_t> read_value;
    std::uint32_t grid_line = 0;
    std::uint32_t grid_char = 0;
    std::uint32_t grid_font = 0;
    std::uint8_t grid_chars = 0;
    std::uint8_t in_text_box = 0;
    std::uint64_t heights_fp = 0;
    std::uint8_t hide_deleted = 0;
    std::uint8_t hide_moved_from = 0;
    std::uint64_t styleref_fp = 0;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> caret_overlay;
    // Digest of the TITLE, AUTHOR and FILENAME texts when the paragraph shows
    // one of those fields; 0 otherwise.
    std::uint64_t doc_texts_fp = 0;

    bool operator==(const ParaKey&) const = default;
};

// Hashes keys with a seed drawn when the hasher is made, so every map of a
// state hashes differently; only equality matters for results.
struct ParaKeyHasher {
    std::uint64_t seed = 0;
    ParaKeyHasher();
    explicit ParaKeyHasher(std::uint64_t s) : seed(s) {}
    std::size_t operator()(const ParaKey& key) const;
};

// ---------------------------------------------------------------------------
// Persistent state

// The note numbering of the body with the identity of the blocks and the
// global key it was computed under.
struct NotesTable {
    std::vector<std::shared_ptr<const doc::Block>> blocks;
    std::uint64_t key = 0;
    std::shared_ptr<const NoteNumbers> table;
};

// Key of a decoded picture contour: media key, identity and length of the
// media bytes, crop bit patterns.
struct PictureContourKey {
    std::string media;
    const void* bytes = nullptr;
    std::size_t length = 0;
    std::array<std::uint32_t, 4> crop{};

    bool operator==(const PictureContourKey&) const = default;
};

struct PictureContourKeyHasher {
    std::uint64_t seed = 0;
    PictureContourKeyHasher();
    std::size_t operator()(const PictureContourKey& key) const;
};

class LayoutState {
public:
    std::optional<NotesTable> notes_table;
    std::unordered_map<ParaKey, std::shared_ptr<const ParaLayout>, ParaKeyHasher> paragraphs;
    std::unordered_map<ParaKey, std::pair<float, float>, ParaKeyHasher> widths;
    std::unordered_map<PictureContourKey, std::optional<SharedContourPoints>, PictureContourKeyHasher> picture_contours;
    std::unordered_set<ParaKey, ParaKeyHasher> used_keys;
    // Nodes of earlier runs' used-key sets, reused by mark_key_used so that
    // recording a key allocates nothing once the state has seen a run like it.
    std::vector<std::unordered_set<ParaKey, ParaKeyHasher>::node_type> spare_key_nodes;
    std::uint64_t global_key = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;

    // The inputs of the last style-sheet fingerprint and its digest, so that an
    // unchanged style sheet is not serialised again on every run.
    struct FingerprintMemo {
        doc::StyleSheet styles;
        doc::Numbering numbering;
        float default_tab = 0.0f;
        doc::NumFormat footnote_format = doc::NumFormat::Decimal;
        std::uint64_t digest = 0;
    };
    std::optional<FingerprintMemo> fingerprint_memo;
    // Writes the formatting fingerprint text; when set, every run writes and
    // hashes the text instead of comparing the records with the memo above.
    FormattingFingerprintWriter fingerprint_writer = nullptr;

    // Distinct inherited-formatting records and character formats seen by the
    // paragraph keys; a record's fingerprint derives from its position here,
    // so equal records get equal fingerprints in every run of this state.
    std::vector<StyleOverride> props_intern;
    std::vector<doc::CharProps> char_intern;

    // The resolved formatting of body paragraphs by change stamp, valid under
    // `global_key` (which covers the style sheet); spares resolving every
    // placed paragraph again on every run. `resolved_asked` counts the
    // requests of the current run, which bound the map's size.
    std::unordered_map<std::uint64_t, std::shared_ptr<const doc::ResolvedPara>> resolved;
    std::size_t resolved_asked = 0;

    // Short paragraphs without objects whose content is equal (empty lines,
    // repeated short headings) share one content stamp: the change stamp of
    // the first such paragraph met. The caches key them by it, so that equal
    // paragraphs share one resolved formatting and one laid-out paragraph.
    // Buckets by a digest of the text; a bounded number of entries.
    struct ContentStamp {
        doc::Paragraph content;
        std::uint64_t stamp = 0;
    };
    std::unordered_map<std::uint64_t, std::vector<ContentStamp>> content_stamps;
    std::size_t content_stamp_count = 0;
    // The last paragraph asked about: (its change stamp, its content stamp).
    std::pair<std::uint64_t, std::uint64_t> last_content_stamp{0, 0};

    static LayoutState create();
};

// Empties the paragraph, width and contour caches (keeping capacity) and drops
// the note table; counters, used keys and the global key stay.
void invalidate_layout_cache(LayoutState& state);

// Start of a run: a changed global key empties the paragraph caches; the used
// keys are always emptied.
void begin_cache_run(LayoutState& state, std::uint64_t global_key);

// End of a run: drops entries not used by the run when the caches have grown
// past four times max(used keys, 1024); starts a fresh used-key set.
void prune_layout_caches(LayoutState& state);

// Records that the current run asked for `key` (inserts it into `used_keys`).
void mark_key_used(LayoutState& state, const ParaKey& key);

// The stamp the caches key `para` by: the change stamp of an earlier
// paragraph of equal content when `para` is short and has no objects and
// such a paragraph was met, its own change stamp otherwise.
std::uint64_t content_stamp(LayoutState& state, const doc::Paragraph& para);

// ---------------------------------------------------------------------------
// Run records

// Guards against laying a text box out inside itself: a stack of at most four
// part ids.
class StoryVisitGuard {
public:
    // False (and nothing pushed) when the id is already on the stack or the
    // stack is full.
    bool enter(std::uint32_t part_id);
    void leave(std::uint32_t part_id);
    std::size_t depth() const { return stack_.size(); }

private:
    std::vector<std::uint32_t> stack_;
};

// The values PAGE, NUMPAGES, SECTIONPAGES and SECTION fields show.
struct PageFieldValues {
    std::uint32_t page = 1;
    std::uint32_t total_pages = 1;
    std::uint32_t section_pages = 1;
    std::uint32_t section = 1;
    doc::NumFormat page_format = doc::NumFormat::Decimal;
};

// Page counts assumed by a run: per section and in total.
struct PageCounts {
    std::vector<std::uint32_t> sections;
    std::uint32_t total = 1;

    bool operator==(const PageCounts&) const = default;
};

// Footnote part id -> index of the page it is shown on.
using NotePageMap = std::map<std::uint32_t, std::size_t>;

// The document grid as the paragraph key sees it.
struct KeyGrid {
    std::optional<float> line_pitch;
    std::optional<float> char_pitch;
    float font_size = 0.0f;
    bool chars = false;
};

// One section of the run with its resolved note properties.
struct RunSection {
    std::size_t end_block = 0;  // one past its last body block
    doc::SectionProps props;
};

// An endnote reference waiting for the end of its section or of the document.
struct EndnoteRef {
    std::size_t block = 0;
    std::uint32_t part = 0;
};

struct FloatRunCaches;   // text-box chains, chain layouts (text_box_layout.hpp)
struct LineNumberCache;  // line number layouts of the run (line_numbers.hpp)

// The list-numbering counters of a run; copied whole where a pass must not count.
struct NumberingCounters {
    doc::ListCounters lists;
    doc::ListCounters second;
};

// The inherited-part width pair: flag 1 while an inherited header or footer
// written for another text width is laid out, with that width.
struct InheritedWidth {
    std::uint32_t flag = 0;
    float width = 0.0f;

    bool operator==(const InheritedWidth&) const = default;
};

// The page being built, against which objects of story-placed paragraphs and
// table cells are positioned and into which they are collected.
struct CurrentPage {
    const doc::SectionProps* section = nullptr;
    std::uint32_t number = 1;
    std::uint8_t mirror = 0;
    PageItems behind;
    PageItems front;
    std::set<std::pair<doc::BlockPath, std::uint64_t>> anchors;
    // Set while a body table is laid out: objects its cell layout placed stay
    // with their rows, and only objects placed against the page (in page
    // coordinates) are collected here.
    bool keep_story_placed = false;
};

class LayoutContext {
public:
    const doc::Document* doc = nullptr;
    LayoutState* state = nullptr;
    const LayoutOptions* options = nullptr;

    // The options' hide_deleted and hide_moved_from after the override of hide_markup and revisions_in_balloons;
    // story layout may set them for the duration of a call.
    bool display_a = false;
    bool display_b = false;
    // The document's mirror-margins setting outside the unpaginated modes.
    bool mirrored = false;

    doc::StoryRef story;
    // The story being paginated, when a flow is running.
    std::optional<doc::StoryRef> paginating;
    std::optional<GridMetrics> grid;
    std::uint32_t grid_kind = 0;  // the section's DocGridType value

    // Set around the layout of an inherited header or footer.
    InheritedWidth inherited_part;

    PageFieldValues page_fields;
    std::shared_ptr<const std::string> title;
    std::shared_ptr<const std::string> author;
    std::shared_ptr<const std::string> file_name;
    std::uint64_t doc_texts_fp = 0;

    // (text offset of a line start, page number) of the paragraph being laid
    // out again on a later page.
    std::vector<PageStart> page_marks;

    std::shared_ptr<const BookmarkPages> bookmark_pages;
    std::uint64_t bookmark_fp = 0;

    std::shared_ptr<const NoteNumbers> note_numbers;
    std::uint64_t note_fp = 0;

    NumberingCounters numbering;
    std::int32_t equation_counter = 0;

    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<bool, float>> text_box_heights;
    // Created on first use by the float and text-box code, which owns its content.
    std::shared_ptr<FloatRunCaches> floats;
    std::optional<CurrentPage> page;
    std::optional<float> table_pct_base;
    StoryVisitGuard story_guard;
    std::uint64_t text_box_depth = 0;

    std::vector<std::tuple<doc::ParaProps, doc::CharProps, std::uint64_t>> props_memo;

    std::size_t fresh_count = 0;
    std::size_t trial_fresh_count = 0;  // the part of fresh_count spent on balancing probes

    bool counts_pages = false;       // page-count watch: on while the body is flowed
    bool page_count_needed = false;  // a NUMPAGES or SECTIONPAGES field was met

    std::shared_ptr<const StyleRefIndex> styleref_index;
    std::optional<StyleRefScope> styleref_scope;

    std::vector<RunSection> sections;
    std::vector<std::size_t> zero_height;
    std::vector<EndnoteRef> endnote_queue;
    NotePageMap note_pages;
    PageCounts page_counts;

    std::shared_ptr<LineNumberCache> line_numbers;
    bool line_item_flag = false;

    // The FieldContext that paragraph layout reads, made from the values above.
    FieldContext field_context() const;
    const doc::Document& document() const { return *doc; }
    const LayoutOptions& opts() const { return *options; }
};

// ---------------------------------------------------------------------------
// Flow cursor

// A note waiting to be set at the bottom of the current page: its items are
// relative to its own top-left corner.
struct PlacedNote {
    PageItems items;
    std::uint32_t part = 0;
    float height = 0.0f;
    std::uint8_t kind = 0;  // 0 footnote, 1 endnote
};

using PageNote = PlacedNote;

// A laid-out note separator (relative to its own top-left corner).
struct SeparatorRecord {
    PageItems items;
    float height = 0.0f;
};

// What the next paragraph needs to know about the previous one.
struct ParagraphSpacingMemo {
    std::optional<std::string> style;
    float space_after = 0.0f;
    bool contextual = false;
    bool after_auto = false;
    bool had_label = false;
};

// The balancing mode of column balancing.
struct BalanceMode {
    bool active = false;
    float height = 0.0f;
    std::size_t page = 0;
};

// Column of the current section: x offset from the left text edge and width.
using ColumnSpan = std::pair<float, float>;

inline constexpr float kMinBodyHeight = 36.0f;
inline constexpr float kMinBodyWidth = 18.0f;
inline constexpr float kAbsentSeparatorHeight = 12.0f;
inline constexpr float kUnboundedBottom = 4.2535293e37f;

// The width between a section's margins and gutter, never below kMinBodyWidth.
inline float body_text_width(const doc::SectionProps& s) {
    return std::max(kMinBodyWidth, s.page_w - s.margin_left - s.margin_right - s.gutter);
}

struct FlowCursor {
    std::vector<Page> pages;
    std::vector<std::size_t> behind_counts;
    std::vector<ColumnSpan> columns;
    doc::SectionProps section;
    std::size_t section_index = 0;

    float y = 0.0f;
    float col_top = 0.0f;
    float col_bottom = 0.0f;
    float page_bottom = 0.0f;
    float content_depth = 0.0f;
    float footer_limit = 0.0f;

    std::uint32_t page_number = 0;
    std::uint32_t preset_number = 0;
    bool preset = false;

    bool unpaginated = false;

    std::vector<PlacedNote> notes;
    std::vector<PlacedNote> carried;
    std::array<std::optional<SeparatorRecord>, 3> separators;  // separator, continuation, notice

    std::vector<PageObstacle> obstacles;
    std::vector<Rect> float_rects;

    std::size_t first_content = 0;
    std::vector<std::size_t> para_starts;
    std::uint32_t line_number = 0;
    std::uint8_t valign = 0;
    bool notes_beneath = false;
    bool page_notes_beneath = false;
    BalanceMode balance;
    std::size_t column = 0;
    float earlier_columns_depth = 0.0f;
    std::size_t float_exclusions = 0;
    bool suppress_space = false;
    bool section_change = false;
    bool column_break = false;
    std::size_t column_break_page = 0;
    ParagraphSpacingMemo memo;

    // The deepest y reached by placed lines.
    float lines_depth = 0.0f;

    // The largest item count of a finished page, which sizes the next page's list.
    std::size_t most_page_items = 0;

    bool has_page() const { return !pages.empty(); }
    Page& page() { return pages.back(); }
    // The note area height of the page: separator plus notes, 0 without notes.
    float note_area_height() const;
    // The width of the current column (text width past the column list), at least 18.
    float column_width() const;
    // The x offset of the current column from the left text edge.
    float column_x() const;
};

}  // namespace quiltavel::layout
