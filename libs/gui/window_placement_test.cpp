#include "gui/window_placement.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace quiltavel::gui::window_placement_test {
namespace {

ViewportInfo viewport_at(Rect inner, Rect outer, std::array<float, 2> monitor) {
  ViewportInfo vp;
  vp.inner = inner;
  vp.outer = outer;
  vp.monitor = monitor;
  return vp;
}

TEST(WindowPlacement, FitToMonitor) {
  engine::WindowGeometry restore;
  restore.position = std::array<float, 2>{0.0f, 0.0f};
  restore.width = 1800.0f;
  restore.height = 1000.0f;
  // Too large for a 1600 x 900 monitor: shrunk to the monitor less 96 and the frame, centred.
  const auto fit = fit_window_to_monitor(
      restore, viewport_at(Rect{10, 40, 1800, 1000}, Rect{10, 10, 1800, 1030}, {1600.0f, 900.0f}));
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->width, 1504.0f);
  EXPECT_EQ(fit->height, 774.0f);
  EXPECT_EQ(fit->x, 48.0f);
  EXPECT_EQ(fit->y, 48.0f);

  // A window that fits is left alone; so is one that is maximized or has no monitor.
  EXPECT_FALSE(fit_window_to_monitor(restore, viewport_at(Rect{0, 0, 1000, 700}, Rect{0, 0, 1000, 730}, {1920, 1080})));
  ViewportInfo maximized = viewport_at(Rect{0, 0, 1800, 1000}, Rect{0, 0, 1800, 1000}, {1600, 900});
  maximized.maximized = true;
  EXPECT_FALSE(fit_window_to_monitor(restore, maximized));
  ViewportInfo unknown;
  unknown.inner = Rect{0, 0, 3000, 3000};
  EXPECT_FALSE(fit_window_to_monitor(restore, unknown));

  // Without a saved position, a window hanging over the monitor's edge is moved in.
  engine::WindowGeometry no_position = restore;
  no_position.position.reset();
  const auto moved =
      fit_window_to_monitor(no_position, viewport_at(Rect{900, 300, 800, 600}, Rect{900, 300, 800, 600}, {1600, 1000}));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->width, 800.0f);
  EXPECT_EQ(moved->x, 400.0f);
  EXPECT_EQ(moved->y, 200.0f);
}

TEST(WindowPlacement, Capture) {
  const ViewportInfo vp = viewport_at(Rect{100, 130, 1440, 920}, Rect{100, 100, 1440, 950}, {1920, 1080});
  const auto first = capture_window_geometry(std::nullopt, vp, {0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 1440.0f);
  EXPECT_EQ(first->height, 920.0f);
  EXPECT_EQ(first->position, (std::array<float, 2>{100.0f, 100.0f}));
  EXPECT_EQ(first->monitor, (std::array<float, 2>{1920.0f, 1080.0f}));
  EXPECT_FALSE(first->maximized);

  ViewportInfo maximized = vp;
  maximized.maximized = true;
  const auto kept = capture_window_geometry(first, maximized, {0, 0});
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->maximized);
  EXPECT_EQ(kept->width, 1440.0f);
  EXPECT_TRUE(capture_window_geometry(std::nullopt, maximized, {0, 0})->maximized);

  ViewportInfo minimized = vp;
  minimized.minimized = true;
  EXPECT_EQ(capture_window_geometry(first, minimized, {0, 0}), first);

  ViewportInfo small;
  small.inner = Rect{0, 0, 300, 200};
  small.outer = Rect{50000, 0, 300, 200};
  const auto clamped = capture_window_geometry(std::nullopt, small, {0, 0});
  ASSERT_TRUE(clamped);
  EXPECT_EQ(clamped->width, 760.0f);
  EXPECT_EQ(clamped->height, 480.0f);
  EXPECT_FALSE(clamped->position);

  ViewportInfo no_size;
  EXPECT_EQ(capture_window_geometry(first, no_size, {NAN, 10}), first);
  EXPECT_EQ(capture_window_geometry(std::nullopt, no_size, {800, 600})->width, 800.0f);
}

}  // namespace
}  // namespace quiltavel::gui::window_placement_test
