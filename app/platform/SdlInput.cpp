#include "app/platform/SdlInput.h"

#include <SDL2/SDL.h>
#include "app/platform/Window.h"
#include "engine/Application.h"

void SdlInput::Poll(InputFrame& frame)
{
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
                SDL_free(event.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) mWindow.OnResized();
            break;
        case SDL_KEYDOWN:
            mAnyPress = mAnyPress || !event.key.repeat;
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                frame.backDown = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            mAnyPress = true;
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mFinger >= 0) break;
            mMouseDown = true;
            Press(frame, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || mFinger >= 0) break;
            Move(frame, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mMouseDown) break;
            mMouseDown = false;
            Release(frame, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_FINGERDOWN:
            mAnyPress = true;
            if (mFinger >= 0 || mMouseDown) break;
            mFinger = static_cast<int64_t>(event.tfinger.fingerId);
            Press(frame, glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(mWindow.WindowSize()));
            break;
        case SDL_FINGERMOTION:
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
}

bool SdlInput::TakeAnyPress()
{
    const bool pressed = mAnyPress;
    mAnyPress = false;
    return pressed;
}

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
    if (frame.pointerDown) {
        mReleaseNextFrame = true;   // pressed and released within one frame: report the release next frame
        return;
    }
    frame.pointerHeld = false;
    frame.pointerUp = true;
    frame.touchCount = 0;
}
