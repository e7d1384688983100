#include "doc/numbering.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "base/utf8.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::uint32_t kMaxId = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kNewListLevels = 9;

// Bullets of the default bullet list, by level index mod 3.
constexpr std::array<char32_t, 3> kCycleBullets = {U'\u2022', U'\u25CB', U'\u25AA'};

// The smallest id from `first` up that is not in `ids`; none when every id is taken.
std::optional<std::uint32_t> smallest_free_id(std::vector<std::uint32_t> ids, std::uint32_t first) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::uint64_t candidate = first;
    for (std::uint32_t id : ids) {
        if (id < candidate) continue;
        if (id > candidate) break;
        ++candidate;
    }
    if (candidate > kMaxId) return std::nullopt;
    return static_cast<std::uint32_t>(candidate);
}

std::optional<std::uint32_t> next_abstract_id(const std::vector<AbstractNum>& abstracts) {
    if (abstracts.empty()) return 0;
    std::vector<std::uint32_t> ids;
    ids.reserve(abstracts.size());
    for (const auto& a : abstracts) ids.push_back(a.id);
    const std::uint32_t largest = *std::max_element(ids.begin(), ids.end());
    if (largest < kMaxId) return largest + 1;
    return smallest_free_id(std::move(ids), 0);
}

std::optional<std::uint32_t> next_num_id(const std::vector<Num>& nums) {
    if (nums.empty()) return 1;
    std::vector<std::uint32_t> ids;
    ids.reserve(nums.size());
    for (const auto& n : nums) ids.push_back(n.id);
    const std::uint32_t largest = *std::max_element(ids.begin(), ids.end());
    if (largest < kMaxId) return std::max<std::uint32_t>(1, largest + 1);
    return smallest_free_id(std::move(ids), 1);
}

std::string utf8_of(char32_t c) {
    std::string s;
    base::append_utf8(s, c);
    return s;
}

// "%" (index + 1) followed by the closing character.
std::string placeholder(std::size_t index, char close) {
    std::string s = "%" + std::to_string(index + 1);
    s += close;
    return s;
}

NumFormat cycle_format(std::size_t i, NumFormat a, NumFormat b, NumFormat c) {
    const std::array<NumFormat, 3> formats = {a, b, c};
    return formats[i % 3];
}

}  // namespace

Level Level::default_decimal() { return Level{}; }

std::optional<ListKind> ListKind::from_name(std::string_view name) {
    using K = Kind;
    if (name == "bullet") return ListKind(K::Bullet);
    if (name == "numbered" || name == "number") return ListKind(K::Numbered);
    if (name == "numberedParen") return ListKind(K::NumberedParen);
    if (name == "outline") return ListKind(K::Outline);
    if (name == "upperLetter") return ListKind(K::UpperLetter);
    if (name == "lowerLetter") return ListKind(K::LowerLetter);
    if (name == "lowerLetterDot") return ListKind(K::LowerLetterDot);
    if (name == "lowerRoman") return ListKind(K::LowerRoman);
    if (name == "legal" || name == "multilevel") return ListKind(K::Legal);
    if (!name.empty() && base::is_valid_utf8(name) && base::utf8_length(name) == 1) {
        std::size_t pos = 0;
        return ListKind::bullet_char(base::decode_utf8(name, pos));
    }
    return std::nullopt;
}

Level bullet_level(std::uint8_t index, char32_t bullet) {
    Level level = Level::default_decimal();
    level.text = utf8_of(bullet);
    level.format = NumFormat::Bullet;
    level.start = 1;
    level.indent = static_cast<float>(index + 1) * 36.0F;
    level.hanging = 18.0F;
    if (bullet == U'\u2022' || bullet == U'\u25AA' || bullet == U'\u25CB') {
        level.chr.font = "Arial";
    } else if (bullet >= 0x80 && bullet != U'\u2013') {
        level.chr.font = "Segoe UI Symbol";
    }
    return level;
}

std::vector<Level> new_list_levels(const ListKind& kind) {
    using K = ListKind::Kind;
    using F = NumFormat;
    std::vector<Level> levels;
    levels.reserve(kNewListLevels);
    for (std::size_t i = 0; i < kNewListLevels; ++i) {
        const auto index = static_cast<std::uint8_t>(i);
        const char32_t cycle = kCycleBullets[i % 3];
        if (kind.kind == K::Bullet) {
            levels.push_back(bullet_level(index, cycle));
            continue;
        }
        if (kind.kind == K::BulletChar) {
            levels.push_back(bullet_level(index, i == 0 ? kind.bullet : cycle));
            continue;
        }
        Level level = Level::default_decimal();
        level.indent = static_cast<float>(i + 1) * 36.0F;
        level.hanging = 18.0F;
        level.text = placeholder(i, '.');
        switch (kind.kind) {
            case K::Numbered:
                level.format = cycle_format(i, F::Decimal, F::LowerLetter, F::LowerRoman);
                break;
            case K::NumberedParen:
                level.text = placeholder(i, ')');
                level.format = cycle_format(i, F::Decimal, F::LowerLetter, F::LowerRoman);
                break;
            case K::Outline: {
                constexpr std::array<NumFormat, 5> outline = {F::UpperRoman, F::UpperLetter, F::Decimal,
                                                              F::LowerLetter, F::LowerRoman};
                level.format = i < outline.size() ? outline[i] : F::Decimal;
                break;
            }
            case K::UpperLetter:
                level.format = cycle_format(i, F::UpperLetter, F::LowerLetter, F::LowerRoman);
                break;
            case K::LowerLetter:
                level.text = placeholder(i, ')');
                level.format = cycle_format(i, F::LowerLetter, F::LowerRoman, F::Decimal);
                break;
            case K::LowerLetterDot:
                level.format = cycle_format(i, F::LowerLetter, F::LowerRoman, F::Decimal);
                break;
            case K::LowerRoman:
                level.format = cycle_format(i, F::LowerRoman, F::LowerLetter, F::Decimal);
                break;
            case K::Legal:
                level.text.clear();
                for (std::size_t k = 0; k <= i; ++k) level.text += placeholder(k, '.');
                level.format = F::Decimal;
                level.indent = 18.0F + 25.0F * static_cast<float>(i);
                level.hanging = 18.0F + 7.0F * static_cast<float>(i);
                break;
            case K::Bullet:
            case K::BulletChar:
                break;
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

const Num* Numbering::find_num(std::uint32_t num_id) const {
    auto it = std::find_if(nums.begin(), nums.end(), [num_id](const Num& n) { return n.id == num_id; });
    return it != nums.end() ? &*it : nullptr;
}

const AbstractNum* Numbering::find_abstract(std::uint32_t abstract_id) const {
    auto it = std::find_if(abstracts.begin(), abstracts.end(),
                           [abstract_id](const AbstractNum& a) { return a.id == abstract_id; });
    return it != abstracts.end() ? &*it : nullptr;
}

EditResult<std::uint32_t> Numbering::register_list(std::optional<std::string> name, std::vector<Level> levels) {
    // Both ids are chosen before anything changes, so a failure adds nothing.
    const auto abstract_id = next_abstract_id(abstracts);
    const auto num_id = next_num_id(nums);
    if (!abstract_id || !num_id) return std::unexpected(EditError::plain("no free list id"));

    AbstractNum abstract;
    abstract.id = *abstract_id;
    abstract.name = std::move(name);
    abstract.levels = std::move(levels);
    abstracts.push_back(std::move(abstract));

    Num num;
    num.id = *num_id;
    num.abstract_id = *abstract_id;
    nums.push_back(std::move(num));
    return *num_id;
}

EditResult<std::uint32_t> Numbering::add_list(const ListKind& kind) {
    return register_list(std::nullopt, new_list_levels(kind));
}

std::uint32_t Numbering::add_list_or_zero(const ListKind& kind) { return add_list(kind).value_or(0); }

std::optional<std::uint32_t> Numbering::find_list(const ListKind& kind) const {
    const std::vector<Level> wanted = new_list_levels(kind);
    const Level& first = wanted.front();
    for (const Num& num : nums) {
        const AbstractNum* abstract = find_abstract(num.abstract_id);
        if (abstract == nullptr || abstract->levels.empty()) continue;
        const Level& level0 = abstract->levels.front();
        if (level0.format == first.format && level0.text == first.text) return num.id;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> Numbering::restart_num(std::uint32_t num_id) {
    const Num* old = find_num(num_id);
    if (old == nullptr) return std::nullopt;
    const auto new_id = next_num_id(nums);
    if (!new_id) return std::nullopt;

    Num fresh;
    fresh.id = *new_id;
    fresh.abstract_id = old->abstract_id;
    if (const AbstractNum* abstract = find_abstract(old->abstract_id)) {
        // Level indexes are bytes: levels past index 255 cannot be addressed.
        const std::size_t count = std::min<std::size_t>(abstract->levels.size(), 256);
        for (std::size_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::uint8_t>(i);
            if (const Level* lvl = level(num_id, index)) fresh.start_overrides.push_back({index, lvl->start});
        }
    }
    fresh.level_overrides = old->level_overrides;
    nums.push_back(std::move(fresh));
    return *new_id;
}

const Level* Numbering::level(std::uint32_t num_id, std::uint8_t index) const {
    const Num* num = find_num(num_id);
    if (num == nullptr) return nullptr;
    for (const LevelOverride& o : num->level_overrides) {
        if (o.level == index) return &o.def;
    }
    const AbstractNum* abstract = find_abstract(num->abstract_id);
    if (abstract == nullptr || index >= abstract->levels.size()) return nullptr;
    return &abstract->levels[index];
}

bool Numbering::level_is_numbered(std::uint32_t num_id, std::uint8_t index) const {
    const Level* lvl = level(num_id, std::min<std::uint8_t>(index, 8));
    return lvl != nullptr && lvl->format != NumFormat::None;
}

bool Level::operator==(const Level&) const = default;
bool AbstractNum::operator==(const AbstractNum&) const = default;
bool LevelOverride::operator==(const LevelOverride&) const = default;
bool Num::operator==(const Num&) const = default;
bool ListKind::operator==(const ListKind&) const = default;
bool Numbering::operator==(const Numbering&) const = default;

}  // namespace quiltavel::doc
