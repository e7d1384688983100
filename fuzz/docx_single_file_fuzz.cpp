// Opens arbitrary bytes as one XML file: the flavour probe, the Flat OPC
// unpacker with its limits, the Word 2003 XML converter with its picture
// limits, and then the whole open of whichever form the probe names.

#include <cstddef>
#include <cstdint>
#include <span>

#include "docx/package/flat_opc.hpp"
#include "docx/read/open_package.hpp"
#include "docx/w2003/wordml_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  (void)quiltavel::docx::probe_xml_flavour(bytes);
  (void)quiltavel::docx::read_flat_opc_parts(bytes);
  (void)quiltavel::docx::read_wordml2003(bytes);
  (void)quiltavel::docx::open_package_any(bytes);
  return 0;
}
