#include "gui/window_placement.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::gui {
namespace {

bool rect_finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

float or_value(float v, float fallback) { return std::isnan(v) ? fallback : v; }

}  // namespace

std::optional<WindowFit> fit_window_to_monitor(const engine::WindowGeometry& restore, const ViewportInfo& vp) {
  if (restore.maximized || vp.minimized || vp.maximized || vp.fullscreen.value_or(false)) return std::nullopt;
  if (!vp.monitor) return std::nullopt;
  const auto [mw, mh] = *vp.monitor;
  if (!std::isfinite(mw) || !std::isfinite(mh) || mw <= 0.0f || mh <= 0.0f) return std::nullopt;
  if (!vp.inner || !rect_finite(*vp.inner)) return std::nullopt;
  const Rect inner = *vp.inner;
  const Rect outer = vp.outer && rect_finite(*vp.outer) ? *vp.outer : inner;
  const float frame_w = std::max(0.0f, outer.width - inner.width);
  const float frame_h = std::max(0.0f, outer.height - inner.height);
  bool refit = outer.width > mw - 96.0f || outer.height > mh - 96.0f;
  if (!restore.position) refit = refit || outer.x + outer.width > mw - 48.0f || outer.y + outer.height > mh - 48.0f;
  if (!refit) return std::nullopt;
  const float w = std::max(or_value(std::min(inner.width, mw - 96.0f - frame_w), inner.width), engine::kMinWindowWidth);
  const float h =
      std::max(or_value(std::min(inner.height, mh - 96.0f - frame_h), inner.height), engine::kMinWindowHeight);
  const float x = std::max(or_value((mw - frame_w - w) / 2.0f, 0.0f), 0.0f);
  const float y = std::max(or_value((mh - frame_h - h) / 2.0f, 0.0f), 0.0f);
  return WindowFit{w, h, x, y};
}

std::optional<engine::WindowGeometry> capture_window_geometry(const std::optional<engine::WindowGeometry>& previous,
                                                              const ViewportInfo& vp,
                                                              std::array<float, 2> screen_size) {
  if (vp.minimized || vp.fullscreen.value_or(false)) return previous;
  if (vp.maximized && previous) {
    engine::WindowGeometry kept = *previous;
    kept.maximized = true;
    return kept;
  }
  const float w = vp.inner ? vp.inner->width : screen_size[0];
  const float h = vp.inner ? vp.inner->height : screen_size[1];
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0f || h <= 0.0f) return previous;
  engine::WindowGeometry out;
  out.width = std::clamp(w, engine::kMinWindowWidth, engine::kMaxWindowExtent);
  out.height = std::clamp(h, engine::kMinWindowHeight, engine::kMaxWindowExtent);
  if (vp.outer && std::isfinite(vp.outer->x) && std::isfinite(vp.outer->y) &&
      std::fabs(vp.outer->x) <= engine::kMaxWindowPosition && std::fabs(vp.outer->y) <= engine::kMaxWindowPosition)
    out.position = std::array<float, 2>{vp.outer->x, vp.outer->y};
  if (vp.monitor && (*vp.monitor)[0] > 0.0f && (*vp.monitor)[1] > 0.0f &&
      (*vp.monitor)[0] <= engine::kMaxWindowExtent && (*vp.monitor)[1] <= engine::kMaxWindowExtent)
    out.monitor = *vp.monitor;
  out.maximized = vp.maximized && !previous;
  return out;
}

}  // namespace quiltavel::gui
