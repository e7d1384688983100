#include "docx/docx_error.hpp"

namespace quiltavel::docx {

namespace {

struct DisplayText {
  std::string operator()(const DocxError::Zip& e) const { return "not a valid zip package: " + e.message; }
  std::string operator()(const DocxError::MissingPart& e) const { return "missing part: " + e.name; }
  std::string operator()(const DocxError::Xml& e) const { return "malformed XML: " + e.message; }
  std::string operator()(const DocxError::Limit& e) const { return "limit exceeded: " + e.message; }
  std::string operator()(const DocxError::NotWord& e) const { return "not a Word document: " + e.message; }
  std::string operator()(const DocxError::NotWordXml&) const { return "not a Word XML document"; }
  std::string operator()(const DocxError::PasswordRequired&) const {
    return "this document is protected with a password";
  }
  std::string operator()(const DocxError::WrongPassword&) const { return "the password is incorrect"; }
  std::string operator()(const DocxError::Encrypted& e) const { return "encrypted document: " + e.message; }
};

}  // namespace

std::string DocxError::message() const { return std::visit(DisplayText{}, value); }

}  // namespace quiltavel::docx
