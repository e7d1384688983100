#pragma once

// An optional, immutable text shared between copies, one pointer wide. Every
// run, mark and paragraph carries a few names (style, font, language, link);
// most records hold none and the rest are copied far more often than they are
// changed. Held here, a copy takes a reference instead of a new string, an
// empty field is one null pointer, and equal copies compare by address first.
//
// It reads like std::optional<std::string>: has_value, *, ->, value,
// value_or, comparisons with texts, std::nullopt and optionals, and
// conversions to and from std::optional<std::string>. The text is never
// changed in place (there is no writable access); writing means assigning a
// new value, so sharing is never visible and copies behave as deep copies.
// Reference counts are atomic: documents are copied and read on several
// threads.
//
// A reader sets the same few names on thousands of runs. A short text given
// by value is first looked up among the last texts made on the same thread
// (shared_text.cpp), so that those runs share one text: no allocation per
// run, and the equality test of neighbouring runs stops at the address.
// Which object holds a text never changes any result.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "doc/heap_optional.hpp"

namespace quiltavel::doc {

class SharedText {
public:
    using value_type = std::string;

    constexpr SharedText() noexcept = default;
    constexpr SharedText(std::nullopt_t) noexcept {}
    SharedText(const SharedText& other) noexcept : rep_(other.rep_) { retain(); }
    SharedText(SharedText&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
    SharedText(const std::optional<std::string>& other) : rep_(other ? obtain(std::string_view(*other)) : nullptr) {}
    SharedText(std::optional<std::string>&& other) : rep_(other ? obtain(std::move(*other)) : nullptr) {}
    SharedText(const HeapOptional<std::string>& other) : rep_(other ? obtain(std::string_view(*other)) : nullptr) {}
    template <class... Args>
        requires std::constructible_from<std::string, Args&&...>
    explicit SharedText(std::in_place_t, Args&&... args) : rep_(new Rep(std::forward<Args>(args)...)) {}
    template <class U = std::string>
        requires(!detail::is_optional_kind<std::remove_cvref_t<U>> && !std::same_as<std::remove_cvref_t<U>, SharedText> &&
                 std::constructible_from<std::string, U &&>)
    explicit(!std::is_convertible_v<U&&, std::string>) SharedText(U&& value)
        : rep_(make(std::forward<U>(value))) {}
    ~SharedText() { release(); }

    SharedText& operator=(const SharedText& other) noexcept {
        other.retain();
        release();
        rep_ = other.rep_;
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        if (this != &other) {
            release();
            rep_ = std::exchange(other.rep_, nullptr);
        }
        return *this;
    }
    SharedText& operator=(std::nullopt_t) noexcept {
        reset();
        return *this;
    }
    // Templates, so that `x = {}` picks the move assignment (an empty value), as with std::optional.
    template <class U>
        requires std::same_as<U, std::string>
    SharedText& operator=(const std::optional<U>& other) {
        if (other) {
            assign(*other);
        } else {
            reset();
        }
        return *this;
    }
    template <class U>
        requires std::same_as<U, std::string>
    SharedText& operator=(std::optional<U>&& other) {
        if (other) {
            assign(std::move(*other));
        } else {
            reset();
        }
        return *this;
    }
    template <class U>
        requires std::same_as<U, std::string>
    SharedText& operator=(const HeapOptional<U>& other) {
        if (other) {
            assign(*other);
        } else {
            reset();
        }
        return *this;
    }
    template <class U = std::string>
        requires(!detail::is_optional_kind<std::remove_cvref_t<U>> && !std::same_as<std::remove_cvref_t<U>, SharedText> &&
                 std::constructible_from<std::string, U &&> && std::is_assignable_v<std::string&, U &&>)
    SharedText& operator=(U&& value) {
        assign(std::forward<U>(value));
        return *this;
    }

    // The value as a std::optional (a copy).
    operator std::optional<std::string>() const { return rep_ ? std::optional<std::string>(rep_->value) : std::nullopt; }
    operator HeapOptional<std::string>() const {
        return rep_ ? HeapOptional<std::string>(rep_->value) : HeapOptional<std::string>();
    }
    operator std::optional<std::string_view>() const {
        return rep_ ? std::optional<std::string_view>(rep_->value) : std::nullopt;
    }

    bool has_value() const noexcept { return rep_ != nullptr; }
    explicit operator bool() const noexcept { return rep_ != nullptr; }

    const std::string& operator*() const noexcept { return rep_->value; }
    const std::string* operator->() const noexcept { return &rep_->value; }

    const std::string& value() const {
        if (!rep_) throw std::bad_optional_access();
        return rep_->value;
    }
    template <class U>
    std::string value_or(U&& fallback) const {
        return rep_ ? rep_->value : static_cast<std::string>(std::forward<U>(fallback));
    }

    template <class... Args>
    const std::string& emplace(Args&&... args) {
        Rep* fresh = new Rep(std::forward<Args>(args)...);
        release();
        rep_ = fresh;
        return rep_->value;
    }
    void reset() noexcept {
        release();
        rep_ = nullptr;
    }
    void swap(SharedText& other) noexcept { std::swap(rep_, other.rep_); }

    // True when both hold the very same text object (a cheap test; equal texts
    // in different objects compare equal with == all the same).
    bool shares_with(const SharedText& other) const noexcept { return rep_ != nullptr && rep_ == other.rep_; }

    friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
        if (a.rep_ == b.rep_) return true;
        if (!a.rep_ || !b.rep_) return false;
        return a.rep_->value == b.rep_->value;
    }
    friend bool operator==(const SharedText& a, std::nullopt_t) noexcept { return !a.rep_; }
    friend bool operator==(const SharedText& a, const std::optional<std::string>& b) {
        if (!a.rep_ || !b) return !a.rep_ && !b;
        return a.rep_->value == *b;
    }
    friend bool operator==(const SharedText& a, const HeapOptional<std::string>& b) {
        if (!a.rep_ || !b) return !a.rep_ && !b;
        return a.rep_->value == *b;
    }
    // `Self` is deduced, never converted to: a text compared with some other type must not turn into a
    // SharedText first (that would make this very constraint depend on itself).
    template <class Self, class U>
        requires(std::same_as<Self, SharedText> && !detail::is_optional_kind<U> &&
                 !std::same_as<U, std::optional<std::string>> && requires(const std::string& s, const U& u) {
                     { s == u } -> std::convertible_to<bool>;
                 })
    friend bool operator==(const Self& a, const U& b) {
        return a.rep_ && a.rep_->value == b;
    }

private:
    struct Rep {
        template <class... Args>
        explicit Rep(Args&&... args) : value(std::forward<Args>(args)...) {}
        std::atomic<std::size_t> refs{1};
        std::string value;
    };

    // A held text equal to `text`: one of the thread's recent texts when it is short, else a new one. The
    // caller owns one reference.
    static Rep* obtain(std::string_view text);
    static Rep* obtain(std::string&& text);
    template <class U>
    static Rep* make(U&& value) {
        if constexpr (std::is_same_v<U, std::string>) {
            return obtain(std::move(value));
        } else if constexpr (std::is_convertible_v<const std::remove_cvref_t<U>&, std::string_view>) {
            return obtain(std::string_view(value));
        } else {
            return obtain(std::string(std::forward<U>(value)));
        }
    }

    void retain() const noexcept {
        if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete rep_;
    }
    // Writes the text in place when this is its only holder (never a recent text: the thread's list holds
    // those too), else takes another one.
    template <class U>
    void assign(U&& value) {
        if (rep_ && rep_->refs.load(std::memory_order_acquire) == 1) {
            rep_->value = std::forward<U>(value);
        } else {
            Rep* fresh = make(std::forward<U>(value));
            release();
            rep_ = fresh;
        }
    }

    Rep* rep_ = nullptr;
};

}  // namespace quiltavel::doc
