// Icons — the sprite ids of the screens' icons. The app rasterises each one into the UI renderer at start
// (app/render/UiIcons); headless, an id is only a number on an Image.
#pragma once

enum ICON : int {
    ICON_NONE = 0,
    ICON_PLAY,            // a right-pointing triangle
    ICON_STAR,            // a five-point star
    ICON_FRAME,           // a white rounded frame with a hollow middle, for nine-slice ribbons
    // hud and results
    ICON_PAUSE,           // two upright bars
    ICON_HOME,            // a house
    ICON_RETRY,           // a circular arrow
    ICON_NEXT,            // a double chevron pointing right
    ICON_SHARE,           // three linked dots
    ICON_VIDEO,           // a play triangle in a rounded screen
    ICON_HAND,            // a pointing hand: the touch-to-play hint
    ICON_BALL,            // ICON_BALL + a ball style (BallLooks): the ball in its colours, shaded, not tinted
    ICON_BALL_LAST = ICON_BALL + 14,
    // menu
    ICON_SPINNER,         // an open ring, turned while something loads
    ICON_LOCK,            // a padlock
    ICON_SHOP,            // a shopping bag with a handle
    ICON_NOTE,            // a music note (a quaver)
    ICON_TROPHY,          // a cup on a foot, for challenges
    // song import: the file browser and the delete confirmation
    ICON_FOLDER,          // a folder with a tab
    ICON_FOLDER_UP,       // an arrow pointing up and back: the parent folder
    ICON_SEARCH,          // a magnifying glass
    ICON_TRASH,           // a bin with a lid
    // desktop settings
    ICON_GEAR,            // a cog wheel: the settings
    ICON_SPEAKER,         // a loudspeaker with sound waves: the effects volume
    ICON_SCREEN,          // a monitor: full screen and vertical sync
    ICON_CLOCK,           // a clock face: the audio offset
    // audio sync
    ICON_METRONOME,       // a metronome: a tapered body with its arm swung to one side
    // lucky event
    ICON_KEY,             // a key lying on its side: a round bow on the left, the bit's two teeth on the right
    // ball shop and progress gift
    ICON_GIFT,            // a gift box with a ribbon and a bow
    ICON_CHECK,           // a check mark: the chosen ball
    ICON_COUNT            // new icons go above this line and get a shape in app/render/UiIcons.cpp
};
