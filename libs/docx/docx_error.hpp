#pragma once

// The failure value of the whole DOCX layer. Nothing in the layer throws; every
// operation that can fail returns its result or a DocxError, whose message()
// is the sentence shown to the user.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quiltavel::docx {

struct DocxError {
  struct Zip {
    std::string message;
    bool operator==(const Zip&) const = default;
  };
  struct MissingPart {
    std::string name;
    bool operator==(const MissingPart&) const = default;
  };
  struct Xml {
    std::string message;
    bool operator==(const Xml&) const = default;
  };
  struct Limit {
    std::string message;
    bool operator==(const Limit&) const = default;
  };
  struct NotWord {
    std::string message;
    bool operator==(const NotWord&) const = default;
  };
  struct NotWordXml {
    bool operator==(const NotWordXml&) const = default;
  };
  struct PasswordRequired {
    bool operator==(const PasswordRequired&) const = default;
  };
  struct WrongPassword {
    bool operator==(const WrongPassword&) const = default;
  };
  struct Encrypted {
    std::string message;
    bool operator==(const Encrypted&) const = default;
  };

  // The package-layer names of two kinds.
  using InvalidZip = Zip;
  using LimitExceeded = Limit;

  // Order matters: callers switch on index().
  using Value = std::variant<Zip, MissingPart, Xml, Limit, NotWord, NotWordXml, PasswordRequired, WrongPassword,
                             Encrypted>;
  Value value;

  template <class Kind>
  bool is() const {
    return std::holds_alternative<Kind>(value);
  }
  std::size_t index() const { return value.index(); }

  // The display text: the kind's fixed prefix followed by its payload.
  std::string message() const;
  std::string to_string() const { return message(); }

  bool operator==(const DocxError&) const = default;
};


// Short constructors for the kinds that carry a text.
inline DocxError zip_error(std::string message) { return DocxError{DocxError::Zip{std::move(message)}}; }
inline DocxError missing_part_error(std::string name) { return DocxError{DocxError::MissingPart{std::move(name)}}; }
inline DocxError xml_error(std::string message) { return DocxError{DocxError::Xml{std::move(message)}}; }
inline DocxError limit_error(std::string message) { return DocxError{DocxError::Limit{std::move(message)}}; }
inline DocxError not_word_error(std::string message) { return DocxError{DocxError::NotWord{std::move(message)}}; }
inline DocxError encrypted_error(std::string message) { return DocxError{DocxError::Encrypted{std::move(message)}}; }

}  // namespace quiltavel::docx
