// menu_draw — the real main menu with the shipped song list, drawn by the app's UI renderer on an offscreen
// window, while a UI script flings the list up and down; each frame (the engine's frame, the draw list, the GL
// draw and glFinish, as llvmpipe rasterises on the flush) is timed and p50/p95/p99 printed. The menu without a
// session behind it: no preview sound, so its disk does not pulse. Usage: menu_draw [WIDTHxHEIGHT] [FLINGS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <epoxy/gl.h>
#include "app/AppFonts.h"
#include "app/platform/Window.h"
#include "app/render/Font.h"
#include "app/render/UiIcons.h"
#include "app/render/UiRenderer.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/SettingsStore.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SelectSong.h"
#include "game/screens/UiScript.h"
#include "game/session/GameMgr.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

MainMenu* BuildMenu(Scene& scene, SettingsStore& store)
{
    const std::optional<std::string> catalogue = Files::ReadText(TUMBLEROO_SOURCE_DIR "/resources/Songs.json");
    if (!catalogue || !store.Open(":memory:")) return nullptr;
    GameObject* data = scene.CreateGameObject("Data");
    auto* songs = data->AddComponent<SongMgr>();
    auto* shop = data->AddComponent<ShopMgr>();
    auto* profile = data->AddComponent<ProfileMgr>();
    if (!songs->LoadSong(*catalogue)) return nullptr;
    profile->SongMgr = songs;
    profile->ShopMgr = shop;
    profile->SetSettingsStore(&store);
    profile->Init();
    profile->SetFirstLaunch(false);
    GameMgr* game = GameMgr::Instance();
    game->SongMgr = songs;
    game->ShopMgr = shop;
    game->ProfileMgr = profile;
    Canvas* canvas = Canvas::Create(scene, "Canvas");
    MainMenu* menu = MainMenu::Build(canvas->GetTransform());
    menu->CreateSongList(songs->GetSongs());
    menu->GetGameObject().SetActive(true);
    return menu;
}

std::string Flings(int count)
{
    std::string json = "[{\"wait\": 0.5}";
    for (int i = 0; i < count; ++i)
        json += ", {\"drag\": {\"from\": [540, 500], \"to\": [540, 1400], \"seconds\": 0.3}}, {\"wait\": 0.5},"
                " {\"drag\": {\"from\": [540, 1400], \"to\": [540, 500], \"seconds\": 0.3}}, {\"wait\": 0.5}";
    return json + "]";
}

} // namespace

int main(int argc, char** argv)
{
    int width = 540, height = 960, flings = 30;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &width, &height);
    if (argc > 2) flings = std::max(1, std::atoi(argv[2]));
    Window window;
    Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.vsync = false;
    Font font;
    UiRenderer renderer;
    const AppFonts::Paths fonts = AppFonts::Find();
    if (!window.Open(settings) || !font.Load(fonts.primary, fonts.fallback) || !renderer.Init(font)) return 1;
    Text::SetMetrics(&renderer);
    UiIcons::Register(renderer);

    FrameDriver driver;
    Tweens::Install(driver);
    EventSystem::Install(driver);
    Scene& scene = SceneManager::LoadScene("Bench");
    SettingsStore store;
    if (!BuildMenu(scene, store)) {
        std::fprintf(stderr, "menu_draw: the main menu cannot be built from the shipped catalogue\n");
        return 1;
    }
    std::string error;
    std::optional<std::vector<UiScript::Step>> steps = UiScript::Parse(Flings(flings), error);
    if (!steps) return 1;
    UiScript script(std::move(*steps));
    driver.SetInputSource(&script);
    driver.AddLogicEndHook([&] { script.Advance(FRAME); });
    UiDrawList list;
    const PixelRect& viewport = window.GameViewport();
    driver.SetDrawHook([&] {
        glViewport(0, 0, window.DrawableSize().x, window.DrawableSize().y);
        glClearColor(0.1f, 0.05f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        list.Clear();
        Canvas::BuildAll(list);
        renderer.Draw(list, {viewport.x, viewport.y}, {viewport.width, viewport.height});
        glFinish();
    });

    driver.RunFrames(30, FRAME);             // glyphs baked, the list laid out: not the steady frame
    // How far the list's content travelled: a fling that missed the list would measure an idle menu.
    ScrollView* scroll = scene.FindObjectOfType<ScrollView>();
    float lowest = 1e9f, highest = -1e9f;
    std::vector<double> ms;
    while (!script.IsFinished()) {
        const auto start = std::chrono::steady_clock::now();
        driver.RunFrame(FRAME);
        window.Swap();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (scroll && scroll->Content) {
            lowest = std::min(lowest, scroll->Content->GetAnchoredPosition().y);
            highest = std::max(highest, scroll->Content->GetAnchoredPosition().y);
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    std::printf("menu_draw: %dx%d, %d flings, %zu frames, %zu draw commands: p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, "
                "max %.2f ms; the list travelled %.0f units\n", width, height, flings, ms.size(), list.Size(), at(0.50),
                at(0.95), at(0.99), ms.back(), scroll ? highest - lowest : 0.0f);
    SelectSong::ResetSongLoading();
    Text::SetMetrics(nullptr);
    Tweens::Clear();
    EventSystem::Reset();
    SceneManager::UnloadAll();
    return script.GetState() == UiScript::STATE::DONE ? 0 : 1;
}
