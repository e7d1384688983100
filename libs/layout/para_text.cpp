#include "layout/para_text.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/utf16.hpp"
#include "base/utf8.hpp"
#include "doc/resolved_char.hpp"
#include "doc/style_sheet.hpp"
#include "layout/proofing_stub.hpp"

namespace quiltavel::layout {

namespace {

bool is_strong_rtl(char32_t c) {
    const auto dir = u_charDirection(static_cast<UChar32>(c));
    return dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

std::vector<std::uint8_t> compute_bidi_levels(std::string_view text, bool rtl) {
    if (!rtl) {
        bool any = false;
        for (std::size_t pos = 0; pos < text.size() && !any;) {
            any = is_strong_rtl(base::decode_utf8(text, pos));
        }
        if (!any) {
            return {};
        }
    }
    const UBiDiLevel para_level = rtl ? 1 : 0;
    std::vector<std::uint8_t> levels(text.size(), para_level);
    if (text.empty()) {
        return levels;
    }

    // UTF-16 copy of the text, with the byte offset where each UTF-16 unit's
    // character starts and ends.
    std::u16string utf16;
    std::vector<std::size_t> unit_byte;  // byte start of the character of each unit
    utf16.reserve(text.size());
    unit_byte.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        const std::size_t before = utf16.size();
        base::append_utf16(utf16, c);
        unit_byte.insert(unit_byte.end(), utf16.size() - before, start);
    }
    if (utf16.size() > static_cast<std::size_t>(INT32_MAX)) {
        return levels;
    }

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    if (!bidi) {
        return levels;
    }
    ubidi_setPara(bidi.get(), utf16.data(), static_cast<int32_t>(utf16.size()), para_level, nullptr,
                  &status);
    if (U_FAILURE(status)) {
        return levels;
    }
    const UBiDiLevel* unit_levels = ubidi_getLevels(bidi.get(), &status);
    if (U_FAILURE(status) || unit_levels == nullptr) {
        return levels;
    }
    // Each character's bytes take the level of its first UTF-16 unit.
    for (std::size_t u = 0; u < utf16.size(); ++u) {
        if (u > 0 && unit_byte[u] == unit_byte[u - 1]) {
            continue;
        }
        const std::size_t start = unit_byte[u];
        std::size_t end = text.size();
        for (std::size_t n = u + 1; n < utf16.size(); ++n) {
            if (unit_byte[n] != start) {
                end = unit_byte[n];
                break;
            }
        }
        std::fill(levels.begin() + static_cast<std::ptrdiff_t>(start),
                  levels.begin() + static_cast<std::ptrdiff_t>(end), unit_levels[u]);
    }
    return levels;
}

std::string proofing_text(const doc::Paragraph& para) {
    const std::string_view text = para.text;
    std::string out;
    out.reserve(text.size());
    std::size_t run = 0;
    std::uint64_t run_end = para.runs.empty() ? 0 : para.runs[0].len;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (c == U'\uFFFC' && pos - start == 3) {
            out.append(3, '\x01');
            continue;
        }
        while (run < para.runs.size() && run_end <= start) {
            ++run;
            if (run < para.runs.size()) {
                run_end += para.runs[run].len;
            }
        }
        const doc::CharProps& props = run < para.runs.size() ? para.runs[run].props : para.mark;
        if (props.del.has_value()) {
            out.append(pos - start, '\x01');
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::vector<ProofingRun> proofing_runs(const doc::Document& doc, const doc::Paragraph& para,
                                       const doc::CharProps* extra) {
    std::vector<ProofingRun> out;
    out.reserve(para.runs.size());
    std::optional<std::string_view> para_style;
    if (para.props.style) {
        para_style = *para.props.style;
    }
    std::uint64_t offset = 0;
    for (const doc::Run& run : para.runs) {
        const doc::ResolvedChar rc = doc.styles.resolve_char(para_style, extra, run.props);
        ProofingRun pr;
        pr.start = offset;
        pr.end = offset + run.len;
        pr.proof_language = proof_language_from_tag(
            rc.lang ? std::optional<std::string_view>(*rc.lang) : std::nullopt);
        pr.skip = rc.hidden || rc.no_proof || rc.link.has_value();
        out.push_back(pr);
        offset = pr.end;
    }
    return out;
}

std::vector<std::uint64_t> soft_hyphen_breaks(std::string_view text, std::uint64_t base) {
    std::vector<std::uint64_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (base::decode_utf8(text, pos) == U'\u00AD') {
            out.push_back(base + start + 2);
        }
    }
    return out;
}

std::vector<std::uint64_t> char_start_offsets(std::string_view text, std::uint64_t base) {
    std::vector<std::uint64_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        out.push_back(base + pos);
        base::decode_utf8(text, pos);
    }
    return out;
}

std::vector<std::uint32_t> cluster_indices_ending_at(const std::vector<Cluster>& clusters,
                                                     const std::vector<std::uint64_t>& offsets) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const Cluster& c = clusters[i];
        if (c.kind != ClusterKind::Text && c.kind != ClusterKind::Marker) {
            continue;
        }
        if (std::binary_search(offsets.begin(), offsets.end(), c.end)) {
            out.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return out;
}

std::optional<std::vector<float>> row_cell_widths(const std::vector<doc::Cell>& cells) {
    std::vector<float> widths;
    widths.reserve(cells.size());
    for (const doc::Cell& cell : cells) {
        const std::optional<float>& w = cell.props.width;
        if (!w || !std::isfinite(*w) || *w <= 0.0f) {
            return std::nullopt;
        }
        widths.push_back(*w);
    }
    return widths;
}

}  // namespace quiltavel::layout
