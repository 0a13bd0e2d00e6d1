// Screen — the size of the drawable area in pixels, set by the app (or a test) and read by cameras and the UI.
#pragma once

class Screen {
public:
    static int Width() { return sWidth; }
    static int Height() { return sHeight; }
    static void SetSize(int width, int height) { sWidth = width > 0 ? width : 1; sHeight = height > 0 ? height : 1; }
    static float Dpi() { return sDpi; }
    static void SetDpi(float dpi) { sDpi = dpi; }

private:
    static inline int sWidth = 1080;
    static inline int sHeight = 1920;
    static inline float sDpi = 160.0f;
};
