// Linked into every program that runs on mimalloc (see QuiltavelAllocator.cmake).
//
// The heap in 2 MiB pages where the system grants them (transparent huge pages
// on request): opening a large document writes a model several times its size,
// and with 4 KiB pages the page faults and TLB misses of that memory took about
// a fifth of a 20 MB open. Where huge pages are not to be had, mimalloc keeps
// to small ones.

#include <mimalloc.h>

namespace {

const bool kLargePages = [] {
  mi_option_enable(mi_option_large_os_pages);
  return true;
}();

}  // namespace
