// A whole document through page layout and the rasteriser: several pages
// with a header, a footer showing the page number, a footnote and a bordered
// table. Every page is encoded to PNG, decoded again, and its pixels are
// checked where the layout result says the header, footer, footnote and
// table borders stand, and in an empty margin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "layout/image/raster_decode.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"
#include "render/page_render.hpp"
#include "render/png_encode.hpp"

namespace quiltavel::render::document_pages_test {
namespace {

using doc::builders::add_part;
using doc::builders::para;
using doc::builders::words;
using doc::builders::para_of;
using layout::PageItem;
using layout::PageItems;

constexpr float kScale = 1.5f;  // pixels per point

// Block indexes of the body built below.
constexpr std::uint32_t kNoteParagraph = 1;
constexpr std::uint32_t kTableBlock = 3;

doc::Border black_line() { return doc::Border{doc::BorderStyle::Single, 1.0f, doc::Rgb{0, 0, 0}, 0.0f}; }

struct Sample {
    doc::Document doc = doc::Document::create();
    std::uint32_t header = 0;
    std::uint32_t footer = 0;
    std::uint32_t note = 0;
};

// Header text, footer "Page {PAGE}", a footnote in the second paragraph, a
// 3 × 3 table with every border, and enough paragraphs for several pages.
Sample make_sample() {
    Sample s;
    doc::Document& d = s.doc;
    s.header = add_part(d, doc::PartKind::Header, {para("Quarterly report of the garden society")});
    doc::InlineObject page_field = doc::InlineObject::Field{"PAGE", "", false, false, false, ""};
    s.footer = add_part(d, doc::PartKind::Footer, {para_of({std::string("Page "), page_field})});
    // A note begins with its own mark, a reference to itself.
    s.note = add_part(d, doc::PartKind::Footnote, {});
    const doc::InlineObject mark = doc::InlineObject::NoteRef{doc::NoteKind::Footnote, s.note, ""};
    d.parts[s.note].blocks =
        doc::builders::list_of({para_of({mark, std::string(" Counted by hand on the first Sunday of May.")})});
    d.last_section.headers.default_ = s.header;
    d.last_section.footers.default_ = s.footer;

    std::vector<doc::Block> blocks;
    blocks.emplace_back(para(words(30, 0)));
    blocks.emplace_back(para_of({std::string("The society counted its bees"),
                                 doc::InlineObject::NoteRef{doc::NoteKind::Footnote, s.note, ""},
                                 std::string(" and found more than last year.")}));
    blocks.emplace_back(para(words(20, 2)));
    std::vector<std::vector<std::vector<doc::Block>>> rows;
    for (int r = 0; r < 3; ++r) {
        std::vector<std::vector<doc::Block>> cells;
        for (int c = 0; c < 3; ++c) cells.push_back({doc::Block(para("r" + std::to_string(r) + "c" + std::to_string(c)))});
        rows.push_back(std::move(cells));
    }
    doc::Table table = doc::builders::table_of(std::move(rows));
    table.grid.assign(3, 120.0f);
    for (doc::Row& row : table.rows)
        for (doc::Cell& cell : row.cells) cell.props.width = 120.0f;  // else the columns shrink to their text
    doc::Borders borders;
    borders.top = borders.left = borders.bottom = borders.right = black_line();
    borders.between = borders.inside_v = black_line();
    table.props.borders = borders;
    blocks.emplace_back(std::move(table));
    for (int i = 0; i < 70; ++i) blocks.emplace_back(para(words(40, i + 4)));
    d.body = doc::builders::list_of(std::move(blocks));
    return s;
}

// An 8-bit RGBA image decoded from PNG bytes.
struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    // Rec. 601 luma of the pixel at page point (x, y); 255 outside the image.
    int luma_at(double x, double y) const {
        const long px = std::lround(std::floor(x * kScale)), py = std::lround(std::floor(y * kScale));
        if (px < 0 || py < 0 || px >= long(width) || py >= long(height)) return 255;
        const std::uint8_t* p = &rgba[(std::size_t(py) * width + std::size_t(px)) * 4];
        return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
    }
};

std::optional<Decoded> decode_png(const std::vector<std::uint8_t>& bytes) {
    auto pixels = layout::decode_png(bytes, layout::RasterLimits{});
    if (!pixels) return std::nullopt;
    return Decoded{pixels->width, pixels->height, std::move(pixels->rgba)};
}

// A rectangle in page points.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Dark pixels (luma below 100) inside a box, at the pixel grid of the scale.
std::size_t dark_pixels(const Decoded& image, const Box& b) {
    std::size_t n = 0;
    for (double y = b.y0; y < b.y1; y += 1.0 / kScale)
        for (double x = b.x0; x < b.x1; x += 1.0 / kScale) n += image.luma_at(x, y) < 100;
    return n;
}

bool all_white(const Decoded& image, const Box& b) {
    for (double y = b.y0; y < b.y1; y += 1.0 / kScale)
        for (double x = b.x0; x < b.x1; x += 1.0 / kScale)
            if (image.luma_at(x, y) != 255) return false;
    return true;
}

// The Lines items of one story in a list.
std::vector<const PageItem::Lines*> lines_of(const PageItems& items, const doc::StoryRef& story) {
    std::vector<const PageItem::Lines*> out;
    for (const PageItem& item : items)
        if (const auto* l = item.get_if<PageItem::Lines>(); l && l->story == story) out.push_back(l);
    return out;
}

// The ink box of the first line of a Lines item, split at the baseline into
// the part above it (where glyphs stand) and the part below (descenders only).
struct LineBoxes {
    Box above;
    Box below;
};

LineBoxes first_line_boxes(const PageItem::Lines& item) {
    const layout::Line& line = item.para->lines[item.l0];
    const double x0 = item.x + line.xs.front(), x1 = item.x + line.xs.back();
    const double top = item.y, baseline = item.y + (line.baseline - line.top), bottom = item.y + line.height;
    return {{x0, top, x1, baseline}, {x0, baseline, x1, bottom}};
}

std::string shown_text(const PageItem::Lines& item) {
    std::string out;
    for (const layout::ShownText& s : item.para->shown) out += s.text;
    return out;
}

class DocumentPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sample_ = new Sample(make_sample());
        layout::LayoutState state;
        result_ = new layout::LayoutResult(layout::layout_document(sample_->doc, state, layout::LayoutOptions{}));
        for (const layout::Page& page : result_->pages) {
            const Pixmap pixmap = render_page_at_scale(sample_->doc, page, kScale, export_render_options());
            pixmaps_.push_back(pixmap);
            pngs_.push_back(encode_png(pixmap));
        }
    }
    static void TearDownTestSuite() {
        delete sample_;
        delete result_;
        pixmaps_.clear();
        pngs_.clear();
    }

    static const layout::Page& page(std::size_t i) { return result_->pages[i]; }
    static std::size_t page_count() { return result_->pages.size(); }
    // The page that shows the first line of a body paragraph.
    static std::optional<std::size_t> page_of_body_block(std::uint32_t block) {
        const auto it = result_->line_index.find({doc::StoryRef::body(), {block}});
        if (it == result_->line_index.end() || it->second.empty()) return std::nullopt;
        return it->second.front().first;
    }

    static Sample* sample_;
    static layout::LayoutResult* result_;
    static std::vector<Pixmap> pixmaps_;
    static std::vector<std::vector<std::uint8_t>> pngs_;
};

Sample* DocumentPages::sample_ = nullptr;
layout::LayoutResult* DocumentPages::result_ = nullptr;
std::vector<Pixmap> DocumentPages::pixmaps_;
std::vector<std::vector<std::uint8_t>> DocumentPages::pngs_;

TEST_F(DocumentPages, BodyRunsOverSeveralLetterPages) {
    ASSERT_GE(page_count(), 3u);
    for (std::size_t i = 0; i < page_count(); ++i) {
        EXPECT_EQ(page(i).number, i + 1);
        EXPECT_FLOAT_EQ(page(i).width, 612.0f);
        EXPECT_FLOAT_EQ(page(i).height, 792.0f);
    }
    // The last body paragraph is laid out, on the last page.
    const auto last = page_of_body_block(static_cast<std::uint32_t>(sample_->doc.body.size() - 1));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, page_count() - 1);
}

// Every page shows the header above the body and the footer, with its own
// page number, below it.
TEST_F(DocumentPages, EveryPageHasHeaderAndNumberedFooter) {
    for (std::size_t i = 0; i < page_count(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const layout::Page& p = page(i);
        EXPECT_EQ(p.header_part, sample_->header);
        EXPECT_EQ(p.footer_part, sample_->footer);
        const auto header = lines_of(p.header_items, doc::StoryRef::part(sample_->header));
        const auto footer = lines_of(p.footer_items, doc::StoryRef::part(sample_->footer));
        ASSERT_EQ(header.size(), 1u);
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_LT(header[0]->y, p.body.y);
        EXPECT_GE(footer[0]->y, p.body.y + p.body.h);
        EXPECT_EQ(shown_text(*footer[0]), std::to_string(i + 1));
        // Neither story leaks into the body list.
        EXPECT_TRUE(lines_of(p.items, doc::StoryRef::part(sample_->header)).empty());
        EXPECT_TRUE(lines_of(p.items, doc::StoryRef::part(sample_->footer)).empty());
    }
}

// The footnote stands at the foot of the page that shows its reference, below
// the body text of that page, and on no other page.
TEST_F(DocumentPages, FootnoteSitsOnThePageOfItsReference) {
    const auto ref_page = page_of_body_block(kNoteParagraph);
    ASSERT_TRUE(ref_page.has_value());
    const doc::StoryRef note = doc::StoryRef::part(sample_->note);
    for (std::size_t i = 0; i < page_count(); ++i) {
        const auto notes = lines_of(page(i).items, note);
        if (i != *ref_page) {
            EXPECT_TRUE(notes.empty()) << "page " << i + 1;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(shown_text(*notes[0]), "1");  // the note's own mark carries its number
        const auto& refs = result_->line_index.at({doc::StoryRef::body(), {kNoteParagraph}});
        const auto* ref = page(i).items[refs.front().second].get_if<PageItem::Lines>();
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(shown_text(*ref), "1");  // and so does the reference in the body
        for (const auto* body : lines_of(page(i).items, doc::StoryRef::body()))
            EXPECT_LT(body->y, notes[0]->y);
        EXPECT_LE(notes[0]->y, page(i).body.y + page(i).body.h);
    }
}

// The table's nine cells and its border rules are on the page of the table.
TEST_F(DocumentPages, TableCellsAndBordersAreOnItsPage) {
    std::size_t table_page = page_count();
    std::size_t cells = 0, rules = 0;
    for (std::size_t i = 0; i < page_count(); ++i) {
        for (const PageItem& item : page(i).items) {
            if (const auto* cell = item.get_if<PageItem::Cell>();
                cell && cell->table == doc::BlockPath{kTableBlock}) {
                ++cells;
                EXPECT_NEAR(cell->rect.w, 120.0f, 1.5f);  // the cells' own width, less the borders
                if (table_page == page_count()) table_page = i;
                EXPECT_EQ(i, table_page);
            }
            if (item.is<PageItem::Rule>() && i == table_page) ++rules;
        }
    }
    EXPECT_EQ(cells, 9u);
    ASSERT_LT(table_page, page_count());
    // Four rows of horizontal edges and four columns of vertical edges at least.
    EXPECT_GE(rules, 8u);
}

// Each PNG decodes to the page's pixel size at the scale, with the very
// pixels the rasteriser made (the page is opaque, so un-premultiplying
// changes nothing).
TEST_F(DocumentPages, EveryPageEncodesToAPngOfTheScaledSize) {
    ASSERT_EQ(pngs_.size(), page_count());
    const auto width = static_cast<std::uint32_t>(std::ceil(612.0f * kScale));
    const auto height = static_cast<std::uint32_t>(std::ceil(792.0f * kScale));
    for (std::size_t i = 0; i < page_count(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const auto decoded = decode_png(pngs_[i]);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        EXPECT_EQ(pixmaps_[i].width, width);
        EXPECT_EQ(pixmaps_[i].height, height);
        EXPECT_TRUE(decoded->rgba == pixmaps_[i].data);
    }
}

// Ink where the layout put text, above the baseline (glyphs stand on it), and
// on the table's border rules; the margins stay white.
TEST_F(DocumentPages, PixelsAreDarkWhereTheLayoutPutContent) {
    const auto note_page = page_of_body_block(kNoteParagraph);
    ASSERT_TRUE(note_page.has_value());
    for (std::size_t i = 0; i < page_count(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const layout::Page& p = page(i);
        const auto image = decode_png(pngs_[i]);
        ASSERT_TRUE(image.has_value());

        struct Case {
            const char* what;
            const PageItems* list;
            doc::StoryRef story;
        };
        std::vector<Case> cases = {{"header", &p.header_items, doc::StoryRef::part(sample_->header)},
                                   {"footer", &p.footer_items, doc::StoryRef::part(sample_->footer)}};
        if (i == *note_page) cases.push_back({"footnote", &p.items, doc::StoryRef::part(sample_->note)});
        for (const Case& c : cases) {
            const auto lines = lines_of(*c.list, c.story);
            ASSERT_FALSE(lines.empty()) << c.what;
            const LineBoxes boxes = first_line_boxes(*lines[0]);
            const std::size_t above = dark_pixels(*image, boxes.above);
            EXPECT_GT(above, 20u) << c.what;
            EXPECT_GT(above, 2 * dark_pixels(*image, boxes.below)) << c.what;
        }

        // Every border rule is inked at its middle (a few pixels across it).
        for (const PageItem& item : p.items) {
            const auto* rule = item.get_if<PageItem::Rule>();
            if (rule == nullptr || rule->border.style == doc::BorderStyle::None) continue;
            const double mx = (rule->x0 + rule->x1) / 2, my = (rule->y0 + rule->y1) / 2;
            const bool horizontal = std::abs(rule->y1 - rule->y0) < std::abs(rule->x1 - rule->x0);
            int darkest = 255;
            for (double t = -1; t <= 1; t += 1.0 / kScale)
                darkest = std::min(darkest, horizontal ? image->luma_at(mx, my + t) : image->luma_at(mx + t, my));
            EXPECT_LT(darkest, 100) << "rule (" << rule->x0 << ", " << rule->y0 << ") to (" << rule->x1 << ", "
                                    << rule->y1 << ")";
        }

        // Each cell is blank right of its short text, inside its borders.
        for (const PageItem& item : p.items) {
            const auto* cell = item.get_if<PageItem::Cell>();
            if (cell == nullptr) continue;
            const layout::Rect& r = cell->rect;
            EXPECT_TRUE(all_white(*image, {r.x + 0.5 * r.w, r.y + 3, r.x + r.w - 3, r.y + r.h - 3}))
                << "cell " << cell->row << ", " << cell->cell;
        }

        // The left and right margins beside the body hold nothing.
        EXPECT_TRUE(all_white(*image, {8, p.body.y, p.body.x - 8, p.body.y + p.body.h}));
        EXPECT_TRUE(all_white(*image, {p.body.x + p.body.w + 8, p.body.y, p.width - 8, p.body.y + p.body.h}));
    }
}

}  // namespace
}  // namespace quiltavel::render::document_pages_test
