/*
 * Keeps an ordered list of toggles that join and leave through Toggle::SetGroup, and turns a
 * choice into off and on calls on them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include "engine/ui/Toggle.h"

void ToggleGroup::Select(int index)
{
    if (index < 0 || index >= static_cast<int>(mToggles.size())) return;
    // Set first, so toggle listeners already read the new index.
    mSelected = index;
    // Off first, then on: a listener of the new tab sees the old one already off.
    for (int i = 0; i < static_cast<int>(mToggles.size()); ++i)
        if (i != index) mToggles[static_cast<size_t>(i)]->SetIsOn(false);
    mToggles[static_cast<size_t>(index)]->SetIsOn(true);
    mOnSelect.Raise(index);
}

void ToggleGroup::Select(Toggle& toggle)
{
    auto it = std::find(mToggles.begin(), mToggles.end(), &toggle);
    if (it != mToggles.end()) Select(static_cast<int>(it - mToggles.begin()));
}

void ToggleGroup::OnDestroy()
{
    // Cleared directly, because SetGroup would call Leave and erase from the list being walked.
    for (Toggle* toggle : mToggles) toggle->mGroup = nullptr;
    mToggles.clear();
}

void ToggleGroup::Join(Toggle& toggle) { mToggles.push_back(&toggle); }

void ToggleGroup::Leave(Toggle& toggle)
{
    auto it = std::find(mToggles.begin(), mToggles.end(), &toggle);
    if (it == mToggles.end()) return;
    const int index = static_cast<int>(it - mToggles.begin());
    mToggles.erase(it);
    // Keeps the selection on the same toggle: with index 2 selected, removing 0 makes it 1.
    // Removing the selected one leaves none, without notifying.
    if (mSelected == index) mSelected = -1;
    else if (mSelected > index) --mSelected;
}
