/*
 * Drains SDL's event queue into an InputFrame, once per Poll. Keyboard, tapped keys and gamepad
 * are held as separate bit masks and joined at the end, while the mouse and one finger share a
 * single pointer through Press, Move and Release. Poll reads pointerHeld and keysHeld as the last
 * call left them and does not clear pointerDown, pointerUp or backDown, so the caller has to reset
 * those three between frames. Toggles and presses that are not part of the frame stay latched
 * until their Take method reads them.
 */
#include "app/platform/SdlInput.h"

#include <SDL2/SDL.h>
#include "app/platform/Window.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace {

// On false `out` is left unwritten, and Poll passes in an uninitialised variable, so the result
// must be checked before `out` is used.
bool PadButton(uint8_t sdlButton, GamepadKeys::BUTTON& out)
{
    using B = GamepadKeys::BUTTON;
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: out = B::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = B::B; return true;
    case SDL_CONTROLLER_BUTTON_START: out = B::START; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = B::DPAD_LEFT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = B::DPAD_RIGHT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = B::DPAD_UP; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = B::DPAD_DOWN; return true;
    default: return false;
    }
}

// Full right, 32767, gives exactly 1; full left, -32768, lands a hair below -1, and nothing is
// clamped here.
float Axis(int16_t value) { return static_cast<float>(value) / 32767.0f; }

} // namespace

SdlInput::~SdlInput() { CloseControllers(); }

// An unmapped key gives 0, which callers can OR into a mask or clear from it without changing
// anything.
uint32_t SdlInput::KeyFor(int32_t sdlKey)
{
    switch (sdlKey) {
    case SDLK_LEFT: case SDLK_a: return KeyBit(KEY::LEFT);
    case SDLK_RIGHT: case SDLK_d: return KeyBit(KEY::RIGHT);
    case SDLK_UP: case SDLK_w: return KeyBit(KEY::UP);
    case SDLK_DOWN: case SDLK_s: return KeyBit(KEY::DOWN);
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: return KeyBit(KEY::CONFIRM);
    case SDLK_p: return KeyBit(KEY::PAUSE);
    case SDLK_BACKQUOTE: return KeyBit(KEY::CONSOLE);
    default: return 0;
    }
}

void SdlInput::OpenController(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("SdlInput: a game controller did not open (", SDL_GetError(), ")");
        return;
    }
    // A device index shifts as pads come and go, but the instance id stays with a pad while it is
    // connected, so pads are compared by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (void* open : mControllers)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(open))) == id) {
            // SDL counts the opens of a pad, so this close gives back the second open and leaves
            // the stored handle valid.
            SDL_GameControllerClose(pad);       // the same pad, reported again
            return;
        }
    mControllers.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    Log::Info("SdlInput: game controller '", name ? name : "?", "' steers and walks the menus");
}

// Pads are closed before the subsystem that owns them stops. The cleared list and flag make a
// second call do nothing.
void SdlInput::CloseControllers()
{
    for (void* pad : mControllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    mControllers.clear();
    if (mControllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    mControllersStarted = false;
}

// Reading clears the flag, so two presses of F11 between two calls count as one toggle.
bool SdlInput::TakeFullscreenToggle()
{
    const bool toggle = mFullscreenToggle;
    mFullscreenToggle = false;
    return toggle;
}

bool SdlInput::TakeWindowChanged()
{
    const bool changed = mWindowChanged;
    mWindowChanged = false;
    return changed;
}

void SdlInput::Poll(InputFrame& frame)
{
    if (!mControllersStarted && !mWindow.IsOffscreen()) {
        // Controllers plugged in before the start arrive as "added" events once the subsystem runs. Headless
        // runs (the demo, the scripts) have no one holding a pad.
        mControllersStarted = true;
        // The flag is already set by now, so a failed start is logged once and not tried again on
        // the next frame.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Info("SdlInput: no game controllers (", SDL_GetError(), ")");
    }
    mTapped = 0;
    // Delivers a release that was put off by the last Poll, before new events are read, so that a
    // fresh press in this frame still starts from an unheld pointer.
    if (mReleaseNextFrame) {
        mReleaseNextFrame = false;
        frame.pointerHeld = false;
        frame.pointerUp = true;
        frame.touchCount = 0;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            mQuit = true;
            Application::Quit();
            break;
        case SDL_DROPFILE:
            if (event.drop.file) {
                mDroppedFiles.emplace_back(event.drop.file);
                // SDL leaves freeing the path to whoever takes the event.
                SDL_free(event.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED also arrives when the program itself resizes the window, not just when
            // the player drags it.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) mWindow.OnResized();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED)
                mWindowChanged = true;
            break;
        case SDL_TEXTINPUT:
            if (mTextCapture) mText += event.text.text;
            break;
        case SDL_KEYDOWN:
            // Text capture gets the repeats too, so it sees a key being held down; the game's keys
            // below stop at the first press.
            if (mTextCapture) mKeyEvents.push_back({static_cast<int>(event.key.keysym.scancode), true});
            mAnyPress = mAnyPress || !event.key.repeat;
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) frame.backDown = true;
            if (event.key.keysym.sym == SDLK_F11) mFullscreenToggle = true;
            mKeyboard |= KeyFor(event.key.keysym.sym);
            break;
        case SDL_KEYUP: {
            if (mTextCapture) mKeyEvents.push_back({static_cast<int>(event.key.keysym.scancode), false});
            const uint32_t key = KeyFor(event.key.keysym.sym);
            // keysHeld still has last frame's value here. If LEFT goes down and up within this
            // Poll, mKeyboard ends without it, but mTapped shows it for one frame. A key held
            // since earlier is already in keysHeld, so its release shows at once.
            if (key & ~frame.keysHeld & ~mTapped) mTapped |= key;  // down and up in one frame still counts once
            mKeyboard &= ~key;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < mControllers.size(); ++i) {
                auto* pad = static_cast<SDL_GameController*>(mControllers[i]);
                // A removal names the pad by instance id, while the "added" event above carries a
                // device index.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != event.cdevice.which) continue;
                SDL_GameControllerClose(pad);
                mControllers.erase(mControllers.begin() + static_cast<long>(i));
                mPad.Reset();        // nothing stays held by a pad that went
                break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            mAnyPress = mAnyPress || event.type == SDL_CONTROLLERBUTTONDOWN;
            GamepadKeys::BUTTON button;
            if (PadButton(event.cbutton.button, button)) mPad.SetButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // The event carries one axis, but SetStick needs both, so the two are read from
                // the pad itself.
                auto* pad = SDL_GameControllerFromInstanceID(event.caxis.which);
                if (!pad) break;
                // SDL's y grows downwards; the game's up is up.
                mPad.SetStick(Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                              -Axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            mAnyPress = true;
            // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; taking them would
            // count a touch twice. Whichever of mouse and finger pressed first owns the pointer
            // until it lets go.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mFinger >= 0) break;
            mMouseDown = true;
            Press(frame, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || mFinger >= 0) break;
            Move(frame, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            // Without mMouseDown, letting go of a button whose press was ignored would end a
            // finger's hold.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mMouseDown) break;
            mMouseDown = false;
            Release(frame, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_FINGERDOWN:
            mAnyPress = true;
            if (mFinger >= 0 || mMouseDown) break;
            mFinger = static_cast<int64_t>(event.tfinger.fingerId);
            // Finger positions run from 0 to 1 across the window: (0.5, 0.25) in an 800 by 600
            // window is the point (400, 150).
            Press(frame, glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(mWindow.WindowSize()));
            break;
        case SDL_FINGERMOTION:
            // Further fingers are ignored; with none down mFinger is -1.
            if (static_cast<int64_t>(event.tfinger.fingerId) != mFinger) break;
            Move(frame, glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(mWindow.WindowSize()));
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(event.tfinger.fingerId) != mFinger) break;
            mFinger = -1;
            Release(frame, glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(mWindow.WindowSize()));
            break;
        default:
            break;
        }
    }
    frame.keysHeld = mKeyboard | mTapped | mPad.Held();
}

void SdlInput::SetTextCapture(bool on)
{
    if (on == mTextCapture) return;
    mTextCapture = on;
    // A phone shows its keyboard while text is taken.
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
    // Cleared on both switches, so capture starts empty and nothing typed is left over after it
    // ends.
    mKeyEvents.clear();
    mText.clear();
}

bool SdlInput::TakeAnyPress()
{
    const bool pressed = mAnyPress;
    mAnyPress = false;
    return pressed;
}

// A second press within the same frame finds pointerHeld still true and cancels the release that
// was put off, so press, release, press reads as one continuing hold.
void SdlInput::Press(InputFrame& frame, glm::vec2 windowPoint)
{
    frame.position = mWindow.WindowPointToGame(windowPoint);
    if (!frame.pointerHeld) frame.pointerDown = true;
    frame.pointerHeld = true;
    frame.touchCount = 1;
    mReleaseNextFrame = false;
}

void SdlInput::Move(InputFrame& frame, glm::vec2 windowPoint)
{
    frame.position = mWindow.WindowPointToGame(windowPoint);
}

void SdlInput::Release(InputFrame& frame, glm::vec2 windowPoint)
{
    frame.position = mWindow.WindowPointToGame(windowPoint);
    // pointerDown still set means the press came in this same frame. Clearing pointerHeld now
    // would hide the tap from code that looks at held, so the frame stays pressed and the next
    // Poll reports the release.
    if (frame.pointerDown) {
        mReleaseNextFrame = true;   // pressed and released within one frame: report the release next frame
        return;
    }
    frame.pointerHeld = false;
    frame.pointerUp = true;
    frame.touchCount = 0;
}
