#include "layout/inline_objects.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "doc/document.hpp"
#include "doc/enclosed_fields.hpp"
#include "layout/field_results.hpp"
#include "layout/math/math_layout.hpp"

namespace quiltavel::layout {
namespace {

using Obj = doc::InlineObject;

// The width a paragraph's lines have between its positive indents, at least `minimum`.
float available_width(const ObjectStep& step, float minimum) {
    const float width =
        step.ctx.width - std::max(step.rp.indent_left, 0.0F) - std::max(step.rp.indent_right, 0.0F);
    return std::isnan(width) ? minimum : std::max(width, minimum);
}

float clamp_size(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

class ObjectPlacer {
public:
    ObjectPlacer(ShapeBuilder& builder, ParaLayout& out, const ObjectStep& step, std::size_t n, std::uint64_t p)
        : b_(builder), out_(out), step_(step), n_(n), p_(p), style_(builder.style_for(step.rc, nullptr, false)) {}

    void place() {
        const std::vector<Obj>& objects = step_.para.objects;
        if (n_ >= objects.size()) {
            marker();
            return;
        }
        std::visit([this](const auto& obj) { place_variant(obj); }, objects[n_].value);
    }

private:
    // ---- clusters

    void object_cluster(float adv, float height, float depth, ClusterKind kind = ClusterKind::Object) {
        Cluster cluster;
        cluster.start = p_;
        cluster.end = p_ + 3;
        cluster.adv = adv;
        cluster.kind = kind;
        cluster.object = kind == ClusterKind::Object ? n_ : 0;
        cluster.style = style_;
        cluster.g0 = cluster.g1 = static_cast<std::uint32_t>(b_.glyphs.size());
        cluster.obj_h = height;
        cluster.obj_d = depth;
        b_.clusters.push_back(cluster);
    }

    void marker() { object_cluster(0.0F, 0.0F, 0.0F, ClusterKind::Marker); }

    void text_cluster(std::string_view text, const SharedChar& rc) { b_.add_text_as_cluster(text, p_, p_ + 3, rc); }

    const FieldContext& fields() const {
        static const FieldContext kNothingKnown;
        return step_.ctx.fields != nullptr ? *step_.ctx.fields : kNothingKnown;
    }

    const StyleRun* run_style() const { return style_ < b_.styles.size() ? &b_.styles[style_] : nullptr; }

    // ---- sized objects

    void sized(const doc::Float& placement, float w, float h) {
        if (placement.wrap != doc::Wrap::Inline || placement.hidden) {
            object_cluster(0.0F, 0.0F, 0.0F);
            return;
        }
        const float avail = available_width(step_, 18.0F);
        for (const auto& [index, height] : step_.ctx.object_heights) {
            if (index == n_) {
                h = height;
                break;
            }
        }
        float width = clamp_size(w, 1.0F, 4000.0F);
        const float scale = step_.ctx.fit_objects && avail < width ? avail / width : 1.0F;
        width *= scale;
        const float height = clamp_size(h, 1.0F, 4000.0F) * scale;
        const auto [left, top, right, bottom] = placement.effect_extents();
        const auto [dx, dy] = placement.rotation_overhang(width, height);
        object_cluster(width + left + right + 2.0F * dx, height + top + bottom + 2.0F * dy, 0.0F);
    }

    void place_variant(const Obj::Image& obj) { sized(obj.float_, obj.w, obj.h); }
    void place_variant(const Obj::Graphic& obj) { sized(obj.float_, obj.w, obj.h); }
    void place_variant(const Obj::Shape& obj) { sized(obj.float_, obj.w, obj.h); }
    void place_variant(const Obj::Group& obj) { sized(obj.float_, obj.w, obj.h); }

    // ---- equations

    void place_variant(const Obj::Equation& obj) {
        const doc::Document& document = context_document(step_.ctx);
        const doc::MathProps props = document.settings.math.value_or(doc::MathProps{});
        std::int32_t local_state = 0;
        std::int32_t& state = step_.ctx.equation_state != nullptr ? *step_.ctx.equation_state : local_state;
        auto math = std::make_shared<const MathLayout>(
            layout_equation(obj, *step_.rc, obj.display, available_width(step_, 12.0F), props, state));
        const StyleRun* style = run_style();
        const float ascent = style != nullptr ? style->ascent : 0.0F;
        const float descent = style != nullptr ? style->descent : 0.0F;
        object_cluster(math->width, std::max({0.01F, ascent, math->ascent}), std::max(descent, math->descent));
        if (obj.display) out_.displays.emplace_back(b_.clusters.size() - 1, static_cast<std::uint8_t>(obj.math.jc));
        out_.maths.emplace_back(n_, std::move(math));
    }

    // ---- fields

    void place_variant(const Obj::Field& field) {
        if (step_.ctx.show_field_codes != field.code) {
            field_code(field);
            return;
        }
        if (const std::optional<doc::LegacyFormField> form = Obj(field).form_field()) {
            if (const auto* box = std::get_if<doc::LegacyCheckBox>(&form->value)) {
                check_box(*box);
                return;
            }
            if (const auto* list = std::get_if<doc::LegacyDropDown>(&form->value);
                list != nullptr && list->selected < list->entries.size()) {
                text_cluster(list->entries[list->selected], step_.rc);
                return;
            }
        }
        if (const std::optional<doc::OverstrikeField> overstrike = doc::parse_overstrike_field(field.instr)) {
            enclosed(field, *overstrike);
            return;
        }
        const FieldContext& ctx = fields();
        const FieldResult result = field_result_text(field.instr, field.result, ctx, field_page_at(ctx, p_));
        if (result.page_dependent) out_.has_page_fields = true;
        std::optional<std::string> target;
        if (!step_.rc->link) target = ref_link_target(field.instr);
        if (target) {
            auto linked = std::make_shared<doc::ResolvedChar>(*step_.rc);
            linked->link = std::move(*target);
            text_cluster(result.text, linked);
        } else {
            text_cluster(result.text, step_.rc);
        }
    }

    void check_box(const doc::LegacyCheckBox& box) {
        const StyleRun* style = run_style();
        const float size = step_.rc->size;
        const float a = style != nullptr ? style->ascent : 0.8F * size;
        const float d = style != nullptr ? style->descent : 0.2F * size;
        const float k = box.size ? *box.size / std::max(size, 0.5F) : 1.0F;
        object_cluster((a + d) * k, std::max(a * k, 0.01F), d * k);
    }

    void field_code(const Obj::Field& field) {
        auto style = std::make_shared<doc::ResolvedChar>(*step_.rc);
        if (!style->highlight && !style->shading) style->shading = doc::Rgb{0xD9, 0xD9, 0xD9};
        text_cluster(field_code_text(field.instr), style);
    }

    // Enclosed characters and overstrikes: symbols become the enclosing shape, the other pieces are stacked.
    void enclosed(const Obj::Field& field, const doc::OverstrikeField& overstrike) {
        std::optional<doc::EnclosureShape> shape;
        std::vector<std::string> texts;
        for (const std::string& piece : overstrike.items) {
            if (auto piece_shape = doc::enclosure_shape_of(piece)) {
                if (!shape) shape = piece_shape;
            } else if (!piece.empty()) {
                texts.push_back(piece);
            }
        }
        const auto align = static_cast<std::uint8_t>(overstrike.align);
        if (!shape) {
            b_.add_stacked_texts(texts, p_, p_ + 3, step_.rc, align, 0.0F, 0.0F);
            return;
        }

        struct ShapeFactors {
            float enlarge_height, enlarge_width, shrink_size, shrink_limit;
        };
        static constexpr ShapeFactors kFactors[] = {
            {1.4F, 1.4F, 0.62F, 0.7F},   // circle
            {1.3F, 1.3F, 0.68F, 0.78F},  // square
            {1.75F, 2.0F, 0.45F, 0.5F},  // triangle
            {1.7F, 1.8F, 0.5F, 0.55F},   // diamond
        };
        const auto i = static_cast<std::size_t>(*shape);
        const ShapeFactors& f = kFactors[i];
        const std::optional<doc::EnclosedChars> enclosure = doc::parse_enclosure_field(field.instr);
        const bool enlarge = enclosure && enclosure->enlarge;
        const float z = clamp_size(step_.rc->size, 1.0F, 1638.0F);
        const float m = widest_text(texts);

        float h = 0.0F;
        float w = 0.0F;
        float c = z;
        if (enlarge) {
            h = f.enlarge_height * z;
            w = std::max(m * f.enlarge_width, h);
        } else {
            h = 1.05F * z;
            c = f.shrink_size * z;
            if (m > 0.0F && m * c / z > f.shrink_limit * h) c = f.shrink_limit * h * z / m;
            c = std::max(c, 0.2F * z);
            w = h;
        }
        SharedChar text_style = step_.rc;
        if (std::fabs(c - step_.rc->size) > 0.01F) {
            auto sized = std::make_shared<doc::ResolvedChar>(*step_.rc);
            sized->size = c;
            text_style = std::move(sized);
        }
        float shift = 0.34F * z - 0.34F * c;
        if (*shape == doc::EnclosureShape::Triangle) shift -= 0.13F * h;
        const std::uint32_t q = b_.add_stacked_texts(texts, p_, p_ + 3, text_style, align, w + 2.0F * (0.05F * z), shift);

        static constexpr doc::ShapeKind kKinds[] = {doc::ShapeKind::Ellipse, doc::ShapeKind::Rectangle,
                                                    doc::ShapeKind::Triangle, doc::ShapeKind::Diamond};
        Enclosed e;
        e.kind = kKinds[i];
        e.x = ((q < b_.clusters.size() ? b_.clusters[q].adv : w) - w) / 2.0F;
        e.top = 0.34F * z + h / 2.0F;
        e.w = w;
        e.h = h;
        e.stroke = std::clamp(0.06F * z, 0.4F, 4.0F);
        out_.enclosures.emplace_back(q, e);
    }

    // The largest advance of the texts shaped one cluster each in the run's style; the builder comes back unchanged.
    float widest_text(const std::vector<std::string>& texts) {
        const std::size_t clusters = b_.clusters.size();
        const std::size_t glyphs = b_.glyphs.size();
        const std::size_t shown = b_.shown.size();
        float widest = 0.0F;
        for (const std::string& text : texts) {
            const std::size_t before = b_.clusters.size();
            text_cluster(text, step_.rc);
            if (b_.clusters.size() > before) widest = std::max(widest, b_.clusters.back().adv);
        }
        b_.clusters.resize(clusters);
        b_.glyphs.resize(glyphs);
        b_.shown.resize(shown);
        return widest;
    }

    // ---- note marks

    void place_variant(const Obj::NoteRef& note) {
        std::string mark = note.custom;
        if (mark.empty()) {
            const doc::Settings& settings = context_document(step_.ctx).settings;
            const doc::NumFormat format =
                note.kind == doc::NoteKind::Footnote ? settings.footnote_format : settings.endnote_format;
            mark = note_mark_text(fields(), note.id, format);
        }
        auto style = std::make_shared<doc::ResolvedChar>(*step_.rc);
        style->vert_align = doc::VertAlign::Superscript;
        text_cluster(mark, style);
        const std::uint64_t last = b_.clusters.empty() ? 0 : b_.clusters.size() - 1;
        out_.notes.emplace_back(last, note.id);
    }

    // ---- ruby

    void place_variant(const Obj::Ruby& ruby) {
        // 1. The ruby's formatting: the run's properties with the ruby's over them.
        doc::CharProps props = step_.run_props;
        props.overlay(ruby.props);
        const doc::Document& document = context_document(step_.ctx);
        const std::optional<std::string_view> para_style =
            step_.para.props.style ? std::optional<std::string_view>(*step_.para.props.style) : std::nullopt;
        auto ruby_rc = std::make_shared<doc::ResolvedChar>(document.styles.resolve_char(
            para_style, step_.ctx.style_override != nullptr ? &step_.ctx.style_override->chr : nullptr, props));
        const float run_size = step_.rc->size;
        const float size = std::isfinite(ruby.size) ? std::clamp(ruby.size, 1.0F, 1584.0F) : run_size / 2.0F;
        ruby_rc->size = size;
        ruby_rc->size_cs = size;
        ruby_rc->position = 0.0F;
        ruby_rc->vert_align = doc::VertAlign::Baseline;
        const float raise = std::isfinite(ruby.raise) ? std::clamp(ruby.raise, 0.0F, 1584.0F) : run_size;

        // 2. The base text as one cluster.
        text_cluster(ruby.base, step_.rc);
        if (b_.clusters.empty()) return;
        const std::size_t base_index = b_.clusters.size() - 1;

        // 3. Shape the ruby text, keep its glyphs aside and take its clusters out again.
        const std::size_t glyph_count = b_.glyphs.size();
        b_.add_text(ruby.ruby, 0, ruby_rc, LevelSource::none());
        std::vector<Cluster> ruby_clusters(b_.clusters.begin() + static_cast<std::ptrdiff_t>(base_index + 1),
                                           b_.clusters.end());
        std::vector<Glyph> ruby_glyphs(b_.glyphs.begin() + static_cast<std::ptrdiff_t>(glyph_count), b_.glyphs.end());
        b_.clusters.resize(base_index + 1);
        b_.glyphs.resize(glyph_count);

        float c0 = 0.0F;
        for (const Cluster& cluster : ruby_clusters) c0 += cluster.adv;
        Cluster& base = b_.clusters[base_index];
        const float base_adv = base.adv;

        // 4. Spread the spare room by the ruby's alignment.
        const float wide = std::max(c0, base_adv);
        const float spare = wide - c0;
        const auto k = static_cast<float>(ruby_clusters.size());
        const auto align = static_cast<std::uint8_t>(ruby.align);
        float gap = 0.0F;
        float start = spare / 2.0F;
        if (align == 1 && ruby_clusters.size() >= 2) {
            gap = spare / (k - 1.0F);
            start = 0.0F;
        } else if (align == 2 && !ruby_clusters.empty()) {
            gap = spare / k;
            start = gap / 2.0F;
        } else if (align == 3) {
            start = 0.0F;
        } else if (align == 4 || align == 5) {
            start = spare;
        }

        // 5. Place the ruby glyphs from the base cluster's pen position.
        RubyLayout layout;
        layout.raise = raise;
        layout.text = ruby.ruby;
        layout.cluster = base_index;
        float ascent = 0.0F;
        for (const Cluster& cluster : ruby_clusters) {
            if (cluster.style < b_.styles.size()) ascent = std::max(ascent, b_.styles[cluster.style].ascent);
            for (std::uint32_t g = cluster.g0; g < cluster.g1; ++g) {
                const std::size_t local = g - glyph_count;
                if (g < glyph_count || local >= ruby_glyphs.size()) continue;
                const Glyph& glyph = ruby_glyphs[local];
                layout.glyphs.push_back(RubyGlyph{cluster.style, glyph.gid, glyph.dx + start, glyph.dy});
                layout.ranges.emplace_back(cluster.start, cluster.end);
            }
            start += cluster.adv + gap;
        }

        // 6. Centre (or align) the base under the ruby and make room for it above.
        float shift = (wide - base_adv) / 2.0F;
        if (align == 3) shift = 0.0F;
        if (align == 4 || align == 5) shift = wide - base_adv;
        for (std::uint32_t g = base.g0; g < base.g1 && g < b_.glyphs.size(); ++g) b_.glyphs[g].dx += shift;
        base.adv = wide;
        base.obj_h = ascent + raise;

        out_.rubies.push_back(std::move(layout));
    }

    // ---- the rest

    void place_variant(const Obj::PositionalTab& tab) {
        object_cluster(0.0F, 0.0F, 0.0F, ClusterKind::Tab);
        out_.ptabs.push_back(PositionalTabStop{b_.clusters.size() - 1, static_cast<std::uint8_t>(tab.align),
                                               static_cast<std::uint8_t>(tab.relative_to),
                                               static_cast<std::uint8_t>(tab.leader)});
    }

    void place_variant(const Obj::Opaque& obj) {
        static constexpr std::string_view kSeparator = "<w:r><w:separator/></w:r>";
        static constexpr std::string_view kContinuation = "<w:r><w:continuationSeparator/></w:r>";
        if (obj.format == "docx" && (obj.xml == kSeparator || obj.xml == kContinuation)) {
            float length = available_width(step_, 1.0F);
            if (obj.xml == kSeparator) length = std::min(length, 144.0F);
            object_cluster(length, 0.0F, 0.0F);
            return;
        }
        text_cluster(obj.text, step_.rc);
    }

    template <class Other>
    void place_variant(const Other&) {
        marker();
    }

    ShapeBuilder& b_;
    ParaLayout& out_;
    const ObjectStep& step_;
    std::size_t n_;
    std::uint64_t p_;
    std::uint32_t style_;
};

}  // namespace

void place_inline_object(ShapeBuilder& builder, ParaLayout& out, const ObjectStep& step, std::size_t object_index,
                         std::uint64_t p) {
    ObjectPlacer(builder, out, step, object_index, p).place();
}

}  // namespace quiltavel::layout
