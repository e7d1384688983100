#include "doc/list_label.hpp"

#include <algorithm>
#include <limits>

#include "doc/number_format.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::uint8_t kMaxLevel = 8;

// The num's level override for the index, else the abstract definition's level.
const Level* effective_level(const Num& num, const AbstractNum& abstract, std::size_t index) {
    for (const LevelOverride& o : num.level_overrides) {
        if (o.level == index) return &o.def;
    }
    return index < abstract.levels.size() ? &abstract.levels[index] : nullptr;
}

std::string expand_level_text(const Level& own, const Num& num, const AbstractNum& abstract,
                              const std::array<std::uint32_t, 9>& counts) {
    const std::string& text = own.text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool placeholder = c == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (!placeholder) {
            out += c;
            continue;
        }
        const int digit = text[i + 1] - '0';
        ++i;
        const std::size_t k = digit == 0 ? 0 : static_cast<std::size_t>(digit - 1);
        // k is at most 8 here: the digit 9 names level index 8.
        const Level* lk = effective_level(num, abstract, k);
        std::uint32_t value = counts[k];
        if (value == 0) value = lk != nullptr ? lk->start : 1;
        NumFormat format = lk != nullptr ? lk->format : NumFormat::Decimal;
        if (format != NumFormat::DecimalZero && own.legal) format = NumFormat::Decimal;
        out += format_number(format, value);
    }
    return out;
}

}  // namespace

std::optional<std::array<std::uint32_t, 9>> ListCounters::counters_of(const Numbering& numbering,
                                                                     std::uint32_t num_id) const {
    const Num* num = numbering.find_num(num_id);
    if (num == nullptr || numbering.find_abstract(num->abstract_id) == nullptr) return std::nullopt;
    auto it = counters.find(num->abstract_id);
    if (it == counters.end()) return std::array<std::uint32_t, 9>{};
    return it->second;
}

std::optional<ListLabel> numbering_label(ListCounters& counters, const Numbering& numbering, std::uint32_t num_id,
                                         std::uint8_t level) {
    const std::size_t index = std::min(level, kMaxLevel);
    const Num* num = numbering.find_num(num_id);
    if (num == nullptr) return std::nullopt;
    const AbstractNum* abstract = numbering.find_abstract(num->abstract_id);
    if (abstract == nullptr) return std::nullopt;
    const Level* own = effective_level(*num, *abstract, index);
    if (own == nullptr || own->format == NumFormat::None) return std::nullopt;

    auto& counts = counters.counters.try_emplace(abstract->id).first->second;

    if (counters.seen.insert(num_id).second) {
        for (const StartOverride& o : num->start_overrides) {
            if (o.level > kMaxLevel) continue;
            counts[o.level] = o.start == 0 ? 0 : o.start - 1;
        }
    }

    std::uint32_t& own_count = counts[index];
    if (own_count == 0) {
        own_count = own->start;
    } else if (own_count != std::numeric_limits<std::uint32_t>::max()) {
        ++own_count;
    }

    for (std::size_t g = index + 1; g <= kMaxLevel; ++g) {
        const Level* deeper = effective_level(*num, *abstract, g);
        if (deeper == nullptr) {
            counts[g] = 0;
            continue;
        }
        if (!deeper->restart) continue;
        if (deeper->restart_after && index >= *deeper->restart_after) continue;
        counts[g] = 0;
    }

    ListLabel label;
    label.level = *own;
    label.text = own->format == NumFormat::Bullet ? own->text : expand_level_text(*own, *num, *abstract, counts);
    return label;
}

}  // namespace quiltavel::doc
