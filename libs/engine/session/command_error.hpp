#pragma once

// The failure value of every command: four shapes, each carrying one text.
// Whoever shows or returns a failure uses only its display text.

#include <string>
#include <string_view>
#include <utility>

namespace quiltavel::engine {

class CommandError {
public:
    enum class Shape { UnknownCommand, BadParameters, NotAvailable, Failed };

    // "unknown command `{id}`"
    static CommandError unknown_command(std::string id) { return {Shape::UnknownCommand, std::move(id)}; }
    // "bad parameters: {text}"
    static CommandError bad_parameters(std::string text) { return {Shape::BadParameters, std::move(text)}; }
    // "not available: {text}"
    static CommandError not_available(std::string text) { return {Shape::NotAvailable, std::move(text)}; }
    // The text alone.
    static CommandError failed(std::string text) { return {Shape::Failed, std::move(text)}; }

    Shape shape() const noexcept { return shape_; }
    const std::string& text() const noexcept { return text_; }

    // The display text, built by command_error_display.
    std::string display() const;

    friend bool operator==(const CommandError&, const CommandError&) = default;

private:
    CommandError(Shape shape, std::string text) : shape_(shape), text_(std::move(text)) {}
    Shape shape_;
    std::string text_;
};

// Appends the display text of `error` to `sink`; the carried text is never
// escaped or re-formatted.
void command_error_display(const CommandError& error, std::string& sink);

}  // namespace quiltavel::engine
