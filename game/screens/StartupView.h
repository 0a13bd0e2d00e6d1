// StartupView — the start-up view "Init": the game's title over the sky with a turning wheel while Init applies
// the remote configuration and builds the menus. The screen graph shows it first and leaves it on
// "init_completed".
//
// Names: "Init" (the view), "Title", "LoadingIcon".
#pragma once

class Init;
class RectTransform;
class Transform;

namespace StartupView {
// The title over the sky with the wheel, filling `root`: the splash shows the same picture, so the hand-over to
// the main scene does not jump.
void BuildPicture(RectTransform& root);
Init* Build(Transform& canvasRoot);          // the view starts active: the graph's first view
}
