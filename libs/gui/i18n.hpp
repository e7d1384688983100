#pragma once

// Interface translation: every text the interface shows is written in English
// in the code and looked up in the current interface language's catalogue.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quiltavel::gui {

struct CatalogTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class InterfaceCatalog {
 public:
  struct Parsed;
  // The catalogue in a text of "context<TAB>source<TAB>translation" lines, and
  // the problems of the lines it dropped.
  static Parsed parse(std::string_view text);

  // The entry for the pair, else the plain entry for the source.
  std::optional<std::string_view> lookup(std::string_view context, std::string_view source) const;
  std::optional<std::string_view> lookup_plain(std::string_view source) const;
  std::size_t size() const { return by_source_.size() + by_context_.size(); }

 private:
  std::unordered_map<std::string, std::string, CatalogTextHash, std::equal_to<>> by_source_;
  // Keyed by context, a NUL byte and the source.
  std::unordered_map<std::string, std::string, CatalogTextHash, std::equal_to<>> by_context_;
};

struct InterfaceCatalog::Parsed {
  InterfaceCatalog catalog;
  std::vector<std::string> problems;
};

class UiLanguage {
 public:
  UiLanguage(std::string_view tag_, std::string_view native_name_, std::string_view catalogue_text_,
             std::optional<std::string_view> locale_hint_, bool chinese_)
      : tag(tag_), native_name(native_name_), catalogue_text(catalogue_text_), locale_hint(locale_hint_),
        chinese(chinese_) {}
  UiLanguage(const UiLanguage&) = delete;
  UiLanguage& operator=(const UiLanguage&) = delete;

  std::string_view tag;
  std::string_view native_name;
  std::string_view catalogue_text;  // empty for English
  std::optional<std::string_view> locale_hint;
  bool chinese = false;

  // Parsed on first use, once per process.
  const InterfaceCatalog& catalogue() const;

 private:
  mutable std::once_flag built_;
  mutable std::optional<InterfaceCatalog> catalogue_;
};

// The 23 interface languages in their fixed order; English first.
std::span<const UiLanguage> ui_languages();
// The language with this tag, or none.
const UiLanguage* ui_language_by_tag(std::string_view tag);
const UiLanguage& english_language();

// The calling thread's interface language (English until set).
const UiLanguage& current_ui_language();
void set_current_ui_language(const UiLanguage& language);

std::string_view tr(std::string_view source);
std::string tr_args(std::string_view source, std::span<const std::pair<std::string_view, std::string_view>> args);
std::string_view tr_ctx(std::string_view context, std::string_view source);
std::string tr_path(std::string_view path);
std::string tr_with_action(std::string_view label, std::string_view action);
std::string tr_style_name(std::string_view name);
std::string ui_lowercase(std::string_view text);

// Fills "{name}" placeholders of an already translated text.
std::string fill_placeholders(std::string_view text, std::span<const std::pair<std::string_view, std::string_view>> args);

}  // namespace quiltavel::gui
