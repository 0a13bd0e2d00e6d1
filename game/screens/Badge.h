// Badge — the small red counter on a button (the shop's completed gifts): a number in a disc.
#pragma once
#include "engine/Component.h"

class Text;
class Transform;

class Badge : public Component {
public:
    // Builds the badge node named "Badge" at the top right corner of `parent`; it starts hidden.
    static Badge* Build(Transform& parent);

    void SetBadge(int count);                  // the text is the count

    // Scene fields.
    Text* BadgeNum = nullptr;

private:
    char mBuffer[16] = {};                     // formatting here keeps a per-frame refresh allocation-free
};
