#include "gui/i18n.hpp"

#include <gtest/gtest.h>

namespace quiltavel::gui::i18n_test {
namespace {

TEST(Translation, LanguageTable) {
  const auto languages = ui_languages();
  ASSERT_EQ(languages.size(), 23u);
  EXPECT_EQ(languages[0].tag, "en");
  EXPECT_EQ(languages[7].tag, "pt-br");
  EXPECT_EQ(languages[7].locale_hint, "pt-BR");
  EXPECT_EQ(languages[22].tag, "hr");
  EXPECT_TRUE(languages[1].chinese);
  EXPECT_TRUE(languages[2].chinese);
  EXPECT_FALSE(languages[3].chinese);
  EXPECT_EQ(ui_language_by_tag("cs")->native_name, "\u010ce\u0161tina");
  EXPECT_EQ(ui_language_by_tag("auto"), nullptr);
  int hints = 0;
  for (const auto& l : languages) hints += l.locale_hint ? 1 : 0;
  EXPECT_EQ(hints, 5);
  EXPECT_EQ(&current_ui_language(), &english_language());
}

TEST(Translation, EnglishReturnsItsInput) {
  set_current_ui_language(english_language());
  EXPECT_EQ(tr("Save As\u2026"), "Save As\u2026");
  EXPECT_EQ(tr_ctx("template", "Blank document"), "Blank document");
  const std::pair<std::string_view, std::string_view> n[] = {{"n", "3"}};
  EXPECT_EQ(tr_args("Page {n} of {total}", n), "Page 3 of {total}");
  EXPECT_EQ(tr_args("open { brace", n), "open { brace");
  const std::pair<std::string_view, std::string_view> twice[] = {{"a", "{b}"}, {"b", "x"}, {"a", "y"}};
  EXPECT_EQ(fill_placeholders("{a}{b}{}{{a}}", twice), "{b}x{}{{a}}");
  EXPECT_EQ(tr_path("Home \u203a Font"), "Home \u203a Font");
  EXPECT_EQ(tr_with_action("Undo", ""), "Undo");
  EXPECT_EQ(tr_with_action("Undo", "Typing"), "Undo Typing");
  EXPECT_EQ(tr_style_name("Heading 12"), "Heading 12");
  EXPECT_EQ(tr_style_name("Heading 1a"), "Heading 1a");
  EXPECT_EQ(ui_lowercase("ISTANBUL \u0130\u03a3"), "istanbul i\u0307\u03c2");
  set_current_ui_language(*ui_language_by_tag("tr"));
  EXPECT_EQ(ui_lowercase("ISTANBUL \u0130"), "\u0131stanbul i");
  set_current_ui_language(english_language());
}

TEST(Translation, CatalogParsing) {
  const std::string text =
      "# comment\r\n"
      "\r\n"
      "\tSave\tSpeichern\r\n"
      "\tOpen\t\r\n"
      "\tPage {n} of {total}\tSeite {n}\r\n"
      "\tPrint\u2026\tDrucken\r\n"
      "\tWait...\tWarten...\r\n"
      "\tSave\tSichern\r\n"
      "template\tSave\tVorlage speichern\r\n"
      "other\tSave\tx\r\n"
      "\ta\\tb\tx\\\\y\r\n"
      "\tbad\\\tx\r\n"
      "\tbad\\x\ty\r\n"
      "  # not a comment\r\n"
      "a\tb\tc\td\r\n"
      "\tLast\tLetzte";
  const auto parsed = InterfaceCatalog::parse(text);
  const std::vector<std::string> expected = {
      "line 4: source and translation must be nonempty",
      "line 5: placeholders differ from the English source",
      "line 6: trailing ellipsis differs from the English source",
      "line 8: duplicate key \"\" / \"Save\"",
      "line 10: unknown context \"other\"; use one of [\"preview\", \"template\"] or leave the first column empty",
      "line 12: trailing backslash; use \\\\ for a literal backslash",
      "line 13: unknown escape \\x; use \\n, \\t or \\\\",
      "line 14: expected `context<TAB>source<TAB>translation`",
      "line 15: expected `context<TAB>source<TAB>translation`",
  };
  EXPECT_EQ(parsed.problems, expected);
  const InterfaceCatalog& c = parsed.catalog;
  EXPECT_EQ(c.lookup_plain("Save"), "Speichern");
  EXPECT_EQ(c.lookup("template", "Save"), "Vorlage speichern");
  EXPECT_EQ(c.lookup("preview", "Save"), "Speichern");
  EXPECT_EQ(c.lookup_plain("Wait..."), "Warten...");
  EXPECT_EQ(c.lookup_plain("a\tb"), "x\\y");
  EXPECT_EQ(c.lookup_plain("Last"), "Letzte");
  EXPECT_FALSE(c.lookup_plain("Open"));
  EXPECT_FALSE(c.lookup_plain("Print\u2026"));
  EXPECT_EQ(c.size(), 5u);
}

}  // namespace
}  // namespace quiltavel::gui::i18n_test
