#include "docx/docx_error.hpp"

#include <gtest/gtest.h>

namespace quiltavel::docx::docx_error_test {
namespace {

TEST(DocxError, DisplayTextsFollowTheKind) {
  const std::pair<DocxError, std::string> cases[] = {
      {zip_error("bad end record"), "not a valid zip package: bad end record"},
      {missing_part_error("word/document.xml"), "missing part: word/document.xml"},
      {xml_error("no root element"), "malformed XML: no root element"},
      {limit_error("too many XML elements"), "limit exceeded: too many XML elements"},
      {not_word_error("root element is x"), "not a Word document: root element is x"},
      {DocxError{DocxError::NotWordXml{}}, "not a Word XML document"},
      {DocxError{DocxError::PasswordRequired{}}, "this document is protected with a password"},
      {DocxError{DocxError::WrongPassword{}}, "the password is incorrect"},
      {encrypted_error("bad spinCount"), "encrypted document: bad spinCount"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

TEST(DocxError, KindsKeepTheirOrderAndCompare) {
  EXPECT_EQ(zip_error("x").index(), 0u);
  EXPECT_EQ(DocxError{DocxError::Encrypted{"x"}}.index(), 8u);
  EXPECT_TRUE(limit_error("a").is<DocxError::LimitExceeded>());
  EXPECT_TRUE(zip_error("a").is<DocxError::InvalidZip>());
  EXPECT_EQ(limit_error("a"), limit_error("a"));
  EXPECT_NE(limit_error("a"), xml_error("a"));
}

}  // namespace
}  // namespace quiltavel::docx::docx_error_test
