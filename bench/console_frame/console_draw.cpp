// console_draw — the developer console's cost per frame at 540 x 960 on the offscreen driver: the engine's frame
// (the console's GUI built in its Update), the GL draw of its lists and glFinish (llvmpipe rasterises on the
// flush), with a full page of captured log. Four runs side by side: no console at all (the peer), the console
// hidden, folded to its button, and open; each prints p50/p99. Goal: open under 2 ms more than the peer, hidden
// the same as the peer. Usage: console_draw [WIDTHxHEIGHT] [FRAMES]; pin with taskset -c 0,1 for two cores.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <epoxy/gl.h>
#include "app/AppFonts.h"
#include "app/platform/Window.h"
#include "app/render/ConsoleLayer.h"
#include "engine/Engine.h"
#include "game/devtools/GMCommandMobileConsole.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Figures {
    double p50 = 0.0, p99 = 0.0, drawP50 = 0.0;
};

double DrawMs = 0.0;                         // of the frame being measured: the GL draw and its glFinish

double At(std::vector<double>& ms, double q)
{
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
}

Figures Measure(FrameDriver& driver, Window& window, int frames)
{
    driver.RunFrames(10, FRAME);             // the window sized, the glyphs in place: not the steady frame
    std::vector<double> ms, draw;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        driver.RunFrame(FRAME);
        window.Swap();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        draw.push_back(DrawMs);
    }
    return {At(ms, 0.5), At(ms, 0.99), At(draw, 0.5)};
}

} // namespace

int main(int argc, char** argv)
{
    int width = 540, height = 960, frames = 600;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    if (argc > 2) frames = std::max(10, std::atoi(argv[2]));
    Window window;
    Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.vsync = false;
    if (!window.Open(settings)) return 1;
    ConsoleLayer layer;
    if (!layer.Init(AppFonts::Find().mono, window.CanvasScale())) return 1;

    FrameDriver driver;
    driver.SetInputSource(&layer);
    driver.SetDrawHook([&] {
        glViewport(0, 0, window.DrawableSize().x, window.DrawableSize().y);
        glClearColor(0.1f, 0.05f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        layer.Draw(window.GameViewport(), window.CanvasScale());
        glFinish();
        DrawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    });
    Log::SetStderr(false);
    const Figures none = Measure(driver, window, frames);

    Scene& scene = SceneManager::LoadScene("Bench");
    auto* console = scene.CreateGameObject("GMCommand")->AddComponent<GMCommandMobileConsole>();
    layer.SetConsole(console);
    for (int i = 0; i < 300; ++i) Log::Info("SongMgr: line ", i, " of the captured log, long enough to wrap on a phone's narrow screen");
    console->GetGameObject().SetActive(false);
    const Figures hidden = Measure(driver, window, frames);
    console->GetGameObject().SetActive(true);
    console->SetOpen(false);
    const Figures folded = Measure(driver, window, frames);
    console->SetOpen(true);
    const Figures open = Measure(driver, window, frames);
    Log::SetStderr(true);

    std::printf("console_draw: %dx%d, %d frames each, %d entries a page\n", width, height, frames, console->limitLog);
    const std::pair<const char*, Figures> rows[] = {{"no console", none}, {"hidden", hidden}, {"folded", folded}, {"open", open}};
    for (const auto& [name, f] : rows)
        std::printf("  %-10s p50 %.3f ms  p99 %.3f ms  (p50 %+.3f ms over no console; its GL draw p50 %.3f ms)\n", name,
                    f.p50, f.p99, f.p50 - none.p50, f.drawP50);
    SceneManager::UnloadAll();
    return 0;
}
