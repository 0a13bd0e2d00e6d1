/*
 * Implements scope objects that pair each ImGui begin or push with its end or pop. The groups,
 * areas and scroll views also keep an entry in one shared stack, whose top tells Next() whether
 * the coming item belongs on the same line. Scopes must therefore close innermost first, as C++
 * block scopes do by themselves.
 */
#include "game/devtools/Layout.h"

#include <vector>
#include <imgui_internal.h>

namespace {

struct Group {
    bool horizontal = false;
    int items = 0;
};

// The open groups of the frame being built, innermost last (main thread only, as the GUI is).
std::vector<Group>& Groups()
{
    static std::vector<Group> groups;
    return groups;
}

// Returns how many colours were pushed, because the closing side has to pop exactly that many.
int PushStyle(const Layout::Style& style)
{
    int pushed = 0;
    if (style.text) {
        ImGui::PushStyleColor(ImGuiCol_Text, *style.text);
        ++pushed;
    }
    if (style.button) {
        ImGui::PushStyleColor(ImGuiCol_Button, *style.button);
        ++pushed;
    }
    return pushed;
}

void OpenGroup(bool horizontal, const Layout::Options& options)
{
    // Runs before the new entry is pushed, so the nested group counts as one item of the group
    // around it.
    Layout::Next();
    ImGui::BeginGroup();
    ImGui::PushItemWidth(options.width > 0.0f ? options.width : ImGui::CalcItemWidth());
    Groups().push_back({horizontal, 0});
}

void CloseGroup(int pushed)
{
    if (!Groups().empty()) Groups().pop_back();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    if (pushed) ImGui::PopStyleColor(pushed);
}

} // namespace

namespace Layout {

void Scope::Dispose()
{
    if (!mOpen) return;
    // Cleared before Close, so a repeated call does nothing. Derived destructors call Dispose
    // themselves, since a base destructor can no longer reach their Close.
    mOpen = false;
    Close();
}

void Next()
{
    std::vector<Group>& groups = Groups();
    if (groups.empty()) return;
    Group& group = groups.back();
    // The first item of a row starts the line and only later ones join it: with three items,
    // SameLine runs twice.
    if (group.horizontal && group.items > 0) ImGui::SameLine();
    ++group.items;
}

Horizontal::Horizontal(const Style& style, const Options& options) : mPushed(PushStyle(style)) { OpenGroup(true, options); }

void Horizontal::Close() { CloseGroup(mPushed); }

Vertical::Vertical(const Style& style, const Options& options) : mPushed(PushStyle(style)) { OpenGroup(false, options); }

void Vertical::Close() { CloseGroup(mPushed); }

Area::Area(ImVec2 min, ImVec2 size)
{
    const float key[4] = {min.x, min.y, size.x, size.y};
    ImGui::SetCursorPos(min);
    // The ID comes from the rectangle, so an area keeps its identity between frames while its
    // position and size stay the same.
    ImGui::BeginChild(ImHashData(key, sizeof(key), ImGui::GetID("##area")), size, false, ImGuiWindowFlags_NoBackground);
    Groups().push_back({false, 0});
}

void Area::Close()
{
    if (!Groups().empty()) Groups().pop_back();
    ImGui::EndChild();
}

namespace Scroll {

ScrollView::ScrollView(ImVec2& scrollPosition, const ScrollOptions& o, const char* id) : mPosition(&scrollPosition)
{
    Next();
    if (o.scrollbar) {
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, *o.scrollbar);
        ++mPushed;
    }
    if (o.background) {
        ImGui::PushStyleColor(ImGuiCol_ChildBg, *o.background);
        ++mPushed;
    }
    ImGuiWindowFlags flags = 0;
    if (o.alwaysShowHorizontal) flags |= ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    if (o.alwaysShowVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
    ImGui::BeginChild(id, ImVec2(o.options.width, o.options.height), false, flags);
    // Only a change made by the caller moves the view: the wheel and drags of this frame stay.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID keyX = ImGui::GetID("##x"), keyY = ImGui::GetID("##y");
    // The storage holds the position written at the last close, so a difference means the caller
    // changed it since. It belongs to the child just begun, which keeps regions apart.
    if (storage->GetFloat(keyX, 0.0f) != scrollPosition.x) ImGui::SetScrollX(scrollPosition.x);
    if (storage->GetFloat(keyY, 0.0f) != scrollPosition.y) ImGui::SetScrollY(scrollPosition.y);
    Groups().push_back({false, 0});
}

void ScrollView::Close()
{
    if (!Groups().empty()) Groups().pop_back();
    // Must be read before EndChild, while the region is still the current window.
    const ImVec2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    ImGuiStorage* storage = ImGui::GetStateStorage();
    storage->SetFloat(ImGui::GetID("##x"), now.x);
    storage->SetFloat(ImGui::GetID("##y"), now.y);
    *mPosition = now;
    ImGui::EndChild();
    if (mPushed) ImGui::PopStyleColor(mPushed);
}

} // namespace Scroll

AlignToCenter::AlignToCenter(const char* id) : mId(ImGui::GetID(id))
{
    Next();
    const float width = ImGui::GetStateStorage()->GetFloat(mId, 0.0f);
    const float room = ImGui::GetContentRegionAvail().x;
    // Uses last frame's width, as this frame's is not known yet: 400 of room and a width of 100
    // shift it by 150. The first frame has no width and stays at the left.
    if (width > 0.0f && room > width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 0.5f * (room - width));
    ImGui::BeginGroup();
    Groups().push_back({true, 0});
}

void AlignToCenter::Close()
{
    if (!Groups().empty()) Groups().pop_back();
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so this is its full width, kept for the
    // next frame.
    ImGui::GetStateStorage()->SetFloat(mId, ImGui::GetItemRectSize().x);
}

SetColor::SetColor(const ImVec4& color) { ImGui::PushStyleColor(ImGuiCol_Text, color); }

void SetColor::Close() { ImGui::PopStyleColor(); }

GUIEnabled::GUIEnabled(bool enabled) { ImGui::BeginDisabled(!enabled); }

void GUIEnabled::Close() { ImGui::EndDisabled(); }

} // namespace Layout
