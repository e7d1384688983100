#include "engine/session/session.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/session/layout_cache.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::engine {

namespace {

// Letter paper is the default in these regions; A4 everywhere else.
constexpr std::array<std::string_view, 14> kSessionLetterRegions = {"BZ", "CA", "CL", "CO", "CR", "GT", "MX",
                                                                     "NI", "PA", "PH", "PR", "SV", "US", "VE"};

bool session_uses_letter(const Locale& locale) {
    if (locale.letter_paper) return *locale.letter_paper;
    return std::find(kSessionLetterRegions.begin(), kSessionLetterRegions.end(), locale.region) !=
           kSessionLetterRegions.end();
}

// "de_AT.UTF-8" or "de-AT@euro": language, then region, up to "." or "@".
Locale session_parse_locale(std::string_view text) {
    const std::size_t stop = text.find_first_of(".@");
    if (stop != std::string_view::npos) text = text.substr(0, stop);
    Locale locale;
    const std::size_t sep = text.find_first_of("_-");
    locale.language = std::string(text.substr(0, sep));
    locale.region = sep == std::string_view::npos ? std::string() : std::string(text.substr(sep + 1));
    return locale;
}

// 1..35 bytes; subtags of 2..8 ASCII letters or digits separated by "-" or "_".
std::optional<std::string> session_normalize_language_tag(std::string_view tag) {
    if (tag.empty() || tag.size() > 35) return std::nullopt;
    std::size_t run = 0;
    for (char c : tag) {
        if (c == '-' || c == '_') {
            if (run < 2 || run > 8) return std::nullopt;
            run = 0;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            ++run;
        } else {
            return std::nullopt;
        }
    }
    if (run < 2 || run > 8) return std::nullopt;
    return std::string(tag);
}

bool session_is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; });
}

}  // namespace

Session::Session(doc::Document doc)
    : Session(std::move(doc), std::make_shared<const CommandRegistry>(build_command_registry())) {}

Session::Session(doc::Document doc, std::shared_ptr<const CommandRegistry> registry)
    : document(std::move(doc)),
      registry_(std::move(registry)),
      layout_state_(std::make_unique<layout::LayoutState>(layout::LayoutState::create())) {
    selection = Selection::collapsed(document.story_start(doc::StoryRef::body()));
}

std::string now_datetime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

void Session::replace_document(doc::Document replacement) {
    pending_autocorrect.reset();
    ++document_counter;
    citation_style = "APA";
    document = std::move(replacement);
    doc::normalize_blocks(document);
    password.clear();
    name.reset();
    selection = Selection::collapsed(document.story_start(doc::StoryRef::body()));
    typing_format.reset();
    typed_word.reset();
    object_selection.clear();
    special_selection.reset();
    column_selection.reset();
    recent_edits.clear();
    recent_edit_cycle = 0;
    view.outline.collapsed.clear();
    clear_history();
    ++edit_counter;
    modified = false;
    invalidate_caches();
}

doc::Document Session::new_document() const {
    doc::Document fresh = doc::Document::create();
    if (session_uses_letter(locale())) {
        fresh.last_section.page_w = 612.0f;
        fresh.last_section.page_h = 792.0f;
    } else {
        fresh.last_section.page_w = 595.3f;
        fresh.last_section.page_h = 841.9f;
    }
    return fresh;
}

void Session::stamp_document() {
    std::optional<doc::ZoomFit> fit;
    if (view.fit == "onePage") fit = doc::ZoomFit::OnePage;
    if (view.fit == "pageWidth") fit = doc::ZoomFit::PageWidth;
    if (view.fit == "textWidth") fit = doc::ZoomFit::TextWidth;
    std::uint32_t percent = 100;
    if (std::isfinite(view.zoom)) {
        const double rounded = std::round(static_cast<double>(view.zoom) * 100.0);
        percent = static_cast<std::uint32_t>(std::clamp(rounded, 10.0, 500.0));
    }
    if (percent == 100 && !fit) {
        document.settings.zoom.reset();
    } else {
        document.settings.zoom = doc::Zoom{percent, fit};
    }
    const std::string now = now_datetime();
    document.core.modified = now;
    if (document.core.created.empty()) document.core.created = now;
    document.core.last_modified_by = author;
    if (document.core.revision != std::numeric_limits<std::uint32_t>::max()) ++document.core.revision;
}

Locale Session::locale() const {
    if (locale_override) return session_parse_locale(*locale_override);
    // 0 and 1 choose, 2 leaves the choice to the region.
    const auto choice = [](std::uint8_t preference) -> std::optional<bool> {
        if (preference > 1) return std::nullopt;
        return preference == 1;
    };
    return Locale{language, region, choice(paper_preference), choice(measurement_preference)};
}

MeasurementUnit Session::measurement_unit() const {
    if (measurement_units != MeasurementUnit::Auto) return measurement_units;
    switch (measurement_preference) {
    case 0:
        return MeasurementUnit::Centimeters;
    case 1:
        return MeasurementUnit::Inches;
    default: {
        const std::string r = locale().region;
        return (r == "LR" || r == "MM" || r == "US") ? MeasurementUnit::Inches : MeasurementUnit::Centimeters;
    }
    }
}

void Session::set_default_language(std::optional<std::string_view> tag) {
    const std::optional<std::string> normal = tag ? session_normalize_language_tag(*tag) : std::nullopt;
    if (normal == default_language) return;
    default_language = normal;
    const bool untouched = !path && !modified && undo_.empty() && redo_.empty();
    if (!untouched || document.body.size() > 1) return;
    if (!session_is_blank(document.story_text(doc::StoryRef::body(), 0))) return;
    document.styles.default_chr.lang = doc::SharedText(default_language.value_or("en-US"));
    ++edit_counter;
    invalidate_caches();
}

nlohmann::json pos_json_value(const doc::Pos& pos) {
    nlohmann::json story = pos.story.is_body() ? nlohmann::json("body") : nlohmann::json{{"part", pos.story.id}};
    return {{"story", std::move(story)}, {"path", pos.path}, {"off", pos.off}};
}

nlohmann::json selection_json(const Session& session) {
    return {{"anchor", pos_json_value(session.selection.anchor)}, {"focus", pos_json_value(session.selection.focus)}};
}

}  // namespace quiltavel::engine
