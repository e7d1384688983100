#include "docx/read/passthrough.hpp"
#include "docx/read/attr_values.hpp"

#include <algorithm>
#include <string>

#include "base/log.hpp"
#include "docx/package/embedded_parts.hpp"
#include "docx/package/part_map.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/xml/xml_parser.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr const char* kPassthroughLogTarget = "quiltavel_docx::read";
constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kInkMlType = "application/inkml+xml";

bool istarts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && base::equals_ascii_ci(text.substr(0, prefix.size()), prefix);
}

bool iends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && base::equals_ascii_ci(text.substr(text.size() - suffix.size()), suffix);
}

// A relationship whose type and target may be written into a record line.
bool usable_in_record(const Relationship& rel) {
    return !rel.type.empty() && !rel.target.empty() && !has_line_break_or_tab(rel.type) &&
           !has_line_break_or_tab(rel.target);
}

void append_root_line(std::string& lines, char origin, const Relationship& rel) {
    lines += origin;
    lines += '\t';
    lines += rel.type;
    lines += '\t';
    lines += rel.target;
    lines += '\n';
}

const Relationship* first_of_type_segment(const Relationships& rels, std::string_view segment) {
    for (const Relationship& rel : rels) {
        if (relationship_type_segment(rel.type) == segment) return &rel;
    }
    return nullptr;
}

// A custom XML item that was read as the bibliography's sources.
bool is_bibliography_item(const ReadContext& ctx, std::string_view target) {
    if (ctx.doc.sources.empty()) return false;
    const auto parsed = parse_part_xml(ctx.package, target);
    return parsed && parsed->has_value() && (*parsed)->local_name() == "Sources";
}

bool is_modelled_type(std::string_view type) {
    const std::string_view segment = relationship_type_segment(type);
    return std::ranges::find(kModelledRelationshipTypes, segment) != kModelledRelationshipTypes.end();
}

}  // namespace

const std::array<std::string_view, 36> kModelledRelationshipTypes = {
    "officeDocument", "core-properties",  "extended-properties", "custom-properties", "styles",
    "numbering",      "settings",         "theme",               "fontTable",         "footnotes",
    "endnotes",       "comments",         "commentsExtended",    "commentsIds",       "commentsExtensible",
    "customXml",      "vbaProject",       "header",              "footer",            "image",
    "hyperlink",      "oleObject",        "package",             "chart",             "chartEx",
    "diagramData",    "diagramDrawing",   "diagramLayout",       "diagramQuickStyle", "diagramColors",
    "video",          "audio",            "media",               "control",           "subDocument",
    "ink"};

std::string_view relationship_type_segment(std::string_view type) {
    const auto slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

void insert_passthrough_part(doc::Document& doc, std::string_view name, const SharedBytes& bytes) {
    if (doc.passthrough.find(name) == doc.passthrough.end()) doc.passthrough.emplace(std::string(name), bytes);
}

void set_passthrough_record(doc::Document& doc, std::string_view key, std::string_view text) {
    doc.passthrough.insert_or_assign(std::string(key), make_shared_bytes(text));
}

void carry_vba_related_parts(ReadContext& ctx, std::string_view vba_part) {
    const ContentTypes& types = ctx.content_types_table();
    std::string lines;
    std::size_t taken = 0;
    for (const Relationship& rel : read_relationships(ctx.package, vba_part)) {
        if (rel.external) continue;
        std::string target = rel.target;
        if (istarts_with(target, "word/")) target.replace(0, 5, "word/");
        const auto known_type = types.content_type_of(target);
        const std::string content_type(known_type ? *known_type : kOctetStream);

        const bool refused = target.size() < 6 || !target.starts_with("word/") || iends_with(target, ".rels") ||
                             base::equals_ascii_ci(target, vba_part) || base::equals_ascii_ci(target, kVbaProjectPart) || rel.type.empty() ||
                             content_type.empty() || has_line_break_or_tab(rel.type) ||
                             has_line_break_or_tab(target) || has_line_break_or_tab(content_type);
        if (refused) {
            QLOG_WARN(kPassthroughLogTarget, "docx: not carrying VBA-related part {}", target);
            continue;
        }
        const SharedBytes bytes = find_part(ctx.package, target);
        if (!bytes) {
            QLOG_WARN(kPassthroughLogTarget, "docx: VBA-related part {} is missing; keeping the project without it", target);
            continue;
        }
        if (taken == kMaxVbaRelatedParts) {
            QLOG_WARN(kPassthroughLogTarget, "docx: more than {} VBA-related parts; the rest are dropped", kMaxVbaRelatedParts);
            break;
        }
        lines += rel.type + '\t' + target + '\t' + content_type + '\n';
        insert_passthrough_part(ctx.doc, target, bytes);
        ++taken;
    }
    if (!lines.empty()) set_passthrough_record(ctx.doc, kVbaRelatedKey, lines);
}

void carry_vba_project(ReadContext& ctx, const Relationships& main_rels) {
    const Relationship* rel = first_of_type_segment(main_rels, "vbaProject");
    if (rel == nullptr || rel->external) return;
    const SharedBytes bytes = find_part(ctx.package, rel->target);
    if (!bytes || bytes->empty()) return;
    insert_passthrough_part(ctx.doc, kVbaProjectPart, bytes);
    carry_vba_related_parts(ctx, rel->target);
}

void record_custom_xml_roots(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels) {
    std::string lines;
    auto walk = [&](const Relationships& rels, char origin) {
        std::size_t examined = 0;
        for (const Relationship& rel : rels) {
            if (rel.external || relationship_type_segment(rel.type) != "customXml") continue;
            if (examined++ == kMaxRootRelationships) break;
            if (!usable_in_record(rel) || is_bibliography_item(ctx, rel.target)) continue;
            const auto type = ctx.content_types_table().content_type_of(rel.target);
            if (type && *type == kInkMlType) continue;
            if (carry_part(ctx, rel.target)) append_root_line(lines, origin, rel);
        }
    };
    walk(package_rels, 'P');
    walk(main_rels, 'D');
    if (!lines.empty()) set_passthrough_record(ctx.doc, kCustomXmlRootsKey, lines);
}

void record_unmodelled_roots(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels) {
    const SharedBytes main_bytes = find_part(ctx.package, ctx.main_part);
    const std::string_view main_text = main_bytes ? bytes_view(*main_bytes) : std::string_view{};
    std::string lines;
    auto walk = [&](const Relationships& rels, char origin) {
        std::size_t examined = 0;
        bool glossary_seen = false;
        for (const Relationship& rel : rels) {
            if (rel.external) continue;
            if (examined++ == kMaxRootRelationships) break;
            if (is_modelled_type(rel.type)) continue;
            if (origin == 'D') {
                // The main part names the relationship itself: its element's reader keeps it.
                if (main_text.find('"' + rel.id + '"') != std::string_view::npos) continue;
                if (relationship_type_segment(rel.type) == "glossaryDocument") {
                    if (glossary_seen) continue;
                    glossary_seen = true;
                }
            }
            if (!usable_in_record(rel)) continue;
            if (carry_part(ctx, rel.target)) append_root_line(lines, origin, rel);
        }
    };
    walk(package_rels, 'P');
    walk(main_rels, 'D');
    if (!lines.empty()) set_passthrough_record(ctx.doc, kUnmodelledRootsKey, lines);
}

void record_carried_parts(ReadContext& ctx) {
    if (ctx.carried_parts.empty()) return;
    EmbeddedParts parts;
    for (const auto& [name, carried] : ctx.carried_parts) {
        EmbeddedPart part;
        part.content_type = carried.content_type;
        for (const doc::EmbeddedRef& ref : carried.refs) {
            part.relationships.push_back(Relationship{ref.id, ref.kind, ref.target, ref.external});
        }
        parts.emplace(name, std::move(part));
    }
    set_passthrough_record(ctx.doc, kEmbeddedPartsKey, encode_embedded_parts(parts));
}

}  // namespace quiltavel::docx
