// The tokenizer that runs ahead on a worker thread against the plain one:
// for any input, the same events in the same order, then the same fault or
// the same end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docx/xml/xml_ahead_tokenizer.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace {

bool same_event(const quiltavel::docx::XmlEvent& a, const quiltavel::docx::XmlEvent& b) {
  if (a.kind != b.kind || a.text != b.text || a.attrs.size() != b.attrs.size()) return false;
  for (std::size_t i = 0; i < a.attrs.size(); ++i) {
    const auto& x = a.attrs[i];
    const auto& y = b.attrs[i];
    if (x.name != y.name || x.value != y.value || x.malformed != y.malformed) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quiltavel::docx::XmlTokenizer plain(input);
  quiltavel::docx::AheadTokenizer ahead(input);
  while (true) {
    auto expected = plain.next();
    auto got = ahead.next();
    if (expected.has_value() != got.has_value()) std::abort();
    if (!expected) {
      if (expected.error() != got.error()) std::abort();
      break;
    }
    if (!same_event(**expected, **got)) std::abort();
    if ((*expected)->kind == quiltavel::docx::XmlEventKind::Eof) break;
  }
  auto after = ahead.next();
  if (!after || (*after)->kind != quiltavel::docx::XmlEventKind::Eof) std::abort();
  return 0;
}
