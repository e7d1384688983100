#pragma once

// An optional value kept on the heap, one pointer wide. Property records hold
// dozens of optional fields, a few of them large and seldom set (frames,
// borders, text effects, complex-script fonts); holding those behind a pointer
// keeps every run, mark and paragraph small, so that building, copying and
// freeing a document touches far less memory. It reads and writes like
// std::optional: copies are deep, equality compares contents, and it converts
// to and from std::optional<T>.

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quiltavel::doc {

template <class T>
class HeapOptional;
class SharedText;  // doc/shared_text.hpp

namespace detail {

template <class U>
inline constexpr bool is_optional_kind = false;
template <class U>
inline constexpr bool is_optional_kind<std::optional<U>> = true;
template <class U>
inline constexpr bool is_optional_kind<HeapOptional<U>> = true;
template <>
inline constexpr bool is_optional_kind<std::nullopt_t> = true;
template <>
inline constexpr bool is_optional_kind<std::in_place_t> = true;
template <>
inline constexpr bool is_optional_kind<SharedText> = true;

}  // namespace detail

template <class T>
class HeapOptional {
public:
    using value_type = T;

    constexpr HeapOptional() noexcept = default;
    constexpr HeapOptional(std::nullopt_t) noexcept {}
    HeapOptional(const HeapOptional& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
    HeapOptional(HeapOptional&&) noexcept = default;
    HeapOptional(const std::optional<T>& other) : ptr_(other ? std::make_unique<T>(*other) : nullptr) {}
    HeapOptional(std::optional<T>&& other) : ptr_(other ? std::make_unique<T>(std::move(*other)) : nullptr) {}
    template <class... Args>
        requires std::constructible_from<T, Args&&...>
    explicit HeapOptional(std::in_place_t, Args&&... args)
        : ptr_(std::make_unique<T>(std::forward<Args>(args)...)) {}
    template <class U = T>
        requires(!detail::is_optional_kind<std::remove_cvref_t<U>> && std::constructible_from<T, U &&>)
    explicit(!std::is_convertible_v<U&&, T>) HeapOptional(U&& value)
        : ptr_(std::make_unique<T>(std::forward<U>(value))) {}
    ~HeapOptional() = default;

    HeapOptional& operator=(std::nullopt_t) noexcept {
        ptr_.reset();
        return *this;
    }
    HeapOptional& operator=(const HeapOptional& other) {
        if (this != &other) assign_from(other.ptr_.get());
        return *this;
    }
    HeapOptional& operator=(HeapOptional&&) noexcept = default;
    // Templates, so that `x = {}` picks the move assignment (an empty value), as with std::optional.
    template <class U>
        requires std::same_as<U, T>
    HeapOptional& operator=(const std::optional<U>& other) {
        assign_from(other ? &*other : nullptr);
        return *this;
    }
    template <class U>
        requires std::same_as<U, T>
    HeapOptional& operator=(std::optional<U>&& other) {
        if (!other) {
            ptr_.reset();
        } else if (ptr_) {
            *ptr_ = std::move(*other);
        } else {
            ptr_ = std::make_unique<T>(std::move(*other));
        }
        return *this;
    }
    template <class U = T>
        requires(!detail::is_optional_kind<std::remove_cvref_t<U>> && std::constructible_from<T, U &&> &&
                 std::is_assignable_v<T&, U &&>)
    HeapOptional& operator=(U&& value) {
        if (ptr_) {
            *ptr_ = std::forward<U>(value);
        } else {
            ptr_ = std::make_unique<T>(std::forward<U>(value));
        }
        return *this;
    }

    // The value as a std::optional (a copy).
    operator std::optional<T>() const { return ptr_ ? std::optional<T>(*ptr_) : std::nullopt; }

    bool has_value() const noexcept { return ptr_ != nullptr; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    T& operator*() & { return *ptr_; }
    const T& operator*() const& { return *ptr_; }
    T&& operator*() && { return std::move(*ptr_); }
    T* operator->() { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }

    T& value() & {
        if (!ptr_) throw std::bad_optional_access();
        return *ptr_;
    }
    const T& value() const& {
        if (!ptr_) throw std::bad_optional_access();
        return *ptr_;
    }
    template <class U>
    T value_or(U&& fallback) const& {
        return ptr_ ? *ptr_ : static_cast<T>(std::forward<U>(fallback));
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        ptr_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *ptr_;
    }
    void reset() noexcept { ptr_.reset(); }
    void swap(HeapOptional& other) noexcept { ptr_.swap(other.ptr_); }

    friend bool operator==(const HeapOptional& a, const HeapOptional& b) {
        if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
        return *a.ptr_ == *b.ptr_;
    }
    friend bool operator==(const HeapOptional& a, std::nullopt_t) noexcept { return !a.ptr_; }
    friend bool operator==(const HeapOptional& a, const std::optional<T>& b) {
        if (!a.ptr_ || !b) return !a.ptr_ && !b;
        return *a.ptr_ == *b;
    }
    template <class U>
        requires(!detail::is_optional_kind<U> && !std::same_as<U, std::optional<T>> &&
                 requires(const T& t, const U& u) {
                     { t == u } -> std::convertible_to<bool>;
                 })
    friend bool operator==(const HeapOptional& a, const U& b) {
        return a.ptr_ && *a.ptr_ == b;
    }

private:
    void assign_from(const T* source) {
        if (!source) {
            ptr_.reset();
        } else if (ptr_) {
            *ptr_ = *source;
        } else {
            ptr_ = std::make_unique<T>(*source);
        }
    }

    std::unique_ptr<T> ptr_;
};

// Overwrites `target` with `source` where `source` holds a value; takes
// std::optional and HeapOptional fields alike.
template <class Opt>
void take_if_present(Opt& target, const Opt& source) {
    if (source) target = source;
}

}  // namespace quiltavel::doc
