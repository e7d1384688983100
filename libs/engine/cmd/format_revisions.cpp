#include "engine/cmd/format_revisions.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "doc/document.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

constexpr unsigned kFormatRevisionDepth = 16;

struct FormatRecorder {
    std::string author;
    std::string date;
    const std::vector<doc::Revision>& earlier_revisions;
    std::vector<doc::Revision>& live;
    std::optional<std::uint32_t> chosen_revision;

    std::uint32_t revision_index() {
        if (chosen_revision) return *chosen_revision;
        for (std::size_t i = live.size(); i-- > 0;) {
            const doc::Revision& r = live[i];
            if (r.kind == doc::RevisionKind::Format && r.author == author && r.date == date) {
                chosen_revision = static_cast<std::uint32_t>(i);
                return *chosen_revision;
            }
        }
        live.push_back(doc::Revision{doc::RevisionKind::Format, author, date, std::nullopt});
        chosen_revision = static_cast<std::uint32_t>(live.size() - 1);
        return *chosen_revision;
    }
};

doc::CharProps format_cleared(doc::CharProps props) {
    props.ins.reset();
    props.del.reset();
    props.link = std::nullopt;
    props.fmt_change = nullptr;
    return props;
}

doc::ParaProps format_cleared(doc::ParaProps props) {
    props.num_change = std::nullopt;
    props.fmt_change = nullptr;
    return props;
}

// Whether to write the current record's change, and the change (none: remove it).
template <class Props>
struct FormatDecision {
    bool apply = false;
    doc::Boxed<doc::PropChange<Props>> change;
};

template <class Props>
FormatDecision<Props> decide_format_change(FormatRecorder& recorder, const Props& earlier, const Props& current) {
    const Props earlier_clean = format_cleared(earlier);
    const Props current_clean = format_cleared(current);
    if (earlier_clean == current_clean) {
        if (current.fmt_change) return {};
        if (earlier.fmt_change) return {true, earlier.fmt_change};
        return {};
    }
    doc::Boxed<doc::PropChange<Props>> candidate;
    const auto& before = earlier.fmt_change;
    const bool same_author = before && before->rev < recorder.earlier_revisions.size() &&
                             recorder.earlier_revisions[before->rev].author == recorder.author;
    if (same_author) {
        if (current_clean == format_cleared(before->old)) {
            if (current.fmt_change) return {true, nullptr};
            return {};
        }
        candidate = doc::PropChange<Props>{before->rev, before->old};
    } else {
        candidate = doc::PropChange<Props>{recorder.revision_index(), earlier_clean};
    }
    if (current.fmt_change && current.fmt_change->rev == candidate->rev && current.fmt_change->old == candidate->old) {
        return {};
    }
    return {true, std::move(candidate)};
}

void record_paragraph_format_changes(FormatRecorder& recorder, const doc::Paragraph& earlier, doc::Paragraph& current) {
    std::vector<std::tuple<std::uint64_t, std::uint64_t, doc::Boxed<doc::PropChange<doc::CharProps>>>> ranges;
    std::size_t i = 0;
    std::size_t j = 0;
    std::uint64_t earlier_start = 0;
    std::uint64_t current_start = 0;
    while (i < earlier.runs.size() && j < current.runs.size()) {
        const doc::Run& a = earlier.runs[i];
        const doc::Run& b = current.runs[j];
        const std::uint64_t a_end = earlier_start + a.len;
        const std::uint64_t b_end = current_start + b.len;
        const std::uint64_t start = std::max(earlier_start, current_start);
        const std::uint64_t end = std::min(a_end, b_end);
        const bool own_insertion = b.props.ins && *b.props.ins < recorder.live.size() &&
                                   recorder.live[*b.props.ins].author == recorder.author;
        if (!own_insertion && start < end) {
            FormatDecision<doc::CharProps> decision = decide_format_change(recorder, a.props, b.props);
            if (decision.apply) ranges.emplace_back(start, end, std::move(decision.change));
        }
        if (b_end >= a_end) {
            ++i;
            earlier_start = a_end;
        }
        if (b_end <= a_end) {
            ++j;
            current_start = b_end;
        }
    }
    FormatDecision<doc::CharProps> mark = decide_format_change(recorder, earlier.mark, current.mark);
    FormatDecision<doc::ParaProps> para = decide_format_change(recorder, earlier.props, current.props);
    if (ranges.empty() && !mark.apply && !para.apply) return;
    for (const auto& [start, end, change] : ranges) {
        (void)current.format_range(start, end, [&change](doc::CharProps& props) { props.fmt_change = change; });
    }
    if (mark.apply) current.mark.fmt_change = mark.change;
    if (para.apply) current.props.fmt_change = para.change;
    current.merge_runs();
    current.renew_stamp();
}

void record_block_format_changes(FormatRecorder& recorder, const doc::BlockList& earlier, doc::BlockList& current,
                                 unsigned depth) {
    if (depth > kFormatRevisionDepth || earlier.size() != current.size()) return;
    for (std::size_t k = 0; k < earlier.size(); ++k) {
        if (earlier[k] == current[k]) continue;  // the command did not touch this block
        const doc::Paragraph* before_para = earlier[k]->para();
        const doc::Paragraph* now_para = current[k]->para();
        if (before_para && now_para) {
            if (before_para->text != now_para->text) continue;
            record_paragraph_format_changes(recorder, *before_para, *current.make_unique(k).para());
            continue;
        }
        const doc::Table* before_table = earlier[k]->table();
        const doc::Table* now_table = current[k]->table();
        if (!before_table || !now_table || before_table->rows.size() != now_table->rows.size()) continue;
        doc::Table& table = *current.make_unique(k).table();
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            const doc::Row& before_row = before_table->rows[r];
            doc::Row& row = table.rows[r];
            if (before_row.cells.size() != row.cells.size() || row.cells.empty()) continue;
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                record_block_format_changes(recorder, before_row.cells[c].blocks, row.cells[c].blocks, depth + 1);
            }
        }
    }
}

bool format_revisions_skipped(std::string_view id) {
    const std::string_view head = id.substr(0, 13);
    if (id.size() >= 13 && (head == "review.accept" || head == "review.reject")) return true;
    if (id == "edit.undo" || id == "edit.redo" || id == "review.compare" || id == "review.combine") return true;
    return id.size() >= 5 && id.substr(0, 5) == "file.";
}

}  // namespace

void record_formatting_revisions(Session& session, std::string_view id, const doc::Document& before) {
    if (!session.document.settings.track_changes || !session.markup.track_formatting) return;
    if (format_revisions_skipped(id)) return;
    FormatRecorder recorder{session.author, now_datetime(), before.revisions, session.document.revisions, std::nullopt};
    record_block_format_changes(recorder, before.body, session.document.body, 0);
    for (const auto& [part_id, part] : before.parts) {
        const auto now = session.document.parts.find(part_id);
        if (now == session.document.parts.end()) continue;
        record_block_format_changes(recorder, part.blocks, now->second.blocks, 0);
    }
}

}  // namespace quiltavel::engine
