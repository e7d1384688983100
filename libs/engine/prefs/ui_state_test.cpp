#include "engine/prefs/ui_state.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::engine::ui_state_test {
namespace {

std::string written(const UiState& state) {
  std::string out;
  EXPECT_TRUE(serialize_ui_prefs(state, out).has_value());
  return out;
}

TEST(UiStateFile, DefaultTextShapeAndOrder) {
  const std::string text = written(UiState{});
  EXPECT_TRUE(text.starts_with("{\n  \"tab\": \"Home\",\n  \"backstage\": false,\n  \"backstagePage\": \"home\",\n"));
  EXPECT_TRUE(text.ends_with("\n  \"dictionary\": []\n}"));
  EXPECT_NE(text.find("\n  \"window\": null,\n  \"language\": \"auto\",\n"), std::string::npos);
  EXPECT_NE(text.find("\"keyboard\": {\n    \"assigned\": {},\n    \"removed\": []\n  },\n  \"ribbon\": {},"),
            std::string::npos);
  EXPECT_NE(text.find("\"uiScale\": \"auto\""), std::string::npos);
  EXPECT_NE(text.find("\"readAloudRate\": 1.0,"), std::string::npos);
  EXPECT_NE(text.find("\"recentCount\": 12,"), std::string::npos);
  // 37 members at the top level.
  std::size_t members = 0;
  for (std::size_t pos = 0; (pos = text.find("\n  \"", pos)) != std::string::npos; ++pos) ++members;
  EXPECT_EQ(members, 37u);
}

TEST(UiStateFile, WindowAndFloatsAndStrings) {
  UiState s;
  s.window = WindowGeometry{std::array<float, 2>{10.5f, -3.0f}, 1440.0f, 920.0f, true, std::nullopt};
  s.read_aloud_rate = 1.1f;
  s.author = "a\"b\\\n\t\x01/\u00e9";
  const std::string text = written(s);
  EXPECT_NE(text.find("\"window\": {\n    \"position\": [\n      10.5,\n      -3.0\n    ],\n    \"width\": 1440.0,\n"
                      "    \"height\": 920.0,\n    \"maximized\": true,\n    \"monitor\": null\n  },"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"readAloudRate\": 1.1,"), std::string::npos);
  EXPECT_NE(text.find("\"author\": \"a\\\"b\\\\\\n\\t\\u0001/\u00e9\""), std::string::npos);

  const auto back = ui_state_from_json(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->window, s.window);
  EXPECT_EQ(back->read_aloud_rate, 1.1f);
  EXPECT_EQ(back->author, s.author);
}

TEST(UiStateFile, NonFiniteNumbersAndInvalidText) {
  UiState s;
  s.read_aloud_rate = std::numeric_limits<float>::quiet_NaN();
  s.window = WindowGeometry{std::nullopt, std::numeric_limits<float>::infinity(), 900.0f, false, std::nullopt};
  const std::string text = written(s);
  EXPECT_NE(text.find("\"readAloudRate\": null,"), std::string::npos);
  const auto back = ui_state_from_json(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->read_aloud_rate, 1.0f);
  EXPECT_FALSE(back->window);

  UiState bad;
  bad.author = "\xFF";
  std::string out;
  EXPECT_FALSE(serialize_ui_prefs(bad, out).has_value());
}

TEST(UiStateFile, EditingPreferences) {
  const std::string text = written(UiState{});
  EXPECT_NE(text.find("\"editing\": {\n    \"countNotes\": true,\n    \"markup\": {\n      \"comments\": true,"),
            std::string::npos);
  EXPECT_NE(text.find("\"moveFromColor\": [\n        26,\n        127,\n        55\n      ],"), std::string::npos);
  EXPECT_NE(text.find("\"marks\": {\n      \"tabs\": false,"), std::string::npos);
  EXPECT_NE(text.find("\"autoAddInitialCaps\": true\n    }\n  },\n  \"readAloudRate\""), std::string::npos);

  const auto s = ui_state_from_json(
      R"({"editing": {"markup": {"balloons": "inline", "ink": "yes", "insertColor": [1, 2, 3]},
                      "region": "en-GB", "overtype": 1, "bogus": true, "autocorrect": {"entries": [["a", "b"]]}}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->editing["markup"]["balloons"], "inline");
  EXPECT_EQ(s->editing["markup"]["ink"], true);
  EXPECT_EQ(s->editing["markup"]["insertColor"], nlohmann::ordered_json::array({1, 2, 3}));
  EXPECT_EQ(s->editing["markup"]["comments"], true);
  EXPECT_EQ(s->editing["region"], "en-GB");
  EXPECT_EQ(s->editing["overtype"], false);
  EXPECT_FALSE(s->editing.contains("bogus"));
  EXPECT_EQ(s->editing["autocorrect"]["entries"].size(), 1u);
  EXPECT_EQ(s->editing["autocorrect"]["enabled"], true);
  const auto keyboard = ui_state_from_json(R"({"keyboard": {"assigned": {"Ctrl+K": "insert.link"}}})");
  EXPECT_EQ(keyboard->keyboard["assigned"]["Ctrl+K"], "insert.link");
  EXPECT_TRUE(keyboard->keyboard["removed"].is_array());
}

TEST(UiStateFile, LenientReading) {
  EXPECT_FALSE(ui_state_from_json("[1]"));
  EXPECT_FALSE(ui_state_from_json("\"x\""));
  EXPECT_FALSE(ui_state_from_json("not json"));
  EXPECT_FALSE(ui_state_from_json(std::string(200, '[') + std::string(200, ']')));

  const auto s = ui_state_from_json(
      R"({"theme": "purple", "tab": 3, "backstage": true, "uiScale": 125.6, "dark": "yes", "interfaceSize": 1.25,
          "editing": {"units": "centimeters"}, "unknown": 1, "recent": ["a", "b"]})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->theme, "system");
  EXPECT_EQ(s->tab, "Home");
  EXPECT_TRUE(s->backstage);
  EXPECT_EQ(s->ui_scale, 126u);
  EXPECT_FALSE(s->dark);
  EXPECT_TRUE(s->interface_size);
  EXPECT_EQ(s->editing["measurementUnits"], "centimeters");
  EXPECT_EQ(s->recent, (std::vector<std::string>{"a", "b"}));
  const std::string text = written(*s);
  EXPECT_EQ(text.find("interfaceSize"), std::string::npos);
  EXPECT_EQ(text.find("unknown"), std::string::npos);

  struct Scale {
    const char* json;
    std::optional<std::uint32_t> expect;
  };
  for (const Scale& c : {Scale{R"({"uiScale": 40})", 50u}, Scale{R"({"uiScale": 1000})", 300u},
                         Scale{R"({"uiScale": "auto"})", std::nullopt}, Scale{R"({"uiScale": true})", std::nullopt}}) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ui_state_from_json(c.json)->ui_scale, c.expect);
  }
  EXPECT_TRUE(ui_state_from_json(R"({"editing": {"units": "inches"}})")->editing["measurementUnits"].is_null());
  EXPECT_TRUE(ui_state_from_json(R"({"editing": {"measurementUnits": "furlongs"}})")->editing["measurementUnits"].is_null());
  EXPECT_EQ(ui_state_from_json(R"({"theme": " Dark ", "animations": "OFF"})")->theme, "dark");
  EXPECT_EQ(ui_state_from_json(R"({"animations": " Off"})")->animations, "off");
  EXPECT_EQ(ui_state_from_json(R"({"theme": 1, "animations": "sometimes"})")->animations, "system");
}

TEST(UiStateFile, SavedWindowChecks) {
  EXPECT_FALSE(checked_saved_window(WindowGeometry{std::nullopt, 0.0f, 500.0f, false, std::nullopt}));
  EXPECT_FALSE(checked_saved_window(WindowGeometry{std::nullopt, NAN, 500.0f, false, std::nullopt}));
  const auto w = checked_saved_window(WindowGeometry{std::array<float, 2>{40000.0f, 0.0f}, 100.0f, 20000.0f, true,
                                                     std::array<float, 2>{1920.0f, 0.0f}});
  ASSERT_TRUE(w);
  EXPECT_EQ(w->width, 760.0f);
  EXPECT_EQ(w->height, 16384.0f);
  EXPECT_FALSE(w->position);
  EXPECT_FALSE(w->monitor);
  EXPECT_TRUE(w->maximized);
  const auto kept = checked_saved_window(WindowGeometry{std::array<float, 2>{-32768.0f, 5.0f}, 1000.0f, 700.0f, false,
                                                        std::array<float, 2>{1920.0f, 1080.0f}});
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->position);
  EXPECT_TRUE(kept->monitor);
}

}  // namespace
}  // namespace quiltavel::engine::ui_state_test
