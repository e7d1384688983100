// The descriptor table of the page commands, in the module's order. Their
// handlers are not in the library yet: the dispatcher answers each with
// "`{id}` is not built yet" until the module lands.

#include "engine/cmd/module_tables.hpp"

namespace quiltavel::engine {

std::vector<CommandEntry> page_spec_table() {
    return {
        {"layout.margins", "Margins", "Layout › Page Setup", "",
         R"~({"preset"?: "normal|narrow|moderate|wide|mirrored|office2003", "top"?: pt, "bottom"?: pt, "left"?: pt, "right"?: pt, "gutter"?: pt, "mirror"?: bool})~",
         always_available, nullptr, true},
        {"layout.orientation", "Orientation", "Layout › Page Setup", "",
         R"~({"value": "portrait|landscape"})~",
         always_available, nullptr, true},
        {"layout.size", "Size", "Layout › Page Setup", "",
         R"~({"name"?: "Letter|Legal|A4|…", "width"?: pt, "height"?: pt} (each side clamped to 7.2–1584 pt, 0.1–22 in; the section keeps its orientation))~",
         always_available, nullptr, true},
        {"layout.columns", "Columns", "Layout › Page Setup", "",
         R"~({"count": 1-12, "space"?: pt, "separator"?: bool, "preset"?: "left|right", "widths"?: [[width pt, space after pt], …] (unequal columns; sets the count), "apply"?: "section|document|forward|selection"} (default: selection when text is selected in the main text - section breaks around it - else section))~",
         always_available, nullptr, true},
        {"layout.break", "Breaks", "Layout › Page Setup", "",
         R"~({"kind": "page|column|textWrapping|nextPage|continuous|evenPage|oddPage"})~",
         always_available, nullptr, true},
        {"layout.lineNumbers", "Line Numbers", "Layout › Page Setup", "",
         R"~({"value"?: "none|continuous|restartPage|restartSection", "start"?: 1-32767, "countBy"?: 1-100, "distance"?: pt (0 = auto)})~",
         always_available, nullptr, true},
        {"layout.hyphenation", "Hyphenation", "Layout › Page Setup", "",
         R"~({"value"?: bool (automatic; toggles when nothing is given), "zone"?: pt, "caps"?: bool (hyphenate words in capitals), "limit"?: n (consecutive hyphens, 0 = no limit)})~",
         always_available, nullptr, true},
        {"layout.manualHyphenation", "Manual Hyphenation", "Layout › Page Setup › Hyphenation", "",
         R"~({"from"?: Pos (default: the caret)} → the next word at a line end that could be hyphenated: {"word", "pos", "points": [char index], "suggest": char index} or {"done": true})~",
         always_available, nullptr, false},
        {"layout.pageSetup", "Page Setup", "Layout › Page Setup", "",
         R"~({"section"?: SectionProps} (replaces the whole section, headers and footers included; checked like Size, Margins, Columns, Line Numbers, Footnotes and Page Borders: non-finite numbers and margins that leave no room for text are refused; page sides 7.2–1584 pt, 1–12 columns with 0–300 pt gaps, header/footer/gutter 0–1584 pt, page border width 0.25–6 pt and distance 0–31 pt, note start 1–32767, line numbers start 1–32767, countBy 1–100, distance 0–1584 pt are clamped))~",
         always_available, nullptr, true},
        {"layout.verticalAlign", "Vertical Alignment", "Layout › Page Setup › Layout", "",
         R"~({"value": "top|center|justify|bottom"} (also both|justified; anything else is top). Justified shares each page's spare room between its paragraphs and tables)~",
         always_available, nullptr, true},
        {"layout.sectionRtl", "Right-to-Left Section", "Layout › Page Setup", "",
         R"~({"value"?: bool} (true: the section's columns run right to left; without a value it toggles))~",
         always_available, nullptr, true},
        {"layout.textDirection", "Text Direction", "Layout › Page Setup", "",
         R"~({"value"?: "horizontal|down|up"} (also lrTb|tbRl|btLr; down: rotate all text 90°, lines top to bottom stacking right to left; up: 270°; default: the next after the current). In a table cell it turns the selected cells, in a text box the box; anywhere else the section(s) of the selection)~",
         always_available, nullptr, true},
        {"layout.differentFirstPage", "Different First Page", "Header & Footer › Options", "",
         R"~({})~",
         always_available, nullptr, true},
        {"layout.differentOddEven", "Different Odd & Even Pages", "Header & Footer › Options", "",
         R"~({})~",
         always_available, nullptr, true},
        {"layout.pageNumberFormat", "Format Page Numbers", "Insert › Header & Footer › Page Number", "",
         R"~({"format"?: "decimal|lowerRoman|upperRoman|lowerLetter|upperLetter", "start"?: n})~",
         always_available, nullptr, true},
        {"layout.documentGrid", "Document Grid", "Layout › Page Setup › Document Grid", "",
         R"~({"type"?: "none|lines|linesAndChars|snapToChars", "linesPerPage"?: n (sets the line pitch from the text height), "charsPerLine"?: n (sets the character pitch from the text width), "linePitch"?: pt, "charSpace"?: n (4096ths of a point added to the default font size: the character pitch)} - left out stays as it is; returns the grid with its lines per page and characters per line)~",
         always_available, nullptr, true},
        {"layout.section", "Section Properties", "Layout › Page Setup", "",
         R"~({})~",
         always_available, nullptr, false},
    };
}

}  // namespace quiltavel::engine
