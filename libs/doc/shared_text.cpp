#include "doc/shared_text.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quiltavel::doc {

namespace {

// Names (styles, fonts, languages) are short and few; longer texts such as links are seldom repeated.
constexpr std::size_t kRecentCount = 16;
constexpr std::size_t kMaxRecentLength = 64;

// The last short texts made on this thread, replaced in turn. The list holds a reference to each, so a
// listed text is never its holder's alone and is never rewritten in place.
struct RecentTexts {
    std::array<SharedText, kRecentCount> texts;
    std::size_t next = 0;      // the slot to replace next
    std::size_t last_hit = 0;  // where the search starts: runs tend to repeat the last name
};

thread_local RecentTexts recent;

}  // namespace

SharedText::Rep* SharedText::obtain(std::string_view text) {
    if (text.size() > kMaxRecentLength) return new Rep(text);
    RecentTexts& list = recent;
    const auto holds = [&text](const SharedText& held) {
        return held.rep_ && held.rep_->value.size() == text.size() &&
               std::char_traits<char>::compare(held.rep_->value.data(), text.data(), text.size()) == 0;
    };
    for (std::size_t step = 0; step < kRecentCount; ++step) {
        const std::size_t index = (list.last_hit + step) % kRecentCount;
        const SharedText& held = list.texts[index];
        if (holds(held)) {
            list.last_hit = index;
            held.retain();
            return held.rep_;
        }
    }
    list.last_hit = list.next;
    SharedText& slot = list.texts[list.next];
    list.next = (list.next + 1) % kRecentCount;
    slot.reset();
    slot.rep_ = new Rep(text);
    slot.retain();
    return slot.rep_;
}

SharedText::Rep* SharedText::obtain(std::string&& text) {
    if (text.size() > kMaxRecentLength) return new Rep(std::move(text));
    return obtain(std::string_view(text));
}

}  // namespace quiltavel::doc
