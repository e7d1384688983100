#include "fonts/metric_families.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::metric_families_test {
namespace {

// A database over a folder of the named test fonts.
struct NamedFontsDb {
  testing::TempDir dir;
  std::unique_ptr<FontDb> db;

  explicit NamedFontsDb(std::initializer_list<std::string> families) {
    int n = 0;
    for (const std::string& family : families) {
      testing::write_file(dir.path() / ("f" + std::to_string(n++) + ".ttf"), testing::TestFont::named(family).build());
    }
    db = FontDb::create({dir.path()});
  }
};

// Every row of the table maps its missing family to its stand-in when only
// the stand-in is installed, and leaves an installed family alone.
TEST(MetricCompatibleFamily, EveryRow) {
  ASSERT_EQ(metric_compatible_families().size(), 5u);
  for (const MetricFamily& row : metric_compatible_families()) {
    SCOPED_TRACE(std::string(row.family));
    NamedFontsDb only_stand_in({std::string(row.stand_in)});
    EXPECT_EQ(metric_compatible_family(*only_stand_in.db, row.family), row.stand_in);
    NamedFontsDb both({std::string(row.family), std::string(row.stand_in)});
    EXPECT_EQ(metric_compatible_family(*both.db, row.family), std::nullopt);
    NamedFontsDb neither({"Unrelated Sans"});
    EXPECT_EQ(metric_compatible_family(*neither.db, row.family), std::nullopt);
  }
}

TEST(MetricCompatibleFamily, ExpectedPairs) {
  struct Case {
    const char* family;
    const char* stand_in;
  };
  const Case cases[] = {
      {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
      {"Calibri", "Carlito"},                 {"Cambria", "Caladea"},
  };
  NamedFontsDb db({"Liberation Serif", "Liberation Sans", "Liberation Mono", "Carlito", "Caladea"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(metric_compatible_family(*db.db, c.family), std::string_view(c.stand_in));
  }
  EXPECT_EQ(metric_compatible_family(*db.db, "  times new ROMAN "), std::string_view("Liberation Serif"));
  EXPECT_EQ(metric_compatible_family(*db.db, "Georgia"), std::nullopt);
}

// The resolver takes the stand-in before its substitute lists: a Times-like
// list whose first installed member is another family loses to the table.
TEST(MetricCompatibleFamily, ResolverPrefersTheStandIn) {
  NamedFontsDb db({"Caladea", "Liberation Serif", "Carlito", "Liberation Mono", "Liberation Sans"});
  for (const MetricFamily& row : metric_compatible_families()) {
    SCOPED_TRACE(std::string(row.family));
    const ResolvedFace r = resolve_family_uncached(*db.db, row.family, false, false);
    EXPECT_EQ(r.face->family(), row.stand_in);
    EXPECT_TRUE(r.substituted);
  }
}

}  // namespace
}  // namespace quiltavel::fonts::metric_families_test
