#include "doc/paragraph.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <limits>

#include "base/utf8.hpp"
#include "doc/change_stamp.hpp"

namespace quiltavel::doc {

namespace {

// `text` without any U+FFFC; copies only when one is present.
std::string without_object_chars(std::string_view text) {
    if (text.size() < kObjectChar.size() || text.find(kObjectChar) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t hit = text.find(kObjectChar, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, hit - pos));
        pos = hit + kObjectChar.size();
    }
    return out;
}


}  // namespace

std::size_t count_object_chars(std::string_view text, std::uint64_t end) {
    const std::size_t limit = static_cast<std::size_t>(std::min<std::uint64_t>(end, text.size()));
    std::size_t count = 0;
    std::size_t pos = text.find(kObjectChar);
    while (pos != std::string_view::npos && pos < limit) {
        ++count;
        pos = text.find(kObjectChar, pos + kObjectChar.size());
    }
    return count;
}

bool is_object_char_at(std::string_view text, std::uint64_t off) {
    return off <= text.size() && text.size() - off >= kObjectChar.size() &&
           text.substr(static_cast<std::size_t>(off), kObjectChar.size()) == kObjectChar;
}

Paragraph::Paragraph(const Paragraph& other) = default;
Paragraph::Paragraph(Paragraph&& other) noexcept = default;
Paragraph& Paragraph::operator=(const Paragraph& other) = default;
Paragraph& Paragraph::operator=(Paragraph&& other) noexcept = default;
Paragraph::~Paragraph() = default;

Paragraph Paragraph::create(std::string_view text, CharProps run_props) {
    Paragraph p;
    p.text = without_object_chars(text);
    if (!p.text.empty()) p.runs.emplace_back(p.text.size(), run_props);
    p.mark = std::move(run_props);
    p.rev = next_change_stamp();
    return p;
}

Paragraph Paragraph::empty() {
    Paragraph p;
    p.rev = next_change_stamp();
    return p;
}

bool Paragraph::is_valid_offset(std::uint64_t off) const {
    return off <= text.size() && base::is_char_boundary(text, static_cast<std::size_t>(off));
}

EditResult<std::uint64_t> Paragraph::insert_text(std::uint64_t at, std::string_view inserted,
                                                 const CharProps& run_props) {
    if (!is_valid_offset(at)) return std::unexpected(EditError::not_char_boundary(at));
    const std::string cleaned = without_object_chars(inserted);
    if (cleaned.empty()) return 0;
    text.insert(static_cast<std::size_t>(at), cleaned);
    insert_run(at, cleaned.size(), run_props);
    rev = next_change_stamp();
    return cleaned.size();
}

void Paragraph::insert_run(std::uint64_t at, std::uint64_t len, CharProps run_props) {
    runs.reserve(runs.size() + 2);  // at most a split tail and the new run: one allocation
    std::size_t slot = runs.size();
    std::uint64_t start = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (at <= start) {
            slot = i;
            break;
        }
        const std::uint64_t end = base::saturating_add(start, runs[i].len);
        if (at < end) {
            // The new run goes between the two halves of the run it falls into.
            Run tail{end - at, runs[i].props};
            runs[i].len = at - start;
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            slot = i + 1;
            break;
        }
        start = end;
    }
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(slot), Run{len, std::move(run_props)});
    merge_runs();
}

EditResult<void> Paragraph::insert_object(std::uint64_t at, InlineObject obj, const CharProps& run_props) {
    if (!is_valid_offset(at)) return std::unexpected(EditError::not_char_boundary(at));
    const std::size_t index = std::min(count_object_chars(text, at), objects.size());
    text.insert(static_cast<std::size_t>(at), kObjectChar);
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(index), std::move(obj));
    insert_run(at, kObjectChar.size(), run_props);
    rev = next_change_stamp();
    return {};
}

EditResult<void> Paragraph::delete_range(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    if (!is_valid_offset(lo)) return std::unexpected(EditError::not_char_boundary(lo));
    if (!is_valid_offset(hi)) return std::unexpected(EditError::not_char_boundary(hi));
    if (lo == hi) return {};

    // Deleting all the text leaves the mark with the formatting the text had at its start; the mark's own
    // tracked-change records stay.
    if (hi == text.size() && (lo == 0 || runs.empty())) {
        const CharProps* first = nullptr;
        std::uint64_t end = 0;
        for (const Run& run : runs) {
            end = base::saturating_add(end, run.len);
            if (end > lo) {
                first = &run.props;
                break;
            }
        }
        if (first != nullptr) {
            CharProps next = *first;
            next.ins = mark.ins;
            next.del = mark.del;
            next.fmt_change = mark.fmt_change;
            mark = std::move(next);
        }
    }

    // Remove exactly the objects of the deleted placeholders that have an entry; a surplus U+FFFC has none,
    // and the objects before and after the range keep their places.
    const std::size_t first_obj = count_object_chars(text, lo);
    const std::size_t last_obj = std::min(count_object_chars(text, hi), objects.size());
    if (first_obj < last_obj) {
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(first_obj),
                      objects.begin() + static_cast<std::ptrdiff_t>(last_obj));
    }

    text.erase(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));

    std::uint64_t start = 0;
    for (Run& run : runs) {
        const std::uint64_t end = base::saturating_add(start, run.len);
        const std::uint64_t from = std::max(start, lo);
        const std::uint64_t to = std::min(end, hi);
        if (to > from) run.len -= to - from;
        start = end;
    }

    merge_runs();
    rev = next_change_stamp();
    return {};
}

EditResult<void> Paragraph::delete_range_keeping(std::uint64_t a, std::uint64_t b,
                                                 std::span<const std::uint64_t> keep) {
    const std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    // Refuse a bad range before any piece goes, so that a failure changes nothing.
    if (!is_valid_offset(lo)) return std::unexpected(EditError::not_char_boundary(lo));
    if (!is_valid_offset(hi)) return std::unexpected(EditError::not_char_boundary(hi));

    std::vector<std::uint64_t> kept;
    for (const std::uint64_t k : keep) {
        if (k >= lo && hi >= kObjectChar.size() && k <= hi - kObjectChar.size() &&
            base::is_char_boundary(text, static_cast<std::size_t>(k)) && is_object_char_at(text, k)) {
            kept.push_back(k);
        }
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (kept.empty()) return delete_range(lo, hi);

    std::vector<ByteRange> pieces;
    std::uint64_t from = lo;
    for (const std::uint64_t k : kept) {
        pieces.push_back({from, k});
        from = k + kObjectChar.size();
    }
    pieces.push_back({from, hi});
    // From the last piece to the first, so the offsets of the pieces still to go stay valid.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if (it->start >= it->end) continue;
        if (auto done = delete_range(it->start, it->end); !done) return done;
    }
    return {};
}

EditResult<void> Paragraph::format_range(std::uint64_t a, std::uint64_t b,
                                         const std::function<void(CharProps&)>& action) {
    const std::uint64_t lo = std::min(a, b);
    const std::uint64_t hi = std::max(a, b);
    if (!is_valid_offset(lo)) return std::unexpected(EditError::not_char_boundary(lo));
    if (!is_valid_offset(hi)) return std::unexpected(EditError::not_char_boundary(hi));
    if (lo == hi) return {};

    std::vector<Run> rebuilt;
    rebuilt.reserve(runs.size() + 2);
    std::uint64_t start = 0;
    for (const Run& run : runs) {
        const std::uint64_t end = base::saturating_add(start, run.len);
        const std::uint64_t cut_lo = std::clamp(lo, start, end);
        const std::uint64_t cut_hi = std::clamp(hi, start, end);
        if (cut_lo > start) rebuilt.push_back(Run{cut_lo - start, run.props});
        if (cut_hi > cut_lo) {
            Run inside{cut_hi - cut_lo, run.props};
            if (action) action(inside.props);
            rebuilt.push_back(std::move(inside));
        }
        if (end > cut_hi) rebuilt.push_back(Run{end - cut_hi, run.props});
        start = end;
    }
    runs = std::move(rebuilt);
    merge_runs();
    rev = next_change_stamp();
    return {};
}

EditResult<Paragraph> Paragraph::split_off(std::uint64_t at) {
    if (!is_valid_offset(at)) return std::unexpected(EditError::not_char_boundary(at));
    const std::size_t before = count_object_chars(text, at);

    Paragraph tail;
    tail.text = text.substr(static_cast<std::size_t>(at));
    text.resize(static_cast<std::size_t>(at));

    if (objects.size() >= before) {
        tail.objects.assign(std::make_move_iterator(objects.begin() + static_cast<std::ptrdiff_t>(before)),
                            std::make_move_iterator(objects.end()));
        objects.resize(before);
    }

    // The formatting just before the split point: the run that ends exactly at `at`.
    std::optional<CharProps> ending_at_split;
    std::vector<Run> head_runs;
    std::uint64_t start = 0;
    for (Run& run : runs) {
        const std::uint64_t end = base::saturating_add(start, run.len);
        if (end <= at) {
            if (end == at && run.len > 0) ending_at_split = run.props;
            head_runs.push_back(std::move(run));
        } else if (start >= at) {
            tail.runs.push_back(std::move(run));
        } else {
            head_runs.push_back(Run{at - start, run.props});
            ending_at_split = run.props;
            tail.runs.push_back(Run{end - at, std::move(run.props)});
        }
        start = end;
    }
    runs = std::move(head_runs);

    tail.props = props;
    if (at == 0 && !tail.text.empty()) {
        tail.mark = mark;
    } else {
        tail.mark = (ending_at_split ? *ending_at_split : mark).without_hyperlink();
    }
    tail.section = std::move(section);
    section.reset();

    tail.rev = next_change_stamp();
    tail.merge_runs();
    merge_runs();
    rev = next_change_stamp();
    return tail;
}

void Paragraph::append(Paragraph other) {
    text += other.text;
    runs.insert(runs.end(), std::make_move_iterator(other.runs.begin()), std::make_move_iterator(other.runs.end()));
    objects.insert(objects.end(), std::make_move_iterator(other.objects.begin()),
                   std::make_move_iterator(other.objects.end()));
    if (other.section) section = std::move(other.section);
    merge_runs();
    rev = next_change_stamp();
}

void Paragraph::merge_runs() {
    // Compacts the list in place: most lists are already merged, and then no run is moved or copied.
    const std::uint64_t length = text.size();
    std::size_t kept = 0;
    std::uint64_t covered = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run& run = runs[i];
        const std::uint64_t end = base::saturating_add(covered, run.len);
        std::uint64_t stop = std::min(end, length);
        while (stop < length && !base::is_char_boundary(text, static_cast<std::size_t>(stop))) ++stop;
        if (stop <= covered) continue;  // empty once clamped to the text
        if (kept > 0 && runs[kept - 1].props == run.props) {
            runs[kept - 1].len += stop - covered;
        } else {
            if (kept != i) runs[kept].props = std::move(run.props);
            runs[kept].len = stop - covered;
            ++kept;
        }
        covered = stop;
    }
    if (kept < runs.size()) {
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.end());
        // An edit that joined runs gives back the room it grew into, so that a long editing session does not
        // leave every touched paragraph holding spare runs.
        if (runs.capacity() > 2 * kept + 1) runs.shrink_to_fit();
    }
    if (covered < length) {
        if (!runs.empty()) {
            runs.back().len += length - covered;
        } else {
            runs.push_back(Run{length, mark});
        }
    }
}

const CharProps& Paragraph::run_at(std::uint64_t off) const {
    if (off == 0) return runs.empty() ? mark : runs.front().props;
    std::uint64_t start = 0;
    for (const Run& run : runs) {
        const std::uint64_t end = base::saturating_add(start, run.len);
        if (off < end || (off == end && start < off)) return run.props;
        start = end;
    }
    return mark;
}

const InlineObject* Paragraph::object_at(std::uint64_t off) const {
    if (!is_valid_offset(off) || !is_object_char_at(text, off)) return nullptr;
    const std::size_t index = count_object_chars(text, off);
    return index < objects.size() ? &objects[index] : nullptr;
}

InlineObject* Paragraph::object_at_mut(std::uint64_t off) {
    return const_cast<InlineObject*>(std::as_const(*this).object_at(off));
}

void Paragraph::set_mark(CharProps new_mark) {
    mark = std::move(new_mark);
    rev = next_change_stamp();
}

void Paragraph::renew_stamp() { rev = next_change_stamp(); }

bool operator==(const Paragraph& a, const Paragraph& b) {
    return a.text == b.text && a.runs == b.runs && a.props == b.props && a.mark == b.mark && a.objects == b.objects &&
           a.section == b.section;
}

}  // namespace quiltavel::doc
