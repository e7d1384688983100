// The bibliography sources as the custom XML item "customXml/item1.xml" with
// its item-properties part.

#include <array>

#include "doc/document.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/part_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

std::string_view bibliography_source_type(std::string_view kind) {
  const std::string k = ascii_lower(kind);
  struct Entry {
    std::string_view kind;
    std::string_view type;
  };
  static constexpr std::array<Entry, 28> kTypes = {{
      {"art", "Art"},
      {"booksection", "BookSection"},
      {"chapter", "BookSection"},
      {"article", "JournalArticle"},
      {"journal", "JournalArticle"},
      {"journalarticle", "JournalArticle"},
      {"articleinaperiodical", "ArticleInAPeriodical"},
      {"periodical", "ArticleInAPeriodical"},
      {"conferenceproceedings", "ConferenceProceedings"},
      {"conference", "ConferenceProceedings"},
      {"proceedings", "ConferenceProceedings"},
      {"report", "Report"},
      {"site", "InternetSite"},
      {"website", "InternetSite"},
      {"internetsite", "InternetSite"},
      {"documentfrominternetsite", "DocumentFromInternetSite"},
      {"electronicsource", "ElectronicSource"},
      {"case", "Case"},
      {"film", "Film"},
      {"interview", "Interview"},
      {"misc", "Misc"},
      {"other", "Misc"},
      {"patent", "Patent"},
      {"performance", "Performance"},
      {"soundrecording", "SoundRecording"},
      {"standard", "Standard"},
      {"thesis", "Thesis"},
      {"book", "Book"},
  }};
  for (const Entry& entry : kTypes) {
    if (entry.kind == k) return entry.type;
  }
  return "Book";
}

void write_name_list(XmlWriter& writer, std::string_view names) {
  writer.start_tag("b:NameList");
  for (std::string_view raw : split_all(names, ';')) {
    const std::string_view piece = trim_unicode_white_space(raw);
    if (piece.empty()) continue;
    writer.start_tag("b:Person");
    std::string_view last = piece;
    std::string_view rest;
    if (const std::size_t comma = piece.find(','); comma != std::string_view::npos) {
      last = trim_unicode_white_space(piece.substr(0, comma));
      rest = trim_unicode_white_space(piece.substr(comma + 1));
    }
    writer.text_element("b:Last", {}, last);
    if (!rest.empty()) {
      const std::vector<std::string_view> words = split_unicode_white_space(rest);
      if (!words.empty()) writer.text_element("b:First", {}, words.front());
      if (words.size() > 1) {
        std::string middle;
        for (std::size_t i = 1; i < words.size(); ++i) {
          if (i > 1) middle += ' ';
          middle.append(words[i]);
        }
        writer.text_element("b:Middle", {}, middle);
      }
    }
    writer.end_tag("b:Person");
  }
  writer.end_tag("b:NameList");
}

}  // namespace

std::string write_bibliography_item(const doc::Document& document) {
  const std::string_view bib_namespace = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";
  std::string style = "APA";
  if (document.settings.bib_style) {
    const std::string_view trimmed = trim_unicode_white_space(*document.settings.bib_style);
    if (!trimmed.empty()) style = std::string(trimmed);
  }
  std::string stem;
  for (char c : style) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) stem.push_back(c);
  }
  if (stem.empty()) stem = "APA";
  const std::string selected = "\\" + stem + ".XSL";
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {{"SelectedStyle", selected}, {"StyleName", style}, {"xmlns:b", bib_namespace},
                       {"xmlns", bib_namespace}};
  writer.start_tag("b:Sources", root);
  for (const doc::Source& source : document.sources) {
    writer.start_tag("b:Source");
    writer.text_element("b:Tag", {}, source.tag);
    writer.text_element("b:SourceType", {}, bibliography_source_type(source.kind));
    if (!source.author.empty() || !source.editor.empty()) {
      writer.start_tag("b:Author");
      if (!source.author.empty()) {
        writer.start_tag("b:Author");
        write_name_list(writer, source.author);
        writer.end_tag("b:Author");
      }
      if (!source.editor.empty()) {
        writer.start_tag("b:Editor");
        write_name_list(writer, source.editor);
        writer.end_tag("b:Editor");
      }
      writer.end_tag("b:Author");
    }
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"b:Title", &source.title},     {"b:Year", &source.year},       {"b:Month", &source.month},
        {"b:Day", &source.day},         {"b:City", &source.city},       {"b:Publisher", &source.publisher},
        {"b:JournalName", &source.journal}, {"b:Edition", &source.edition}, {"b:Volume", &source.volume},
        {"b:Issue", &source.issue},     {"b:Pages", &source.pages},     {"b:URL", &source.url}};
    for (const auto& [name, value] : fields) {
      if (!value->empty()) writer.text_element(name, {}, *value);
    }
    if (!source.accessed.empty()) {
      const std::string_view t = trim_unicode_white_space(source.accessed);
      if (!t.empty()) {
        std::vector<std::string_view> pieces;
        if (t.find('-') != std::string_view::npos) {
          pieces = split_all(t, '-');
        } else if (t.find('/') != std::string_view::npos) {
          pieces = split_all(t, '/');
        }
        std::string_view year = t;
        std::string_view month;
        std::string_view day;
        if (pieces.size() == 2 || pieces.size() == 3) {
          year = trim_unicode_white_space(pieces[0]);
          month = trim_unicode_white_space(pieces[1]);
          if (pieces.size() == 3) day = trim_unicode_white_space(pieces[2]);
        }
        if (!year.empty()) writer.text_element("b:YearAccessed", {}, year);
        if (!month.empty()) writer.text_element("b:MonthAccessed", {}, month);
        if (!day.empty()) writer.text_element("b:DayAccessed", {}, day);
      }
      writer.text_element("b:Accessed", {}, source.accessed);
    }
    if (!source.doi.empty()) {
      writer.text_element("b:DOI", {}, source.doi);
      writer.text_element("b:StandardNumber", {}, source.doi);
    }
    writer.end_tag("b:Source");
  }
  writer.end_tag("b:Sources");
  return writer.take();
}

std::string write_bibliography_item_props() {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {{"xmlns:ds", "http://schemas.openxmlformats.org/officeDocument/2006/customXml"},
                       {"ds:itemID", "{3315B9A8-2323-4554-B8B2-1234567890AB}"}};
  writer.start_tag("ds:datastoreItem", root);
  writer.start_tag("ds:schemaRefs");
  const Attr ref[] = {{"ds:uri", "http://schemas.openxmlformats.org/officeDocument/2006/bibliography"}};
  writer.empty_tag("ds:schemaRef", ref);
  writer.end_tag("ds:schemaRefs");
  writer.end_tag("ds:datastoreItem");
  return writer.take();
}

}  // namespace quiltavel::docx
