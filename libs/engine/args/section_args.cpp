#include <array>

#include "doc/sections.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/enum_tables.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 29> kSectionPropsKeys{
    "start", "pageW", "pageH", "landscape", "marginTop", "marginBottom", "marginLeft", "marginRight", "header",
    "footer", "gutter", "columns", "headers", "footers", "titlePage", "pageNumStart", "pageNumFormat", "pageNumSet",
    "lineNumbers", "valign", "formProt", "pageBorders", "rtl", "textDirection", "textDirectionSet", "fmtChange",
    "docGrid", "footnotePr", "endnotePr"};
constexpr RecordShape kSectionPropsShape{"SectionProps", kSectionPropsKeys, 0};

constexpr std::array<std::string_view, 4> kColumnsKeys{"count", "space", "separator", "widths"};
constexpr RecordShape kColumnsShape{"Columns", kColumnsKeys, 0};

constexpr std::array<std::string_view, 3> kHeaderSetKeys{"default", "first", "even"};
constexpr RecordShape kHeaderSetShape{"HeaderSet", kHeaderSetKeys, 0};

constexpr std::array<std::string_view, 4> kLineNumberingKeys{"countBy", "start", "distance", "restart"};
constexpr RecordShape kLineNumberingShape{"LineNumbering", kLineNumberingKeys, 0};

constexpr std::array<std::string_view, 4> kNotePropsKeys{"pos", "numFmt", "numStart", "numRestart"};
constexpr RecordShape kNotePropsShape{"NoteProps", kNotePropsKeys, 0};

constexpr std::array<std::string_view, 3> kDocGridKeys{"type", "linePitch", "charSpace"};
constexpr RecordShape kDocGridShape{"DocGrid", kDocGridKeys, 0};

constexpr std::array<std::string_view, 2> kSectionChangeKeys{"rev", "old"};
constexpr RecordShape kSectionChangeShape{"PropChange", kSectionChangeKeys, 0b11};

auto section_u32() {
    return [](Json& v) { return read_u32(v); };
}

auto section_f32(std::string_view key) {
    return [key](Json& v) { return read_f32(v, key); };
}

// One explicit column: [width, space after].
ParamResult<std::pair<float, float>> read_column_width(Json& value) {
    if (!value.is_array()) return std::unexpected(invalid_type(value, kTupleOfTwo));
    float parts[2] = {0.0f, 0.0f};
    const std::size_t present = std::min<std::size_t>(value.size(), 2);
    for (std::size_t i = 0; i < present; ++i) {
        ParamResult<float> part = read_f32(value[i], "widths");
        if (!part) return std::unexpected(std::move(part.error()));
        parts[i] = *part;
    }
    if (value.size() < 2) return std::unexpected(invalid_length(value.size(), kTupleOfTwo));
    if (value.size() > 2) return std::unexpected(invalid_length(value.size(), kFewerElements));
    return std::pair{parts[0], parts[1]};
}

ParamResult<doc::Columns> read_columns(Json& value) {
    doc::Columns columns;
    columns.count = 1;
    columns.space = 36.0f;
    ParamResult<void> read = read_record_members(value, kColumnsShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, columns.count, section_u32());
            case 1:
                return read_into(member, columns.space, section_f32("space"));
            case 2:
                return read_into(member, columns.separator, [](Json& v) { return read_bool(v); });
            default:
                return read_into(member, columns.widths, [](Json& v) {
                    return read_list<std::pair<float, float>>(v, read_column_width);
                });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return columns;
}

ParamResult<doc::HeaderSet> read_header_set(Json& value) {
    doc::HeaderSet set;
    std::optional<std::uint32_t>* ids[] = {&set.default_, &set.first, &set.even};
    ParamResult<void> read = read_record_members(value, kHeaderSetShape, [&](std::size_t index, Json& member) {
        return read_optional_into(member, *ids[index], section_u32());
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return set;
}

ParamResult<doc::LineNumbering> read_line_numbering(Json& value) {
    doc::LineNumbering numbering;
    numbering.count_by = 1;
    numbering.start = 1;
    numbering.distance = 0.0f;
    numbering.restart = doc::LineNumberRestart::Page;
    ParamResult<void> read = read_record_members(value, kLineNumberingShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, numbering.count_by, section_u32());
            case 1:
                return read_into(member, numbering.start, section_u32());
            case 2:
                return read_into(member, numbering.distance, section_f32("distance"));
            default:
                return read_into(member, numbering.restart, [](Json& v) {
                    return read_enum<doc::LineNumberRestart>(v, EnumTable{kLineNumberRestartNames});
                });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return numbering;
}

ParamResult<doc::NoteProps> read_note_props(Json& value) {
    doc::NoteProps notes;
    ParamResult<void> read = read_record_members(value, kNotePropsShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_optional_into(member, notes.pos, [](Json& v) {
                    return read_enum<doc::NotePos>(v, EnumTable{kNotePosNames});
                });
            case 1:
                return read_optional_into(member, notes.num_fmt,
                                          [](Json& v) { return read_enum<doc::NumFormat>(v, num_format_table()); });
            case 2:
                return read_optional_into(member, notes.num_start, section_u32());
            default:
                return read_optional_into(member, notes.num_restart, [](Json& v) {
                    return read_enum<doc::NoteRestart>(v, EnumTable{kNoteRestartNames});
                });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return notes;
}

// The section keeps note properties with nothing set as no note properties at all.
ParamResult<std::optional<doc::NoteProps>> read_section_notes(Json& value) {
    ParamResult<doc::NoteProps> notes = read_note_props(value);
    if (!notes) return std::unexpected(std::move(notes.error()));
    if (notes->is_unset()) return std::optional<doc::NoteProps>();
    return std::optional<doc::NoteProps>(*notes);
}

ParamResult<doc::DocGrid> read_doc_grid(Json& value) {
    doc::DocGrid grid;
    grid.kind = doc::DocGridType::Default;
    grid.line_pitch = 18.0f;
    grid.char_space = 0;
    ParamResult<void> read = read_record_members(value, kDocGridShape, [&](std::size_t index, Json& member) {
        switch (index) {
            case 0:
                return read_into(member, grid.kind, [](Json& v) {
                    return read_enum<doc::DocGridType>(v, EnumTable{kDocGridTypeNames});
                });
            case 1:
                return read_into(member, grid.line_pitch, section_f32("linePitch"));
            default:
                return read_into(member, grid.char_space, [](Json& v) { return read_i32(v); });
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return grid;
}

ParamResult<doc::PropChange<doc::SectionProps>> read_section_change(Json& value) {
    doc::PropChange<doc::SectionProps> change;
    ParamResult<void> read = read_record_members(value, kSectionChangeShape, [&](std::size_t index, Json& member) {
        if (index == 0) return read_into(member, change.rev, section_u32());
        return read_into(member, change.old, read_section_props);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return change;
}

}  // namespace

ParamResult<doc::SectionProps> read_section_props(Json& value) {
    doc::SectionProps s = doc::default_last_section();
    auto boolean = [](Json& v) { return read_bool(v); };
    ParamResult<void> read = read_record_members(value, kSectionPropsShape, [&](std::size_t index, Json& member) {
        const std::string_view key = kSectionPropsKeys[index];
        switch (index) {
            case 0:
                return read_into(member, s.start, [](Json& v) {
                    return read_enum<doc::SectionStart>(v, EnumTable{kSectionStartNames});
                });
            case 1: return read_into(member, s.page_w, section_f32(key));
            case 2: return read_into(member, s.page_h, section_f32(key));
            case 3: return read_into(member, s.landscape, boolean);
            case 4: return read_into(member, s.margin_top, section_f32(key));
            case 5: return read_into(member, s.margin_bottom, section_f32(key));
            case 6: return read_into(member, s.margin_left, section_f32(key));
            case 7: return read_into(member, s.margin_right, section_f32(key));
            case 8: return read_into(member, s.header, section_f32(key));
            case 9: return read_into(member, s.footer, section_f32(key));
            case 10: return read_into(member, s.gutter, section_f32(key));
            case 11: return read_into(member, s.columns, read_columns);
            case 12: return read_into(member, s.headers, read_header_set);
            case 13: return read_into(member, s.footers, read_header_set);
            case 14: return read_into(member, s.title_page, boolean);
            case 15: return read_optional_into(member, s.page_num_start, section_u32());
            case 16:
                return read_into(member, s.page_num_format,
                                 [](Json& v) { return read_enum<doc::NumFormat>(v, num_format_table()); });
            case 17: return read_into(member, s.page_num_set, boolean);
            case 18: return read_optional_into(member, s.line_numbers, read_line_numbering);
            case 19:
                return read_into(member, s.valign, [](Json& v) {
                    return read_enum<doc::PageVAlign>(v, EnumTable{kPageVAlignNames});
                });
            case 20: return read_optional_into(member, s.form_prot, boolean);
            case 21: return read_optional_into(member, s.page_borders, read_borders);
            case 22: return read_into(member, s.rtl, boolean);
            case 23:
                return read_into(member, s.text_direction, [](Json& v) {
                    return read_enum<doc::TextDirection>(v, EnumTable{kTextDirectionNames});
                });
            case 24: return read_into(member, s.text_direction_set, boolean);
            case 25:
                if (member.is_null()) {
                    s.fmt_change = nullptr;
                    return ParamResult<void>{};
                }
                return read_into(member, s.fmt_change,
                                 [](Json& v) -> ParamResult<doc::Boxed<doc::PropChange<doc::SectionProps>>> {
                                     ParamResult<doc::PropChange<doc::SectionProps>> change = read_section_change(v);
                                     if (!change) return std::unexpected(std::move(change.error()));
                                     return doc::Boxed<doc::PropChange<doc::SectionProps>>(std::move(*change));
                                 });
            case 26: return read_optional_into(member, s.doc_grid, read_doc_grid);
            case 27: return read_into(member, s.footnote_pr, read_section_notes);
            default: return read_into(member, s.endnote_pr, read_section_notes);
        }
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return s;
}

}  // namespace args_detail

template <>
ParamResult<doc::SectionProps> from_json_value<doc::SectionProps>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_section_props);
}

template <>
ParamResult<doc::Columns> from_json_value<doc::Columns>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_columns);
}

template <>
ParamResult<doc::HeaderSet> from_json_value<doc::HeaderSet>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_header_set);
}

template <>
ParamResult<doc::LineNumbering> from_json_value<doc::LineNumbering>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_line_numbering);
}

template <>
ParamResult<doc::NoteProps> from_json_value<doc::NoteProps>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_note_props);
}

template <>
ParamResult<doc::DocGrid> from_json_value<doc::DocGrid>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_doc_grid);
}

template <>
ParamResult<doc::PropChange<doc::SectionProps>> from_json_value<doc::PropChange<doc::SectionProps>>(
    nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_section_change);
}

}  // namespace quiltavel::engine
