// Layout — scope objects for the console's immediate-mode GUI: each opens a group when made and closes it when
// disposed, once (a second Dispose, and the destructor after one, do nothing), so a window's groups always
// balance. Items inside a Horizontal call Layout::Next() before each to stay on one line.
#pragma once
#include <optional>
#include <imgui.h>

namespace Layout {

// Sizes: a group's width is its items' width; a scroll view's, its own (0: the room left).
struct Options {
    float width = 0.0f;
    float height = 0.0f;
};
// Colours a group's items take while it is open.
struct Style {
    std::optional<ImVec4> text;
    std::optional<ImVec4> button;
};

class Scope {
public:
    virtual ~Scope() = default;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void Dispose();
    bool IsDisposed() const { return !mOpen; }

protected:
    Scope() = default;
    virtual void Close() = 0;

private:
    bool mOpen = true;
};

// Before each item of the innermost group: on the same line when that group is horizontal and holds an item.
void Next();

class Horizontal final : public Scope {
public:
    Horizontal() : Horizontal(Style{}, Options{}) {}
    explicit Horizontal(const Options& options) : Horizontal(Style{}, options) {}
    Horizontal(const Style& style, const Options& options);
    ~Horizontal() override { Dispose(); }

private:
    void Close() override;
    int mPushed = 0;
};

class Vertical final : public Scope {
public:
    Vertical() : Vertical(Style{}, Options{}) {}
    explicit Vertical(const Options& options) : Vertical(Style{}, options) {}
    Vertical(const Style& style, const Options& options);
    ~Vertical() override { Dispose(); }

private:
    void Close() override;
    int mPushed = 0;
};

// A region at `min` (pixels from the window's top left) of `size`.
class Area final : public Scope {
public:
    Area(ImVec2 min, ImVec2 size);
    ~Area() override { Dispose(); }

private:
    void Close() override;
};

namespace Scroll {
struct ScrollOptions {
    bool alwaysShowHorizontal = false;    // else its lines wrap: no horizontal bar
    bool alwaysShowVertical = false;
    std::optional<ImVec4> scrollbar;      // the bar's grab colour
    std::optional<ImVec4> background;
    Options options;
};
// A scrolling region; the caller's position is read when it opens (a change of the caller's scrolls it) and
// the region's position is written back when it closes.
class ScrollView final : public Scope {
public:
    explicit ScrollView(ImVec2& scrollPosition, const ScrollOptions& options = {}, const char* id = "##scroll");
    ~ScrollView() override { Dispose(); }

private:
    void Close() override;
    ImVec2* mPosition;
    int mPushed = 0;
};
} // namespace Scroll

// Centres what it holds on the room left of the line, by the width it took last frame.
class AlignToCenter final : public Scope {
public:
    explicit AlignToCenter(const char* id = "##center");
    ~AlignToCenter() override { Dispose(); }

private:
    void Close() override;
    ImGuiID mId;
};

// The items' text colour while open; the previous one comes back on close.
class SetColor final : public Scope {
public:
    explicit SetColor(const ImVec4& color);
    ~SetColor() override { Dispose(); }

private:
    void Close() override;
};

// Whether the items answer while open; the previous state comes back on close.
class GUIEnabled final : public Scope {
public:
    explicit GUIEnabled(bool enabled);
    ~GUIEnabled() override { Dispose(); }

private:
    void Close() override;
};

} // namespace Layout
