#include "layout/styleref.hpp"

#include <algorithm>
#include <charconv>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/text_helpers.hpp"
#include "layout/internal/field_text.hpp"
#include "layout/internal/siphash.hpp"

namespace quiltavel::layout {
namespace {

enum class Side : std::uint8_t { Above, Below };

struct Token {
    std::string text;
    bool quoted = false;
};

// Cuts an instruction into bare and quoted tokens.
std::vector<Token> styleref_tokens(std::string_view instr) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < instr.size()) {
        std::size_t next = pos;
        const char32_t c = base::decode_utf8(instr, next);
        if (doc::is_unicode_white_space(c)) {
            pos = next;
            continue;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            pos = next;
            while (pos < instr.size()) {
                const char ch = instr[pos];
                if (ch == '"') {
                    ++pos;
                    break;
                }
                if (ch == '\\' && pos + 1 < instr.size() && (instr[pos + 1] == '\\' || instr[pos + 1] == '"')) {
                    token.text += instr[pos + 1];
                    pos += 2;
                    continue;
                }
                // A backslash before anything else stays, with that character.
                token.text += ch;
                ++pos;
                if (ch == '\\' && pos < instr.size()) {
                    std::size_t after = pos;
                    base::decode_utf8(instr, after);
                    token.text.append(instr.substr(pos, after - pos));
                    pos = after;
                }
            }
        } else {
            const std::size_t start = pos;
            while (pos < instr.size()) {
                std::size_t after = pos;
                const char32_t d = base::decode_utf8(instr, after);
                if (d == '"' || doc::is_unicode_white_space(d)) break;
                pos = after;
            }
            token.text = std::string(instr.substr(start, pos - start));
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The style a STYLEREF argument names; none means the search cannot succeed.
std::optional<StyleKey> target_style(const StyleRefIndex& index, std::string_view name) {
    const std::string_view arg = doc::trim_unicode_white_space(name);
    if (arg != "+" && arg != "-") {
        const std::string_view digits = arg.starts_with('+') ? arg.substr(1) : arg;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        const bool whole = !digits.empty() && error == std::errc{} && end == digits.data() + digits.size() &&
                           std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (whole && value <= 255) {
            if (value == 0 || value > 9) return std::nullopt;
            const std::string level = std::to_string(value);
            for (const std::string& key : {"heading " + level, "heading" + level}) {
                if (auto found = index.styles.find(key); found != index.styles.end()) {
                    return StyleKey{found->second.id, false};
                }
            }
            return StyleKey{"Heading" + level, false};
        }
    }
    const auto found = index.styles.find(lower_style_name(arg));
    if (found == index.styles.end()) return std::nullopt;
    return found->second;
}

// Visits the paragraph indexes of the search order until `visit` returns true.
template <class Visit>
void search_order(const StyleRefScope& scope, bool from_bottom, std::size_t n, Visit&& visit) {
    auto down = [&](std::size_t from_exclusive, Side side) {
        for (std::size_t i = std::min(from_exclusive, n); i-- > 0;) {
            if (visit(i, side)) return true;
        }
        return false;
    };
    auto up = [&](std::size_t from, Side side) {
        for (std::size_t i = from; i < n; ++i) {
            if (visit(i, side)) return true;
        }
        return false;
    };
    if (const auto* body = std::get_if<StyleRefScope::Body>(&scope.value)) {
        const std::size_t p = body->index;
        if (p < n && visit(p, Side::Above)) return;
        if (down(p, Side::Above)) return;
        if (p < n) up(p + 1, Side::Below);
    } else if (const auto* page = std::get_if<StyleRefScope::Page>(&scope.value)) {
        if (page->first < n) {
            const std::size_t last = std::min(page->last, n - 1);
            if (page->first <= last) {
                if (from_bottom) {
                    for (std::size_t i = last + 1; i-- > page->first;) {
                        if (visit(i, Side::Below)) return;
                    }
                } else {
                    for (std::size_t i = page->first; i <= last; ++i) {
                        if (visit(i, Side::Below)) return;
                    }
                }
            }
        }
        if (down(page->first, Side::Above)) return;
        if (page->last < n) up(page->last + 1, Side::Below);
    } else if (const auto* between = std::get_if<StyleRefScope::Between>(&scope.value)) {
        if (down(between->next, Side::Above)) return;
        up(between->next, Side::Below);
    }
}

std::string decimal(std::uint32_t n) { return std::to_string(n); }

std::string_view strip_trailing_dots(std::string_view text) {
    while (text.ends_with('.')) text.remove_suffix(1);
    return text;
}

// The paragraph's own list number for the number forms.
std::string own_number(const ParaSummary& para, bool suppress) {
    const std::string_view label = *para.label;
    if (suppress) {
        std::string joined;
        for (std::string_view word : internal::white_space_words(label)) {
            const bool holds_level = std::any_of(para.levels.begin(), para.levels.end(), [&](const LevelNumber& l) {
                return !l.text.empty() && word.find(l.text) != std::string_view::npos;
            });
            if (!holds_level) continue;
            if (!joined.empty()) joined += ' ';
            joined += word;
        }
        if (!joined.empty()) return std::string(strip_trailing_dots(joined));
    }
    return std::string(strip_trailing_dots(doc::trim_unicode_white_space(label)));
}

std::string trim_non_alphanumeric(std::string_view word) {
    std::size_t start = 0;
    while (start < word.size()) {
        std::size_t next = start;
        if (internal::is_alphanumeric(base::decode_utf8(word, next))) break;
        start = next;
    }
    std::size_t end = word.size();
    while (end > start) {
        const std::size_t prev = base::prev_char_boundary(word, end);
        std::size_t pos = prev;
        if (internal::is_alphanumeric(base::decode_utf8(word, pos))) break;
        end = prev;
    }
    return std::string(word.substr(start, end - start));
}

std::string result_text(const ParaSummary& para, std::string found_text, const StyleRefArgs& args) {
    switch (args.mode) {
        case StyleRefMode::Text:
            return args.position ? std::string() : found_text;
        case StyleRefMode::Number:
        case StyleRefMode::FullContext: {
            if (!para.label) return decimal(para.number);
            std::string own = own_number(para, args.suppress);
            if (args.mode == StyleRefMode::Number || para.levels.empty()) return own;
            std::string context;
            for (std::size_t i = 0; i + 1 < para.levels.size(); ++i) {
                if (para.levels[i].shown) continue;
                if (!context.empty()) context += '.';
                context += para.levels[i].text;
            }
            return context.empty() ? own : context + "." + own;
        }
        case StyleRefMode::LastWord: {
            if (para.label) {
                const std::vector<std::string_view> words = internal::white_space_words(*para.label);
                if (!words.empty()) {
                    std::string word = trim_non_alphanumeric(words.back());
                    if (!word.empty()) return word;
                }
            }
            return decimal(para.number);
        }
    }
    return found_text;
}

// A character-styled run's text as a result: controls as spaces, trimmed.
std::string clean_run_text(std::string_view text) {
    const std::string spaced = doc::replace_c1_controls(text, text.size());
    return std::string(doc::trim_unicode_white_space(spaced));
}

}  // namespace

StyleRefArgs parse_styleref(std::string_view instr) {
    StyleRefArgs args;
    const std::vector<Token> tokens = styleref_tokens(instr);
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.quoted) {
            if (args.name.empty()) args.name = token.text;
            continue;
        }
        if (!token.text.starts_with('\\')) {
            if (!args.name.empty()) args.name += ' ';
            args.name += token.text;
            continue;
        }
        if (token.text.size() == 1) continue;
        char letter = token.text[1];
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        switch (letter) {
            case 'l': args.from_bottom = true; break;
            case 'n': args.mode = StyleRefMode::Number; break;
            case 'p': args.position = true; break;
            case 'r':
            case 'w': args.mode = StyleRefMode::FullContext; break;
            case 's': args.mode = StyleRefMode::LastWord; break;
            case 't': args.suppress = true; break;
            case '#':
            case '*':
            case '@': ++i; break;  // the switch's argument is not a name
            default: break;
        }
    }
    return args;
}

std::string styleref_result(const StyleRefIndex& index, std::string_view instr, const StyleRefScope& scope) {
    const StyleRefArgs args = parse_styleref(instr);
    const std::optional<StyleKey> target = target_style(index, args.name);
    if (!target) return std::string(kStyleRefNotFound);

    const ParaSummary* found = nullptr;
    std::string found_text;
    Side found_side = Side::Above;
    search_order(scope, args.from_bottom, index.paragraphs.size(), [&](std::size_t i, Side side) {
        const ParaSummary& para = index.paragraphs[i];
        if (target->is_character) {
            const auto run = std::find_if(para.runs.begin(), para.runs.end(),
                                          [&](const CharStyleText& r) { return r.style == target->id; });
            if (run == para.runs.end()) return false;
            found_text = clean_run_text(run->text);
        } else {
            if (para.style != target->id) return false;
            found_text = para.text;
        }
        found = &para;
        found_side = side;
        return true;
    });
    if (found == nullptr) return std::string(kStyleRefNotFound);

    std::string text = result_text(*found, std::move(found_text), args);
    if (args.position) {
        if (!text.empty()) text += ' ';
        text += found_side == Side::Above ? "above" : "below";
    }
    return text;
}

StyleRefScope styleref_scope_for_page(const StyleRefIndex& index, std::span<const PageLinesRef> lines,
                                      std::size_t first_block) {
    std::optional<std::size_t> smallest;
    std::optional<std::size_t> largest;
    for (const PageLinesRef& item : lines) {
        if (!item.body) continue;
        const auto found = index.by_path.find(item.path);
        if (found == index.by_path.end()) continue;
        smallest = std::min(smallest.value_or(found->second), found->second);
        largest = std::max(largest.value_or(found->second), found->second);
    }
    if (smallest) return StyleRefScope::Page{*smallest, *largest};
    const auto next = std::find_if(index.paragraphs.begin(), index.paragraphs.end(), [&](const ParaSummary& p) {
        return !p.path.empty() && p.path.front() >= first_block;
    });
    return StyleRefScope::Between{static_cast<std::size_t>(next - index.paragraphs.begin())};
}

bool has_styleref(const doc::Paragraph& paragraph) {
    return std::any_of(paragraph.objects.begin(), paragraph.objects.end(), [](const doc::InlineObject& obj) {
        const auto* field = obj.get_if<doc::InlineObject::Field>();
        return field != nullptr && field_keyword(field->instr) == "STYLEREF";
    });
}

bool parts_have_styleref(const doc::Document& document) {
    for (const auto& [id, part] : document.parts) {
        for (const doc::BlockPtr& block : part.blocks) {
            bool found = false;
            block->for_each_paragraph([&](const doc::Paragraph& para) {
                if (!found && has_styleref(para)) found = true;
            });
            if (found) return true;
        }
    }
    return false;
}

std::uint64_t styleref_fingerprint(const FieldContext& ctx, const doc::Paragraph& paragraph) {
    if (ctx.styleref_scope.is_none()) return 0;
    static const StyleRefIndex kEmpty;
    const StyleRefIndex& index = ctx.styleref_index ? *ctx.styleref_index : kEmpty;
    internal::SipHasher13 hasher(0, 0);
    for (const doc::InlineObject& obj : paragraph.objects) {
        const auto* field = obj.get_if<doc::InlineObject::Field>();
        if (field == nullptr || field_keyword(field->instr) != "STYLEREF") continue;
        hasher.write(styleref_result(index, field->instr, ctx.styleref_scope));
        hasher.write_byte(0xFF);
    }
    const std::uint64_t hash = hasher.finish();
    return hash == 0 ? 1 : hash;
}

}  // namespace quiltavel::layout
