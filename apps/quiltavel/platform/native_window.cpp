#include "quiltavel/platform/native_window.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <SDL_opengl.h>
// The X11 members of the window-system record are only declared when asked for.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>
#undef SDL_VIDEO_DRIVER_X11
#include <imgui.h>
#include <imgui_freetype.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <fmt/format.h>

#include "base/log.hpp"
#include "fonts/compiled_in.hpp"

namespace quiltavel::app::platform {
namespace {

constexpr const char* kWindowTarget = "quiltavel";
constexpr float kInterfaceFontSize = 15.0f;
constexpr std::size_t kInterfaceFontIndex = 9;  // Inter Regular among the compiled-in fonts
// Frames drawn after input so that hover and release states settle.
constexpr int kFramesAfterInput = 2;
constexpr long long kIdleWakeUpMs = 250;

std::string sdl_error(std::string_view what) { return fmt::format("{}: {}", what, SDL_GetError()); }

// Releases what the loop set up, in reverse order, however it ends.
struct NativeResources {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false;
  bool sdl_backend = false;
  bool gl_backend = false;
  bool sdl = false;

  ~NativeResources() {
    if (gl_backend) ImGui_ImplOpenGL3_Shutdown();
    if (sdl_backend) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (gl != nullptr) SDL_GL_DeleteContext(gl);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (sdl) SDL_Quit();
  }
};

void install_interface_font() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  const auto fonts = quiltavel::fonts::compiled_in_fonts();
  if (fonts.size() <= kInterfaceFontIndex) return;
  const auto bytes = fonts[kInterfaceFontIndex];
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;  // the bytes live in read-only data
  static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
  // The atlas only reads the font bytes; it takes them through a non-const pointer.
  io.Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                 kInterfaceFontSize, &config, kRanges);
}

gui::ViewportInfo read_viewport(SDL_Window* window, bool close_requested) {
  gui::ViewportInfo vp;
  const Uint32 flags = SDL_GetWindowFlags(window);
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  vp.inner = gui::Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    vp.outer = gui::Rect{static_cast<float>(x - left), static_cast<float>(y - top), static_cast<float>(w + left + right),
                         static_cast<float>(h + top + bottom)};
  }
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect bounds;
  if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0)
    vp.monitor = std::array<float, 2>{static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
  int drawable_w = 0;
  int drawable_h = 0;
  SDL_GL_GetDrawableSize(window, &drawable_w, &drawable_h);
  if (w > 0 && drawable_w > 0) vp.native_pixels_per_point = static_cast<float>(drawable_w) / static_cast<float>(w);
  vp.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
  vp.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  vp.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  vp.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  vp.close_requested = close_requested;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
    vp.native_window = static_cast<std::uint64_t>(wm.info.x11.window);
  return vp;
}

struct CommandResult {
  bool close = false;
  bool cancel_close = false;
};

CommandResult apply_commands(SDL_Window* window, const std::vector<gui::ViewportCommand>& commands) {
  CommandResult result;
  for (const auto& command : commands) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, gui::viewport::Title>) {
            SDL_SetWindowTitle(window, c.text.c_str());
          } else if constexpr (std::is_same_v<T, gui::viewport::InnerSize>) {
            SDL_SetWindowSize(window, static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height)));
          } else if constexpr (std::is_same_v<T, gui::viewport::OuterPosition>) {
            int top = 0;
            int left = 0;
            SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
            SDL_SetWindowPosition(window, static_cast<int>(std::lround(c.x)) + left,
                                  static_cast<int>(std::lround(c.y)) + top);
          } else if constexpr (std::is_same_v<T, gui::viewport::Maximize>) {
            SDL_MaximizeWindow(window);
          } else if constexpr (std::is_same_v<T, gui::viewport::Fullscreen>) {
            SDL_SetWindowFullscreen(window, c.on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          } else if constexpr (std::is_same_v<T, gui::viewport::CancelClose>) {
            result.cancel_close = true;
          } else if constexpr (std::is_same_v<T, gui::viewport::Close>) {
            result.close = true;
          }
        },
        command);
  }
  return result;
}

}  // namespace

void RepaintHandle::request_repaint() const {
  SDL_Event event{};
  event.type = event_type_;
  SDL_PushEvent(&event);
}

std::expected<void, std::string> run_native(std::string_view app_name, const NativeOptions& options,
                                            const AppCreator& create) {
  if (!options.backends.has(BackendSet::Gl))
    return std::unexpected(fmt::format("no graphics back-end available: {} holds no OpenGL",
                                       backend_set_text(options.backends)));

  // The X11 window class carries the application id.
  setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, std::string(app_name).c_str());
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

  NativeResources res;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::unexpected(sdl_error("cannot start SDL"));
  res.sdl = true;
  SDL_EventState(SDL_DROPFILE, options.drag_and_drop ? SDL_ENABLE : SDL_DISABLE);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  const int x = options.position ? static_cast<int>(std::lround((*options.position)[0])) : SDL_WINDOWPOS_UNDEFINED;
  const int y = options.position ? static_cast<int>(std::lround((*options.position)[1])) : SDL_WINDOWPOS_UNDEFINED;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.maximized.value_or(false)) flags |= SDL_WINDOW_MAXIMIZED;
  res.window = SDL_CreateWindow(options.title.c_str(), x, y, static_cast<int>(std::lround(options.inner_size[0])),
                                static_cast<int>(std::lround(options.inner_size[1])), flags);
  if (res.window == nullptr) return std::unexpected(sdl_error("cannot open the window"));
  SDL_SetWindowMinimumSize(res.window, static_cast<int>(options.min_inner_size[0]),
                           static_cast<int>(options.min_inner_size[1]));
  if (options.icon && options.icon->rgba.size() == std::size_t{options.icon->width} * options.icon->height * 4) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(options.icon->rgba.data()), static_cast<int>(options.icon->width),
        static_cast<int>(options.icon->height), 32, static_cast<int>(options.icon->width * 4), SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
      SDL_SetWindowIcon(res.window, icon);
      SDL_FreeSurface(icon);
    }
  }

  res.gl = SDL_GL_CreateContext(res.window);
  if (res.gl == nullptr) return std::unexpected(sdl_error("cannot create an OpenGL 3.3 context"));
  SDL_GL_MakeCurrent(res.window, res.gl);
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  res.imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the toolkit keeps no file of its own
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  install_interface_font();
  if (!ImGui_ImplSDL2_InitForOpenGL(res.window, res.gl)) return std::unexpected("cannot start the toolkit's input layer");
  res.sdl_backend = true;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) return std::unexpected("cannot start the toolkit's OpenGL renderer");
  res.gl_backend = true;

  const Uint32 repaint_event = SDL_RegisterEvents(1);
  if (repaint_event == static_cast<Uint32>(-1)) return std::unexpected(sdl_error("cannot register the repaint event"));
  CreationContext creation{std::make_shared<const RepaintHandle>(repaint_event)};
  std::unique_ptr<NativeApp> app = create(creation);
  if (!app) return std::unexpected("the application could not be built");

  using Clock = std::chrono::steady_clock;
  bool running = true;
  bool repaint_now = true;
  int frames_after_input = kFramesAfterInput;
  // When a timed repaint is due; the far future while none is asked for.
  constexpr Clock::time_point kNoRepaint = Clock::time_point::max();
  Clock::time_point repaint_at = kNoRepaint;
  bool close_requested = false;

  while (running) {
    // Wait for input unless a frame is owed; a timed repaint bounds the wait.
    SDL_Event event;
    bool have_event = false;
    if (!repaint_now && frames_after_input == 0) {
      // The wait wakes up now and then even without input, so that a quit
      // raised by a signal is seen however the wait was interrupted; such a
      // wake-up draws nothing.
      long long wait_ms = kIdleWakeUpMs;
      if (repaint_at != kNoRepaint) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(repaint_at - Clock::now()).count();
        wait_ms = std::clamp<long long>(left, 0, kIdleWakeUpMs);
      }
      have_event = SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) == 1;
      if (!have_event && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE &&
          Clock::now() < repaint_at)
        continue;
    }
    std::vector<std::string> dropped;
    const auto handle = [&](const SDL_Event& e) {
      if (e.type == repaint_event) {
        repaint_now = true;
        return;
      }
      ImGui_ImplSDL2_ProcessEvent(&e);
      frames_after_input = kFramesAfterInput;
      if (e.type == SDL_QUIT) close_requested = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested = true;
      if (e.type == SDL_DROPFILE && e.drop.file != nullptr) {
        dropped.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
      }
    };
    if (have_event) handle(event);
    while (SDL_PollEvent(&event) == 1) handle(event);
    if (repaint_at != kNoRepaint && Clock::now() >= repaint_at) {
      repaint_at = kNoRepaint;
      repaint_now = true;
    }
    if (frames_after_input > 0) --frames_after_input;
    repaint_now = false;

    gui::FrameIo frame;
    frame.viewport = read_viewport(res.window, close_requested);
    frame.dropped_files = std::move(dropped);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(res.window, &w, &h);
    frame.screen_size = {static_cast<float>(w), static_cast<float>(h)};

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    app->logic(frame);
    app->ui(frame);
    ImGui::Render();

    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(res.window, &dw, &dh);
    glViewport(0, 0, dw, dh);
    const auto clear = app->clear_color();
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(res.window);

    const CommandResult commands = apply_commands(res.window, frame.commands);
    if (close_requested && !commands.cancel_close) running = false;
    close_requested = false;
    if (commands.close) running = false;
    if (frame.repaint_now) repaint_now = true;
    if (frame.repaint_after_ms) {
      const auto at = Clock::now() + std::chrono::microseconds(static_cast<long long>(*frame.repaint_after_ms * 1000.0));
      repaint_at = std::min(repaint_at, at);
    }
  }
  QLOG_INFO(kWindowTarget, "the main window closed");
  app->on_exit();
  return {};
}

}  // namespace quiltavel::app::platform
