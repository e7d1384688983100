#pragma once

// The document's list definitions: abstract definitions (the nine levels of a
// list style) and numbering instances that paragraphs refer to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/number_format.hpp"
#include "doc/position.hpp"

namespace quiltavel::doc {

enum class LevelAlign : std::uint8_t { Left, Center, Right, Both, Distribute };
enum class LevelSuffix : std::uint8_t { Tab, Space, Nothing };

// One level of a list definition.
struct Level {
    std::uint32_t start = 1;
    NumFormat format = NumFormat::Decimal;
    // Literal characters and placeholders "%d" (d = 1-based level number); for a
    // bullet level, the bullet itself.
    std::string text = "%1.";
    LevelAlign align = LevelAlign::Left;
    float indent = 36.0F;
    float hanging = 18.0F;
    LevelSuffix suffix = LevelSuffix::Tab;
    CharProps chr;
    // false: never reset by shallower levels.
    bool restart = true;
    // Reset only by levels with an index below this value (JSON "restartAfter").
    std::optional<std::uint8_t> restart_after;
    std::optional<float> tab;
    // Every number of the label is written in decimal.
    bool legal = false;
    std::optional<std::string> style;

    // text "%1.", start 1, decimal, indent 36, hanging 18, left, tab suffix, restart.
    static Level default_decimal();

    bool operator==(const Level&) const;
};

struct AbstractNum {
    std::uint32_t id = 0;
    std::optional<std::string> name;
    std::vector<Level> levels;
    std::optional<std::string> nsid;
    std::optional<std::string> tmpl;
    // JSON key "multi_level_type" (snake case, unlike the other keys).
    std::optional<std::string> multi_level_type;

    bool operator==(const AbstractNum&) const;
};

// The number the level shows next for paragraphs of the num, applied once per walk.
struct StartOverride {
    std::uint8_t level = 0;
    std::uint32_t start = 0;

    bool operator==(const StartOverride&) const = default;
};

// A whole level replacing the abstract definition's level of that index.
struct LevelOverride {
    std::uint8_t level = 0;
    Level def;

    bool operator==(const LevelOverride&) const;
};

struct Num {
    std::uint32_t id = 0;
    std::uint32_t abstract_id = 0;
    std::vector<StartOverride> start_overrides;
    std::vector<LevelOverride> level_overrides;

    bool operator==(const Num&) const;
};

// The kind of a new list: nine named kinds, or bullets of a given character.
struct ListKind {
    enum class Kind : std::uint8_t {
        Bullet,
        BulletChar,
        Numbered,
        NumberedParen,
        Outline,
        UpperLetter,
        LowerLetter,
        LowerLetterDot,
        LowerRoman,
        Legal,
    };

    Kind kind = Kind::Bullet;
    // The bullet of a BulletChar list (0 for the other kinds).
    char32_t bullet = 0;

    ListKind() = default;
    ListKind(Kind k) : kind(k) {}
    static ListKind bullet_char(char32_t c) {
        ListKind k(Kind::BulletChar);
        k.bullet = c;
        return k;
    }

    // "bullet", "numbered"/"number", "numberedParen", "outline", "upperLetter",
    // "lowerLetter", "lowerLetterDot", "lowerRoman", "legal"/"multilevel", or a
    // text of exactly one character (bullets of that character); else none.
    static std::optional<ListKind> from_name(std::string_view name);

    bool operator==(const ListKind&) const;
};

// The nine levels (index 0 to 8) that a new list of this kind receives.
std::vector<Level> new_list_levels(const ListKind& kind);

// A level of a bullet list at this index with this bullet.
Level bullet_level(std::uint8_t index, char32_t bullet);

// The document's table of list definitions.
struct Numbering {
    std::vector<AbstractNum> abstracts;
    std::vector<Num> nums;

    // First num / abstract definition with the id, or null.
    const Num* find_num(std::uint32_t num_id) const;
    const AbstractNum* find_abstract(std::uint32_t abstract_id) const;

    // Adds an abstract definition and a num on it; fails with "no free list id"
    // (and adds nothing) when either id space is exhausted.
    EditResult<std::uint32_t> register_list(std::optional<std::string> name, std::vector<Level> levels);
    EditResult<std::uint32_t> add_list(const ListKind& kind);
    // As add_list, 0 in place of the error.
    std::uint32_t add_list_or_zero(const ListKind& kind);

    // The first num whose abstract definition's level 0 has the format and text
    // of the kind's level 0 (level overrides ignored).
    std::optional<std::uint32_t> find_list(const ListKind& kind) const;

    // A new num on the same abstract definition whose start overrides restart
    // every level; none when the num is missing or no id is free.
    std::optional<std::uint32_t> restart_num(std::uint32_t num_id);

    // The effective level: the num's level override, else the abstract
    // definition's level; null when there is none. The index is not clamped.
    const Level* level(std::uint32_t num_id, std::uint8_t index) const;

    // Index clamped to 8; the effective level exists and its format is not None.
    bool level_is_numbered(std::uint32_t num_id, std::uint8_t index) const;

    bool operator==(const Numbering&) const;
};

}  // namespace quiltavel::doc
