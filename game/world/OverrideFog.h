// OverrideFog — on a camera's object: that camera draws without the scene's fog (the background layer behind
// the road), and the setting is given back as it was once the camera has drawn.
#pragma once
#include "engine/Component.h"

class OverrideFog : public Component {
public:
    void OnPreRender() override;
    void OnPostRender() override;

private:
    bool mIsFog = false;          // the fog setting saved before drawing
};
