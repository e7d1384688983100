#include "layout/drawing/drawing_content.hpp"

#include <cmath>

#include "doc/document.hpp"
#include "layout/drawing/item_filters.hpp"
#include "layout/drawing/item_painting.hpp"
#include "layout/drawing/warped_text.hpp"

namespace quiltavel::layout {

namespace {

// The stories of the text boxes that the hidden object carries: its own, or
// those of the direct children of a hidden group, each replaced by the first
// story of its linked chain.
std::vector<std::uint32_t> hidden_stories(const doc::Document& document, const HiddenObject& hidden) {
    std::vector<std::uint32_t> ids;
    const doc::Paragraph* paragraph = document.paragraph(hidden.story, hidden.path);
    const doc::InlineObject* object = paragraph != nullptr ? paragraph->object_at(hidden.off) : nullptr;
    if (object == nullptr) {
        return ids;
    }
    if (const auto* group = object->get_if<doc::InlineObject::Group>()) {
        for (const doc::GroupChild& child : group->children) {
            const auto* shape = child.obj.get_if<doc::InlineObject::Shape>();
            if (shape != nullptr && shape->story) {
                ids.push_back(*shape->story);
            }
        }
    } else if (const auto* shape = object->get_if<doc::InlineObject::Shape>()) {
        if (shape->story) {
            ids.push_back(*shape->story);
        }
    }
    for (std::uint32_t& id : ids) {
        if (const auto chain = document.text_box_chain(id); chain && !chain->empty()) {
            id = chain->front();
        }
    }
    return ids;
}

bool contains(const std::vector<std::uint32_t>& ids, std::uint32_t id) {
    for (const std::uint32_t v : ids) {
        if (v == id) {
            return true;
        }
    }
    return false;
}

// Same story kind, same part id (parts only), same block path, same offset.
bool same_object(const doc::StoryRef& story, const doc::BlockPath& path, std::uint64_t off,
                 const HiddenObject& hidden) {
    return story == hidden.story && path == hidden.path && off == hidden.off;
}

bool is_hidden_item(const PageItem& item, const HiddenObject& hidden, const std::vector<std::uint32_t>& stories) {
    if (const auto* lines = item.get_if<PageItem::Lines>()) {
        return !lines->story.is_body() && contains(stories, lines->story.id);
    }
    if (const auto* image = item.get_if<PageItem::Image>()) {
        return same_object(image->story, image->path, image->off, hidden);
    }
    if (const auto* graphic = item.get_if<PageItem::Graphic>()) {
        return same_object(graphic->story, graphic->path, graphic->off, hidden);
    }
    if (const auto* object = item.get_if<PageItem::Object>()) {
        return same_object(object->story, object->path, object->off, hidden);
    }
    if (const auto* shape = item.get_if<PageItem::Shape>()) {
        return shape->anchor && same_object(shape->anchor->story, shape->anchor->path, shape->anchor->off, hidden);
    }
    return false;
}

const CellClip* clip_for(const std::vector<CellClip>& clips, const PageItem::Lines& lines) {
    for (const CellClip& clip : clips) {
        if (clip.story == lines.story && is_path_prefix(clip.path, lines.path)) {
            return &clip;
        }
    }
    return nullptr;
}

// Draws one item list in order.
void draw_list(const doc::Document& document, const PageItems& items, const DrawOptions& options, float opacity,
               const std::vector<std::uint32_t>& hidden, DrawList& out) {
    std::vector<CellClip> clips;
    std::vector<WarpedTextBox> warped;
    for (const PageItem& item : items) {
        if (auto clip = cell_clip_of(item)) {
            clips.push_back(std::move(*clip));
        }
        if (auto box = warped_text_box_of(document, item)) {
            warped.push_back(std::move(*box));
        }
    }
    std::vector<std::uint32_t> warped_drawn;
    const Spin upright;
    for (const PageItem& item : items) {
        if (options.hidden_object && is_hidden_item(item, *options.hidden_object, hidden)) {
            continue;
        }
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines != nullptr) {
            if (const CellClip* clip = clip_for(clips, *lines)) {
                DrawList inner;
                draw_page_item(document, item, options, opacity, upright, inner);
                out.emplace_back(DrawItem::Clip{std::move(inner), clip->rect});
                continue;
            }
            if (const WarpedTextBox* box = lines->story.is_body() ? nullptr : find_warped_box(warped, lines->story.id)) {
                if (contains(warped_drawn, lines->story.id)) {
                    continue;
                }
                warped_drawn.push_back(lines->story.id);
                // The story's lines are bent into the box together, once.
                std::vector<const PageItem*> story_lines;
                for (const PageItem& other : items) {
                    const auto* piece = other.get_if<PageItem::Lines>();
                    if (piece != nullptr && piece->story == lines->story) {
                        story_lines.push_back(&other);
                    }
                }
                draw_warped_text(document, story_lines, *box, options, opacity, out);
                continue;
            }
        }
        draw_page_item(document, item, options, opacity, upright, out);
    }
}

// Mirrored-margin documents mirror the pages whose shown number is even.
bool page_is_mirrored(const Page& page) { return page.number % 2 == 0; }

bool char_revised(const doc::ResolvedChar& rc, const MarkupOptions& markup) {
    return (markup.insertions_deletions && (rc.ins || rc.del)) || (markup.formatting && rc.fmt);
}

// The change bars of the body list's horizontal lines.
void draw_change_bars(const doc::Document& document, const Page& page, const DrawOptions& options, float opacity,
                      DrawList& out) {
    const MarkupOptions& markup = options.markup;
    if (options.show_markup == 0 || markup.changed_lines == ChangeBar::None ||
        !(markup.insertions_deletions || markup.formatting)) {
        return;
    }
    const bool mirrored = page_is_mirrored(page);
    const bool right = markup.changed_lines == ChangeBar::Right ||
                       (markup.changed_lines == ChangeBar::Outside && document.settings.mirror_margins && mirrored);
    const float x = right ? page.body.x + page.body.w + 9.0f : page.body.x - 9.0f;
    const doc::Rgb color = markup.changed_lines_color.value_or(doc::Rgb{0x50, 0x50, 0x50});

    for (const PageItem& item : page.items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || lines->turn != Turn::Horizontal || !lines->para) {
            continue;
        }
        const ParaLayout& para = *lines->para;
        if (lines->l0 >= para.lines.size()) {
            continue;
        }
        bool mark_flag = false;
        bool para_flag = false;
        if (const doc::Paragraph* paragraph = document.paragraph(lines->story, lines->path)) {
            const doc::CharProps& mark = paragraph->mark;
            mark_flag = (markup.insertions_deletions && (mark.ins || mark.del)) ||
                        (markup.formatting && mark.fmt_change.has_value());
            para_flag = markup.formatting && paragraph->props.fmt_change.has_value();
        }
        const float top0 = para.lines[lines->l0].top;
        for (std::size_t i = lines->l0; i < lines->l1 && i < para.lines.size(); ++i) {
            const Line& line = para.lines[i];
            bool bar = para_flag;
            for (std::uint64_t k = line.c0; !bar && k < line.c1 && k < para.clusters.size(); ++k) {
                const std::uint32_t style = para.clusters[k].style;
                if (style < para.styles.size() && para.styles[style].rc &&
                    char_revised(*para.styles[style].rc, markup)) {
                    bar = true;
                }
            }
            if (!bar && mark_flag && line.end == LineEnd::Para) {
                bar = true;
            }
            if (!bar) {
                continue;
            }
            const float y0 = line.top - top0 + lines->y;
            out.emplace_back(DrawItem::Line{std::nullopt, x, y0, x, y0 + line.height, 0.75f, opacity, 0, color});
        }
    }
}

}  // namespace

float reduce_degrees(float deg) {
    if (!std::isfinite(deg)) {
        return 0.0f;
    }
    float a = std::fmod(deg, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // A tiny negative remainder plus 360 rounds to 360 itself.
    return a >= 360.0f ? 0.0f : a;
}

std::vector<fonts::PathElement> segs_to_bez(std::span<const doc::PathSeg> segs) {
    std::vector<fonts::PathElement> out;
    out.reserve(segs.size());
    auto pt = [](float x, float y) { return fonts::PathPoint{static_cast<double>(x), static_cast<double>(y)}; };
    for (const doc::PathSeg& seg : segs) {
        if (const auto* m = std::get_if<doc::PathSeg::Move>(&seg.value)) {
            out.emplace_back(fonts::MoveTo{pt(m->x, m->y)});
        } else if (const auto* l = std::get_if<doc::PathSeg::Line>(&seg.value)) {
            out.emplace_back(fonts::LineTo{pt(l->x, l->y)});
        } else if (const auto* c = std::get_if<doc::PathSeg::Cubic>(&seg.value)) {
            out.emplace_back(fonts::CurveTo{pt(c->x1, c->y1), pt(c->x2, c->y2), pt(c->x, c->y)});
        } else {
            out.emplace_back(fonts::Close{});
        }
    }
    return out;
}

void push_rotated(const Spin& spin, const Rect& rect, DrawList items, DrawList& out) {
    const float a = reduce_degrees(spin.deg);
    const bool turns = a > 0.0f && a < 360.0f;
    if (!turns && !spin.flip_h && !spin.flip_v) {
        for (DrawItem& item : items) {
            out.push_back(std::move(item));
        }
        return;
    }
    out.emplace_back(DrawItem::Rotated{std::move(items), spin, Point{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}});
}

DrawList build_drawing_content(const doc::Document& document, const Page& page, const DrawOptions& options) {
    DrawList out;
    std::vector<std::uint32_t> hidden;
    if (options.hidden_object) {
        hidden = hidden_stories(document, *options.hidden_object);
    }
    const float edge_opacity = options.dim_header_footer != 0 ? kFadedOpacity : 1.0f;
    const float body_opacity = options.dim_body != 0 ? kFadedOpacity : 1.0f;
    draw_list(document, page.header_items, options, edge_opacity, hidden, out);
    draw_list(document, page.footer_items, options, edge_opacity, hidden, out);
    draw_list(document, page.items, options, body_opacity, hidden, out);
    draw_change_bars(document, page, options, body_opacity, out);
    return out;
}

}  // namespace quiltavel::layout
