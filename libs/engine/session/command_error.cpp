#include "engine/session/command_error.hpp"

namespace quiltavel::engine {

void command_error_display(const CommandError& error, std::string& sink) {
    switch (error.shape()) {
    case CommandError::Shape::UnknownCommand:
        sink += "unknown command `";
        sink += error.text();
        sink += '`';
        return;
    case CommandError::Shape::BadParameters:
        sink += "bad parameters: ";
        break;
    case CommandError::Shape::NotAvailable:
        sink += "not available: ";
        break;
    case CommandError::Shape::Failed:
        break;
    }
    sink += error.text();
}

std::string CommandError::display() const {
    std::string out;
    command_error_display(*this, out);
    return out;
}

}  // namespace quiltavel::engine
