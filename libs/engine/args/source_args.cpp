#include <array>

#include "doc/document_records.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/record_readers.hpp"

namespace quiltavel::engine {

namespace args_detail {

namespace {

constexpr std::array<std::string_view, 18> kSourceKeys{
    "tag", "kind", "author", "title", "year", "publisher", "city", "journal", "volume", "pages", "url", "editor",
    "edition", "issue", "month", "day", "accessed", "doi"};
constexpr RecordShape kSourceShape{"Source", kSourceKeys, 0};

ParamResult<doc::Source> read_source(Json& value) {
    doc::Source source;
    std::string* fields[] = {&source.tag,    &source.kind,    &source.author,  &source.title,  &source.year,
                             &source.publisher, &source.city, &source.journal, &source.volume, &source.pages,
                             &source.url,    &source.editor,  &source.edition, &source.issue,  &source.month,
                             &source.day,    &source.accessed, &source.doi};
    ParamResult<void> read = read_record_members(value, kSourceShape, [&](std::size_t index, Json& member) {
        return read_into(member, *fields[index], take_string);
    });
    if (!read) return std::unexpected(std::move(read.error()));
    return source;
}

}  // namespace

}  // namespace args_detail

template <>
ParamResult<doc::Source> from_json_value<doc::Source>(nlohmann::json value) {
    return args_detail::read_argument(value, args_detail::read_source);
}

}  // namespace quiltavel::engine
