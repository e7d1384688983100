#include "gui/i18n.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>

#include "base/log.hpp"

namespace quiltavel::gui {
namespace {

// The translated catalogues are data that ships with the product; this build
// carries the table of languages and shows every text in English until they
// are compiled in.
const std::array<UiLanguage, 23>& language_table() {
  static const std::array<UiLanguage, 23> kTable = {{
      {"en", "English", "", std::nullopt, false},
      {"zh-hans", "\u7b80\u4f53\u4e2d\u6587", "", std::nullopt, true},
      {"zh-hant", "\u7e41\u9ad4\u4e2d\u6587", "", std::nullopt, true},
      {"ja", "\u65e5\u672c\u8a9e", "", std::nullopt, false},
      {"ko", "\ud55c\uad6d\uc5b4", "", std::nullopt, false},
      {"uk", "\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430", "", std::nullopt, false},
      {"es", "Espa\u00f1ol", "", std::nullopt, false},
      {"pt-br", "Portugu\u00eas (Brasil)", "", "pt-BR", false},
      {"sr", "\u0421\u0440\u043f\u0441\u043a\u0438", "", std::nullopt, false},
      {"sr-latn", "Srpski (latinica)", "", std::nullopt, false},
      {"pl", "Polski", "", "pl-PL", false},
      {"cs", "\u010ce\u0161tina", "", "cs-CZ", false},
      {"et", "Eesti", "", std::nullopt, false},
      {"de", "Deutsch", "", std::nullopt, false},
      {"ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "", std::nullopt, false},
      {"tr", "T\u00fcrk\u00e7e", "", "tr-TR", false},
      {"it", "Italiano", "", "it-IT", false},
      {"hu", "Magyar", "", std::nullopt, false},
      {"fr", "Fran\u00e7ais", "", std::nullopt, false},
      {"bg", "\u0411\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0438", "", std::nullopt, false},
      {"vi", "Ti\u1ebfng Vi\u1ec7t", "", std::nullopt, false},
      {"sv", "Svenska", "", std::nullopt, false},
      {"hr", "Hrvatski", "", std::nullopt, false},
  }};
  return kTable;
}

thread_local const UiLanguage* t_current_language = nullptr;

std::string catalog_debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Replaces \n, \t and \\ in one field; the error is the problem text.
std::expected<std::string, std::string> unescape_catalog_field(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (i + 1 == field.size()) return std::unexpected(std::string("trailing backslash; use \\\\ for a literal backslash"));
    const char next = field[++i];
    if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else if (next == '\\') {
      out += '\\';
    } else {
      // The offending character, whole when it starts a multi-byte sequence.
      std::size_t len = 1;
      const auto lead = static_cast<unsigned char>(next);
      if (lead >= 0xF0) len = 4;
      else if (lead >= 0xE0) len = 3;
      else if (lead >= 0xC0) len = 2;
      const std::string_view ch = field.substr(i, std::min(len, field.size() - i));
      return std::unexpected(fmt::format("unknown escape \\{}; use \\n, \\t or \\\\", ch));
    }
  }
  return out;
}

std::vector<std::string_view> placeholder_names(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    names.push_back(text.substr(open + 1, close - open - 1));
    pos = close + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string context_key(std::string_view context, std::string_view source) {
  std::string key(context);
  key += '\0';
  key += source;
  return key;
}

bool is_all_ascii_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

InterfaceCatalog::Parsed InterfaceCatalog::parse(std::string_view text) {
  Parsed parsed;
  struct Entry {
    std::string context;
    std::string source;
    std::string translation;
  };
  std::vector<Entry> accepted;
  std::unordered_map<std::string, bool, CatalogTextHash, std::equal_to<>> seen;
  std::size_t line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r' && !last) line.remove_suffix(1);
    if (last && line.empty()) break;
    const bool blank = std::all_of(line.begin(), line.end(), [](char c) {
      return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    });
    if (blank || line.front() == '#') {
      if (last) break;
      continue;
    }
    const auto problem = [&](const std::string& what) {
      parsed.problems.push_back(fmt::format("line {}: {}", line_number, what));
    };
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
      problem("expected `context<TAB>source<TAB>translation`");
    } else {
      auto context = unescape_catalog_field(line.substr(0, tab1));
      auto source = context ? unescape_catalog_field(line.substr(tab1 + 1, tab2 - tab1 - 1)) : context;
      auto translation = source ? unescape_catalog_field(line.substr(tab2 + 1)) : source;
      if (!translation) {
        problem(translation.error());
      } else if (source->empty() || translation->empty()) {
        problem("source and translation must be nonempty");
      } else if (!context->empty() && *context != "template" && *context != "preview") {
        problem(fmt::format("unknown context {}; use one of [\"preview\", \"template\"] or leave the first column empty",
                            catalog_debug_quoted(*context)));
      } else if (placeholder_names(*source) != placeholder_names(*translation)) {
        problem("placeholders differ from the English source");
      } else if (source->ends_with("\u2026") != translation->ends_with("\u2026")) {
        problem("trailing ellipsis differs from the English source");
      } else {
        const std::string key = context_key(*context, *source);
        if (seen.contains(key)) {
          parsed.problems.push_back(fmt::format("line {}: duplicate key {} / {}", line_number,
                                                catalog_debug_quoted(*context), catalog_debug_quoted(*source)));
        } else {
          seen.emplace(key, true);
          accepted.push_back(Entry{std::move(*context), std::move(*source), std::move(*translation)});
        }
      }
    }
    if (last) break;
  }
  for (auto& entry : accepted) {
    if (entry.context.empty()) {
      parsed.catalog.by_source_.emplace(std::move(entry.source), std::move(entry.translation));
    } else {
      parsed.catalog.by_context_.emplace(context_key(entry.context, entry.source), std::move(entry.translation));
    }
  }
  return parsed;
}

std::optional<std::string_view> InterfaceCatalog::lookup_plain(std::string_view source) const {
  const auto it = by_source_.find(source);
  if (it == by_source_.end()) return std::nullopt;
  return std::string_view(it->second);
}

std::optional<std::string_view> InterfaceCatalog::lookup(std::string_view context, std::string_view source) const {
  if (!by_context_.empty()) {
    const auto it = by_context_.find(context_key(context, source));
    if (it != by_context_.end()) return std::string_view(it->second);
  }
  return lookup_plain(source);
}

const InterfaceCatalog& UiLanguage::catalogue() const {
  std::call_once(built_, [this] {
    auto parsed = InterfaceCatalog::parse(catalogue_text);
    for (const auto& problem : parsed.problems)
      QLOG_WARN("quiltavel_gui::i18n", "{} interface catalog: {}; that entry shows in English", tag, problem);
    catalogue_ = std::move(parsed.catalog);
  });
  return *catalogue_;
}

std::span<const UiLanguage> ui_languages() { return language_table(); }

const UiLanguage* ui_language_by_tag(std::string_view tag) {
  for (const auto& language : language_table())
    if (language.tag == tag) return &language;
  return nullptr;
}

const UiLanguage& english_language() { return language_table()[0]; }

const UiLanguage& current_ui_language() {
  return t_current_language != nullptr ? *t_current_language : english_language();
}

void set_current_ui_language(const UiLanguage& language) { t_current_language = &language; }

std::string_view tr(std::string_view source) {
  const UiLanguage& language = current_ui_language();
  if (language.catalogue_text.empty()) return source;
  return language.catalogue().lookup_plain(source).value_or(source);
}

std::string_view tr_ctx(std::string_view context, std::string_view source) {
  const UiLanguage& language = current_ui_language();
  if (language.catalogue_text.empty()) return source;
  return language.catalogue().lookup(context, source).value_or(source);
}

std::string fill_placeholders(std::string_view text,
                              std::span<const std::pair<std::string_view, std::string_view>> args) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string_view::npos) {
      out += text.substr(pos);
      return out;
    }
    out += text.substr(pos, open - pos);
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) {
      out += text.substr(open);
      return out;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto found = std::find_if(args.begin(), args.end(), [&](const auto& arg) { return arg.first == name; });
    if (found != args.end()) {
      out += found->second;
    } else {
      out += text.substr(open, close - open + 1);
    }
    pos = close + 1;
  }
}

std::string tr_args(std::string_view source, std::span<const std::pair<std::string_view, std::string_view>> args) {
  return fill_placeholders(tr(source), args);
}

std::string tr_path(std::string_view path) {
  constexpr std::string_view kSeparator = " \u203a ";
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t next = path.find(kSeparator, pos);
    out += tr(path.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos));
    if (next == std::string_view::npos) return out;
    out += kSeparator;
    pos = next + kSeparator.size();
  }
}

std::string tr_with_action(std::string_view label, std::string_view action) {
  if (action.empty()) return std::string(tr(label));
  const std::string key = std::string(label) + " {action}";
  const std::pair<std::string_view, std::string_view> arg{"action", tr(action)};
  return fill_placeholders(tr(key), std::span(&arg, 1));
}

std::string tr_style_name(std::string_view name) {
  const std::string_view translated = tr(name);
  if (translated != name) return std::string(translated);
  for (std::string_view prefix : {"Heading ", "TOC ", "Index "}) {
    if (name.starts_with(prefix) && is_all_ascii_digits(name.substr(prefix.size()))) {
      const std::string key = std::string(prefix) + "{n}";
      const std::pair<std::string_view, std::string_view> arg{"n", name.substr(prefix.size())};
      return fill_placeholders(tr(key), std::span(&arg, 1));
    }
  }
  return std::string(name);
}

std::string ui_lowercase(std::string_view text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (current_ui_language().tag == "tr") {
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0049)), icu::UnicodeString(static_cast<UChar32>(0x0131)));
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0130)), icu::UnicodeString(static_cast<UChar32>(0x0069)));
  }
  s.toLower(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace quiltavel::gui
