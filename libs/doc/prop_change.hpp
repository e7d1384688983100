#pragma once

// Owned, deep-copying boxes for the recursive parts of property records, and the
// tracked-change record that property records keep of their earlier state.

#include <cstdint>
#include <memory>
#include <utility>

namespace quiltavel::doc {

// A nullable owning pointer with value semantics: copying copies the pointee,
// equality compares contents (two empty boxes are equal). It lets a record hold
// a value of its own type (a tracked change keeps the whole earlier record).
template <class T>
class Boxed {
public:
    Boxed() = default;
    Boxed(std::nullptr_t) {}
    Boxed(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    Boxed& operator=(std::nullptr_t) {
        ptr_.reset();
        return *this;
    }
    ~Boxed() = default;

    bool has_value() const { return ptr_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    void reset() { ptr_.reset(); }

    T& operator*() { return *ptr_; }
    const T& operator*() const { return *ptr_; }
    T* operator->() { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }
    T* get() { return ptr_.get(); }
    const T* get() const { return ptr_.get(); }

    friend bool operator==(const Boxed& a, const Boxed& b) {
        if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
        return *a.ptr_ == *b.ptr_;
    }

private:
    std::unique_ptr<T> ptr_;
};

// A tracked formatting change: the revision it belongs to and the whole record as
// it was before; `old` may itself carry an older change.
template <class Props>
struct PropChange {
    std::uint32_t rev = 0;
    Props old;

    friend bool operator==(const PropChange& a, const PropChange& b) {
        return a.rev == b.rev && a.old == b.old;
    }
};

}  // namespace quiltavel::doc
