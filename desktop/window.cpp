#include "desktop/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

#include "desktop/gl_api.h"
#include "desktop/gl_program.h"
#include "desktop/input_mapper.h"

namespace desktop {

namespace {
constexpr float kFontSizes[] = {14, 20, 28, 40, 56, 80, 112, 160};
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool imgui = false;

  ~Impl() {
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing off screen: a window nobody sees. Only do that when
  // asked for by name (SDL_VIDEODRIVER=offscreen, e.g. for screenshots on a machine without X).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0 && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    error = "no display to open the window on";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window);
  w->impl_ = std::make_unique<Impl>();
  Impl& impl = *w->impl_;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                 settings.height, flags);
  if (!impl.window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context) {
    error = std::string("cannot create an ") + (settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
            " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // The renderer keeps to what both APIs share, so one loader serves both (it reads the ES version
  // string as well and loads the functions of that version).
  if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
    error = "cannot load the OpenGL functions";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  w->fullscreen_ = settings.fullscreen;
  w->gles_ = settings.gles;
  if (const auto* name = glGetString(GL_RENDERER)) w->rendererName_ = reinterpret_cast<const char*>(name);
  if (const auto* version = glGetString(GL_VERSION))
    w->rendererName_ += std::string(" with ") + reinterpret_cast<const char*>(version);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  // HUD text is drawn at many sizes, from small labels at 800x600 to titles at 4K: the outline font is
  // rasterised at a ladder of sizes, and each text is drawn from the nearest size above its own (see
  // ui_drawer.cpp), so it is only ever shrunk a little and stays crisp. Small sizes are oversampled
  // sideways for smoother edges; large ones need not be. Without the font ImGui's pixel font serves.
  constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (std::FILE* f = std::fopen(kFont, "rb")) {
    std::fclose(f);
    for (float size : kFontSizes) {
      ImFontConfig config;
      config.OversampleH = size < 40 ? 3 : 1;
      ImGui::GetIO().Fonts->AddFontFromFileTTF(kFont, size, &config);
    }
  }
  ImGui_ImplSDL2_InitForOpenGL(impl.window, impl.context);
  ImGui_ImplOpenGL3_Init(settings.gles ? "#version 300 es" : "#version 330 core");
  impl.imgui = true;
  return w;
}

Window::~Window() = default;

bool Window::pumpEvents(InputMapper& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
          toggleFullscreen();
          break;
        }
        input.handle(e);
        break;
      default:
        input.handle(e);
        break;
    }
  }
  return !closed_;
}

void Window::beginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::present(Image* capture) {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // ImGui's desktop backend asks for and sets the polygon mode, which OpenGL ES does not have; that
  // invalid enum is expected there, any other error is not.
  if (gles_) {
    reportGlErrors("while drawing the HUD", GL_INVALID_ENUM);
  } else {
    reportGlErrors("while drawing the HUD");
  }
  if (capture) *capture = readPixels();
  SDL_GL_SwapWindow(impl_->window);
}

Image Window::readPixels() const {
  Image image;
  image.width = width();
  image.height = height();
  // RGBA is the one read-back format that OpenGL ES guarantees.
  std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL rows start at the bottom.
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* from = rgba.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
    uint8_t* to = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x, from += 4, to += 3) std::copy_n(from, 3, to);
  }
  return image;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(impl_->window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setPointerLocked(bool locked, bool visible) {
  const bool altHeld = (SDL_GetModState() & KMOD_LALT) != 0;
  const bool lock = locked && !altHeld;
  if (SDL_GetRelativeMouseMode() != (lock ? SDL_TRUE : SDL_FALSE))
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(!lock && (visible || altHeld) ? SDL_ENABLE : SDL_DISABLE);
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "no frame to save";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace desktop
