#pragma once

// Builds small TrueType fonts in memory for the tests: a few glyphs (glyph 1
// is a square), a chosen name table, character map, OS/2 and fvar tables.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf16.hpp"
#include "base/utf8.hpp"

namespace quiltavel::fonts::testing {

inline void put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x >> 8));
  v.push_back(static_cast<std::uint8_t>(x));
}
inline void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, static_cast<std::uint16_t>(x >> 16));
  put16(v, static_cast<std::uint16_t>(x));
}
inline std::uint32_t tag(const char* s) {
  return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
         (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

struct NameEntry {
  std::uint16_t platform = 3;
  std::uint16_t encoding = 1;
  std::uint16_t language = 0x409;
  std::uint16_t id = 1;
  std::string text;
};

struct Os2Fields {
  std::uint16_t version = 4;
  std::uint16_t weight = 400;
  std::uint16_t fs_selection = 0x40;
  std::uint32_t code_pages1 = 0;
  std::int16_t x_height = 500;
  std::int16_t cap_height = 700;
  std::int16_t typo_ascender = 800;
  std::int16_t typo_descender = -200;
  std::size_t size = 96;  // 78 for version 0; shorter to test the size rules
};

struct AxisDef {
  std::uint32_t tag;
  float min, def, max;
};
struct InstanceDef {
  std::uint16_t subfamily_id;
  std::vector<float> coords;
};

struct TestFont {
  std::vector<NameEntry> names;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> cmap;  // format 12 groups of one
  std::optional<std::vector<std::uint8_t>> raw_cmap;          // replaces the built cmap
  std::optional<Os2Fields> os2 = Os2Fields{};
  std::vector<AxisDef> axes;
  std::vector<InstanceDef> instances;
  std::map<std::uint32_t, std::vector<std::uint8_t>> extra;
  bool outlines = true;  // false leaves out glyf and loca
  std::uint16_t num_glyphs = 4;
  std::uint16_t units_per_em = 1000;
  std::int16_t ascender = 900;
  std::int16_t descender = -250;

  static TestFont named(const std::string& family, const std::string& style = "Regular") {
    TestFont f;
    f.names = {{3, 1, 0x409, 1, family}, {3, 1, 0x409, 2, style},
               {3, 1, 0x409, 4, family + " " + style}};
    f.cmap = {{'A', 1}, {'B', 2}, {'C', 3}};
    return f;
  }

  std::vector<std::uint8_t> build() const {
    std::map<std::uint32_t, std::vector<std::uint8_t>> t = extra;
    // head
    std::vector<std::uint8_t> head;
    put32(head, 0x00010000); put32(head, 0x00010000); put32(head, 0); put32(head, 0x5F0F3CF5);
    put16(head, 0); put16(head, units_per_em);
    for (int i = 0; i < 16; ++i) head.push_back(0);  // created, modified
    put16(head, 0); put16(head, 0); put16(head, 600); put16(head, 700);
    put16(head, 0); put16(head, 8); put16(head, 2); put16(head, 0); put16(head, 0);
    t[tag("head")] = head;
    // hhea
    std::vector<std::uint8_t> hhea;
    put32(hhea, 0x00010000); put16(hhea, std::uint16_t(ascender)); put16(hhea, std::uint16_t(descender));
    put16(hhea, 0); put16(hhea, 600); put16(hhea, 0); put16(hhea, 0); put16(hhea, 600);
    put16(hhea, 1); put16(hhea, 0); put16(hhea, 0);
    for (int i = 0; i < 4; ++i) put16(hhea, 0);
    put16(hhea, 0); put16(hhea, num_glyphs);
    t[tag("hhea")] = hhea;
    // maxp
    std::vector<std::uint8_t> maxp;
    put32(maxp, 0x00010000); put16(maxp, num_glyphs); put16(maxp, 4); put16(maxp, 1);
    put16(maxp, 0); put16(maxp, 0); put16(maxp, 2);
    for (int i = 0; i < 8; ++i) put16(maxp, 0);
    t[tag("maxp")] = maxp;
    // hmtx: glyph i advances 500 + 10 i
    std::vector<std::uint8_t> hmtx;
    for (std::uint16_t g = 0; g < num_glyphs; ++g) { put16(hmtx, std::uint16_t(500 + 10 * g)); put16(hmtx, g == 1 ? 100 : 0); }
    t[tag("hmtx")] = hmtx;
    // glyf and loca: glyph 1 is a square, the others empty
    std::vector<std::uint8_t> square;
    put16(square, 1); put16(square, 100); put16(square, 0); put16(square, 500); put16(square, 700);
    put16(square, 3); put16(square, 0);
    for (int i = 0; i < 4; ++i) square.push_back(0x01);
    for (std::int16_t dx : {100, 400, 0, -400}) put16(square, std::uint16_t(dx));
    for (std::int16_t dy : {0, 0, 700, 0}) put16(square, std::uint16_t(dy));
    std::vector<std::uint8_t> glyf, loca;
    for (std::uint16_t g = 0; g <= num_glyphs; ++g) {
      put16(loca, std::uint16_t(glyf.size() / 2));
      if (g == 1) glyf.insert(glyf.end(), square.begin(), square.end());
      while (glyf.size() % 4) glyf.push_back(0);
    }
    if (outlines) {
      t[tag("glyf")] = glyf;
      t[tag("loca")] = loca;
    }
    // cmap
    if (raw_cmap) {
      t[tag("cmap")] = *raw_cmap;
    } else {
      std::vector<std::uint8_t> cm;
      put16(cm, 0); put16(cm, 1); put16(cm, 3); put16(cm, 10); put32(cm, 12);
      put16(cm, 12); put16(cm, 0); put32(cm, std::uint32_t(16 + 12 * cmap.size())); put32(cm, 0);
      put32(cm, std::uint32_t(cmap.size()));
      for (auto [cp, g] : cmap) { put32(cm, cp); put32(cm, cp); put32(cm, g); }
      t[tag("cmap")] = cm;
    }
    // name
    {
      std::vector<std::uint8_t> strings;
      std::vector<std::uint8_t> nm;
      put16(nm, 0); put16(nm, std::uint16_t(names.size())); put16(nm, std::uint16_t(6 + 12 * names.size()));
      for (const auto& n : names) {
        std::vector<std::uint8_t> encoded;
        if (n.platform == 1) {
          encoded.assign(n.text.begin(), n.text.end());
        } else {
          std::u16string units;
          for (std::size_t pos = 0; pos < n.text.size();) base::append_utf16(units, base::decode_utf8(n.text, pos));
          for (const char16_t unit : units) put16(encoded, unit);
        }
        put16(nm, n.platform); put16(nm, n.encoding); put16(nm, n.language); put16(nm, n.id);
        put16(nm, std::uint16_t(encoded.size())); put16(nm, std::uint16_t(strings.size()));
        strings.insert(strings.end(), encoded.begin(), encoded.end());
      }
      nm.insert(nm.end(), strings.begin(), strings.end());
      t[tag("name")] = nm;
    }
    if (os2) {
      std::vector<std::uint8_t> o(std::max<std::size_t>(os2->size, 96), 0);
      auto set16 = [&](std::size_t at, std::uint16_t v) { o[at] = std::uint8_t(v >> 8); o[at + 1] = std::uint8_t(v); };
      set16(0, os2->version);
      set16(4, os2->weight);
      set16(62, os2->fs_selection);
      set16(68, std::uint16_t(os2->typo_ascender));
      set16(70, std::uint16_t(os2->typo_descender));
      set16(78, std::uint16_t(os2->code_pages1 >> 16));
      set16(80, std::uint16_t(os2->code_pages1));
      set16(86, std::uint16_t(os2->x_height));
      set16(88, std::uint16_t(os2->cap_height));
      o.resize(os2->size);
      t[tag("OS/2")] = o;
    }
    if (!axes.empty()) {
      std::vector<std::uint8_t> fv;
      put16(fv, 1); put16(fv, 0); put16(fv, 16); put16(fv, 2);
      put16(fv, std::uint16_t(axes.size())); put16(fv, 20);
      put16(fv, std::uint16_t(instances.size())); put16(fv, std::uint16_t(4 + 4 * axes.size()));
      auto fixed = [](float v) { return std::uint32_t(std::int32_t(v * 65536.0f)); };
      for (const auto& a : axes) {
        put32(fv, a.tag); put32(fv, fixed(a.min)); put32(fv, fixed(a.def)); put32(fv, fixed(a.max));
        put16(fv, 0); put16(fv, 256);
      }
      for (const auto& i : instances) {
        put16(fv, i.subfamily_id); put16(fv, 0);
        for (float c : i.coords) put32(fv, fixed(c));
      }
      t[tag("fvar")] = fv;
    }
    // Table directory, tables in tag order.
    std::vector<std::uint8_t> out;
    put32(out, 0x00010000); put16(out, std::uint16_t(t.size())); put16(out, 0); put16(out, 0); put16(out, 0);
    std::uint32_t offset = std::uint32_t(12 + 16 * t.size());
    for (const auto& [tg, bytes] : t) {
      put32(out, tg); put32(out, 0); put32(out, offset); put32(out, std::uint32_t(bytes.size()));
      offset += std::uint32_t((bytes.size() + 3) & ~std::size_t{3});
    }
    for (const auto& [tg, bytes] : t) {
      out.insert(out.end(), bytes.begin(), bytes.end());
      while (out.size() % 4) out.push_back(0);
    }
    return out;
  }
};

// A collection header over the given fonts (each a complete single font).
inline std::vector<std::uint8_t> make_collection(const std::vector<std::vector<std::uint8_t>>& fonts,
                                                 std::uint32_t declared) {
  // Offsets inside each member font are relative to the collection start, so
  // every member's table offsets are shifted by where it lands.
  std::vector<std::uint8_t> out;
  put32(out, tag("ttcf")); put32(out, 0x00010000); put32(out, declared);
  std::size_t header = 12 + 4 * fonts.size();
  std::vector<std::uint32_t> starts;
  std::size_t at = header;
  for (const auto& f : fonts) { starts.push_back(std::uint32_t(at)); at += (f.size() + 3) & ~std::size_t{3}; }
  for (auto s : starts) put32(out, s);
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    std::vector<std::uint8_t> f = fonts[i];
    std::uint16_t n = std::uint16_t((f[4] << 8) | f[5]);
    for (std::size_t r = 0; r < n; ++r) {
      std::size_t p = 12 + 16 * r + 8;
      std::uint32_t off = (std::uint32_t(f[p]) << 24) | (std::uint32_t(f[p + 1]) << 16) | (std::uint32_t(f[p + 2]) << 8) | f[p + 3];
      off += starts[i];
      f[p] = std::uint8_t(off >> 24); f[p + 1] = std::uint8_t(off >> 16); f[p + 2] = std::uint8_t(off >> 8); f[p + 3] = std::uint8_t(off);
    }
    out.insert(out.end(), f.begin(), f.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A fresh empty folder under the system temporary folder, removed when dropped.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("quiltavel-fonts-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path kCarlitoDir = "/usr/share/fonts/truetype/crosextra";
inline const std::filesystem::path kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
inline const std::filesystem::path kLiberationDir = "/usr/share/fonts/truetype/liberation2";

}  // namespace quiltavel::fonts::testing
