// ConsoleLayer — the console's input and drawing (see ConsoleLayer.h).
// Index: [SECTION] Set-up · Input · Drawing
#include "app/render/ConsoleLayer.h"

#include <algorithm>
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include "app/platform/SdlInput.h"
#include "app/platform/Window.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/devtools/GMCommandMobileConsole.h"

namespace {

// Lets a Dear ImGui console share the game's input and draws it with OpenGL ES. Poll sits between
// the base input source and the game: it reads into mRaw, passes pointer and keys to the GUI, and
// withholds from the frame what the console claims. Draw renders the GUI frame finished last and
// stores the viewport height that the next Poll needs to flip the pointer. Init comes first and
// needs a current GL context; until mContext exists the console counts as hidden and Draw does
// nothing.
constexpr float FONT_UNITS = 30.0f;       // the console's text height in reference units

// Latin, its supplement and the punctuation and arrows the game's log lines use.
constexpr ImWchar GLYPHS[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x25A0, 0x25FF, 0};

// Maps GUI pixels, counted from the top left, to clip space and turns y over: on a 540 x 960
// display (270, 0) becomes (0, 1), the middle of the top edge.
const char* CONSOLE_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uDisplay;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uDisplay.x * 2.0 - 1.0, 1.0 - aPosition.y / uDisplay.y * 2.0, 0.0, 1.0);
}
)";

const char* CONSOLE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uAtlas, vUv); }
)";

const char* GetClipboard(void*)
{
    // The GUI gets a bare pointer and does not free it, so the text stays in a static that holds
    // until the next call; SDL's own copy is freed here.
    static std::string text;
    char* got = SDL_GetClipboardText();
    text = got ? got : "";
    SDL_free(got);
    return text.c_str();
}

void SetClipboard(void*, const char* text) { SDL_SetClipboardText(text); }

} // namespace

// [SECTION] Set-up

ConsoleLayer::~ConsoleLayer()
{
    // These deletes need the GL context still current, so the layer has to go before the window
    // closes. Names that are still 0 after a failed Init are skipped.
    if (mVao) glDeleteVertexArrays(1, &mVao);
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mEbo) glDeleteBuffers(1, &mEbo);
    if (mContext) ImGui::DestroyContext(mContext);
}

bool ConsoleLayer::Init(const std::string& fontPath, float canvasScale)
{
    // The program is built first, so a shader failure returns before any GUI context or buffer is
    // made.
    if (!mProgram.Build("console", CONSOLE_VS, CONSOLE_FS)) return false;
    mContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;             // nothing written beside the game: the window's place is fixed
    io.LogFilename = nullptr;
    io.BackendPlatformName = "tumbleroo";
    io.BackendRendererName = "tumbleroo-gles3";
    io.ConfigInputTextCursorBlink = true;
    io.SetClipboardTextFn = SetClipboard;
    io.GetClipboardTextFn = GetClipboard;
    const std::pair<ImGuiKey_, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB}, {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT}, {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP}, {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN}, {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME}, {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT}, {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE}, {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN}, {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER}, {ImGuiKey_A, SDL_SCANCODE_A}, {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V}, {ImGuiKey_X, SDL_SCANCODE_X}, {ImGuiKey_Y, SDL_SCANCODE_Y}, {ImGuiKey_Z, SDL_SCANCODE_Z}};
    // KeyMap holds indices into KeysDown, and FeedKeys fills KeysDown by SDL scancode; both sides
    // must keep the same numbering. The letters serve the text field's shortcuts, such as copy and
    // paste.
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
    mFontPath = fontPath;
    BuildFont(canvasScale);

    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    glGenBuffers(1, &mEbo);
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // The element buffer binding belongs to the vertex array, so it is made while mVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    // The colour is four bytes, normalised on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

// The atlas is baked at the display's pixel size (no blurry scaling), the skin's sizes follow.
void ConsoleLayer::BuildFont(float canvasScale)
{
    mScale = canvasScale;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // At scale 0.5 the text is 30 * 0.5 = 15 pixels high; at 0.25 the rounded 8 is raised to 10,
    // which keeps it legible.
    const float pixels = std::max(10.0f, std::round(FONT_UNITS * canvasScale));
    ImFontConfig config;
    config.OversampleH = 2;
    if (mFontPath.empty() || !io.Fonts->AddFontFromFileTTF(mFontPath.c_str(), pixels, &config, GLYPHS)) {
        if (!mFontPath.empty()) Log::Warning("ConsoleLayer: cannot read the font ", mFontPath, "; using the built-in one");
        ImFontConfig fallback;
        fallback.SizePixels = pixels;
        io.Fonts->AddFontDefault(&fallback);
    }
    unsigned char* pixelsRgba = nullptr;
    int width = 0, height = 0;
    // This bakes the atlas and returns a pointer the atlas owns, so the upload has to come before
    // ClearTexData.
    io.Fonts->GetTexDataAsRGBA32(&pixelsRgba, &width, &height);
    // Uploaded as the atlas lies: its first row is v = 0, as the GUI's coordinates expect.
    mFontTexture.Upload(width, height, GlTexture::FORMAT::RGBA8, pixelsRgba, true);
    // Only a marker: Draw binds mFontTexture for the whole pass and does not look at the id.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    io.Fonts->ClearTexData();
    GMCommandMobileConsole::ApplySkin(canvasScale);
}

// [SECTION] Input

bool ConsoleLayer::IsShown() const { return mContext && mConsole && mConsole->GetGameObject().IsActiveInHierarchy(); }

void ConsoleLayer::Poll(InputFrame& frame)
{
    // mRaw lives from poll to poll, so last frame's one-shot flags are cleared before the base
    // source adds new ones; position and held state carry over.
    mRaw.pointerDown = mRaw.pointerUp = mRaw.backDown = false;
    if (mBase) mBase->Poll(mRaw);
    const uint32_t keysDown = frame.keysDown;
    frame = mRaw;
    frame.keysDown = keysDown;            // the engine derives these after the poll
    const bool shown = IsShown();
    // Testing shown first keeps GetIO from being reached without a context, and hiding the console
    // also ends the capture.
    if (mKeyboard) mKeyboard->SetTextCapture(shown && ImGui::GetIO().WantTextInput);
    if (!shown) {
        mCaptured = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 at(mRaw.position.x, mViewportHeight - mRaw.position.y);   // the GUI counts from the top left
    io.MousePos = at;
    io.MouseDown[0] = mRaw.pointerHeld;
    // The GUI needs a time step above zero, so a zero one becomes a millisecond. Unscaled time
    // keeps the cursor blinking when game time is slowed or stopped.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1.0f / 1000.0f);
    // Decided at the press and kept until release: a drag begun on the console stays with it after
    // leaving its area, and one begun in the game is not taken over.
    if (mRaw.pointerDown) mCaptured = mConsole->Covers(at.x, at.y);
    if (mCaptured) {
        frame.pointerDown = frame.pointerHeld = frame.pointerUp = false;
        frame.touchCount = 0;
        // Dropped only after the flags above are cleared, so the game does not see the release of
        // a press it never got.
        if (!mRaw.pointerHeld) mCaptured = false;
    }
    FeedKeys();
    // Typing in the field is not steering: only the console's own key gets through.
    if (io.WantTextInput) {
        frame.keysHeld &= KeyBit(KEY::CONSOLE);
        frame.backDown = false;
    }
}

void ConsoleLayer::FeedKeys()
{
    if (!mKeyboard) return;
    ImGuiIO& io = ImGui::GetIO();
    for (const SdlInput::KeyEvent& key : mKeyboard->TakeKeyEvents())
        if (key.scancode >= 0 && key.scancode < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[key.scancode] = key.down;
    // Modifiers come from SDL's current state rather than the events, so a Ctrl held since before
    // the capture began still counts.
    const SDL_Keymod mods = SDL_GetModState();
    io.KeyCtrl = (mods & KMOD_CTRL) != 0;
    io.KeyShift = (mods & KMOD_SHIFT) != 0;
    io.KeyAlt = (mods & KMOD_ALT) != 0;
    io.KeySuper = (mods & KMOD_GUI) != 0;
    std::string text = mKeyboard->TakeText();
    std::erase(text, '`');                // the key that closes the console is no text
    if (!text.empty()) io.AddInputCharactersUTF8(text.c_str());
}

// [SECTION] Drawing

void ConsoleLayer::Draw(const PixelRect& vp, float canvasScale)
{
    if (!mContext) return;
    ImGuiIO& io = ImGui::GetIO();
    mViewportHeight = static_cast<float>(vp.height);
    io.DisplaySize = ImVec2(static_cast<float>(vp.width), static_cast<float>(vp.height));
    ImDrawData* data = ImGui::GetDrawData();
    const int frame = ImGui::GetFrameCount();
    // A GUI frame is drawn once; if no newer one was finished since, its number equals mDrawnFrame
    // and the pass is skipped.
    const bool built = IsShown() && data && data->Valid && frame != mDrawnFrame;
    if (built) {
        mDrawnFrame = frame;
        glViewport(vp.x, vp.y, vp.width, vp.height);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_SCISSOR_TEST);
        mProgram.Use();
        mProgram.Set("uDisplay", glm::vec2(io.DisplaySize.x, io.DisplaySize.y));
        mProgram.Set("uAtlas", 0);
        mFontTexture.Bind(0);
        glBindVertexArray(mVao);
        glBindBuffer(GL_ARRAY_BUFFER, mVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEbo);
        constexpr GLenum INDEX_TYPE = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            // Each list replaces the contents of both buffers; the attribute set-up from Init
            // still holds because the buffer names stay the same.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                         list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                         list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                if (cmd.UserCallback) continue;          // the console adds none
                const ImVec4 clip = cmd.ClipRect;
                // An empty clip shows nothing, and a negative size would be a GL error in
                // glScissor.
                if (clip.z <= clip.x || clip.w <= clip.y) continue;
                // Scissor boxes count from the bottom left, so the clip's lower edge is turned
                // over: with a height of 960 and vp.y of 40, a clip from 100 to 300 starts at 40 +
                // 660 = 700 and is 200 high.
                glScissor(vp.x + static_cast<int>(clip.x), vp.y + static_cast<int>(io.DisplaySize.y - clip.w),
                          static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
                // OpenGL ES 3.0 has no base vertex: each list's indices start at its first vertex.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), INDEX_TYPE,
                               reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
            }
        }
        glBindVertexArray(0);
        // Left on, the scissor would also cut later clears and draws to the last clip box.
        glDisable(GL_SCISSOR_TEST);
    }
    // A new scale bakes the glyphs afresh, between the GUI's frames.
    if (canvasScale != mScale) BuildFont(canvasScale);
}
