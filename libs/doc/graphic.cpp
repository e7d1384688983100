#include "doc/graphic.hpp"

namespace quiltavel::doc {

bool operator==(const Graphic& a, const Graphic& b) {
    return a.kind == b.kind && a.items == b.items && a.w == b.w && a.h == b.h &&
           same_payload(a.source, b.source) && same_payload(a.smart_art, b.smart_art) &&
           same_payload(a.chart, b.chart);
}

}  // namespace quiltavel::doc
