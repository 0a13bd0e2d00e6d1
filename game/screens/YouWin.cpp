// YouWin — the result view (see YouWin.h).
// Index: [SECTION] Builder · Life cycle · What the session calls · The suggested cell · Helpers
#include "game/screens/YouWin.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/SoundEffects.h"
#include "game/screens/SelectSong.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

namespace {

// Through the session's views, so the screen flow's listener and the graph hear it.
void Send(GameEventKey key) { GameMgr::Instance()->GetViews().SendGameEvent(key); }

// Stars that are not yet earned or revealed use this colour: Build starts every star with it,
// PlayStar replaces it with STAR_ON and ResetStars puts it back.
const Color STAR_DIM = Hex(0xFFFFFF, 0.28f);
// Diamond pill's x while the multiply button stands to its right. ShowMultiply moves the pill to x
// 0 when that button is hidden.
constexpr float DIAMONDS_BESIDE_MULTIPLY_X = -215.0f;

// Writes the prefix and then the digits into a stack buffer, so 25 with "+" gives "+25". An int
// needs at most 11 characters, sign included, which leaves 21 of the 32 for the prefix; memcpy
// does not check this, so a longer prefix needs a bigger buffer.
void SetNumber(Text& text, int value, std::string_view prefix = {})
{
    char buffer[32];
    std::memcpy(buffer, prefix.data(), prefix.size());
    const auto end = std::to_chars(buffer + prefix.size(), buffer + sizeof(buffer), value).ptr;
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    text.SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Works byte by byte on its own copy, so the caller's text stays as it was.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the cast to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// A round button with an icon that sends `event`.
template <typename E> Button* IconButton(Transform& parent, const char* name, glm::vec2 anchor, float diameter,
                                        glm::vec2 position, const Color& top, const Color& bottom, int icon, E event)
{
    Button* button = RoundButton(parent, name, anchor, diameter, position, top, bottom);
    // The icon takes 48% of the diameter: a 150 button gets a 72 icon.
    Icon(button->GetTransform(), icon, {0.5f, 0.5f}, glm::vec2(diameter * 0.48f), {0, 0}, Color::White());
    // The event is captured by value because the listener runs long after this call has returned.
    button->AddClickListener([event] { Send(event); });
    return button;
}

// A wide pill with an icon before its label that sends `event`.
template <typename E> Button* ActionPill(Transform& parent, const char* name, glm::vec2 position, const Color& top,
                                        const Color& bottom, int icon, const char* label, E event)
{
    // The pill gets an empty label of its own; the real one is added below, so that it can be
    // moved 45 to the right and leave room for the icon at the left end.
    Button* button = Pill(parent, name, {0.5f, 0.0f}, {620, 170}, position, top, bottom, "");
    Icon(button->GetTransform(), icon, {0.0f, 0.5f}, {86, 86}, {105, 0}, Color::White());
    Text* text = Label(button->GetTransform(), label, 64, Color::White());
    text->GetComponent<RectTransform>()->SetAnchoredPosition({45, 0});
    text->ShadowColor = Hex(0x000000, 0.25f);
    text->ShadowOffset = {0, -4};
    button->AddClickListener([event] { Send(event); });
    return button;
}

} // namespace

// [SECTION] Builder

YouWin* YouWin::Build(Transform& canvasRoot)
{
    // Builds the whole tree in code, fills the scene fields the other methods work on and leaves
    // the view inactive. Texts that depend on a result stay blank or zero here, since SetInfo
    // writes them for each result.
    RectTransform* root = Canvas::CreateNode(std::string(NAME), canvasRoot);
    root->Stretch();
    GameObject& object = root->GetGameObject();
    View* view = object.AddComponent<View>();
    view->Transition = View::TRANSITION::SCALE_FADE;
    YouWin* win = object.AddComponent<YouWin>();
    Transform& t = root->GetTransform();

    RectTransform* sky = Canvas::CreateNode("Sky", t);
    sky->Stretch();
    Panel(*sky, SKY_TOP, SKY_BOTTOM, 0, false);

    // Title and stars.
    RectTransform* title = Node(t, "Title", {0.5f, 1.0f}, {960, 130}, {0, -190});
    win->ObjectTitle = Label(title->GetTransform(), "", 84, Color::White());
    win->ObjectTitle->ShadowColor = Hex(0x12052E, 0.4f);
    win->ObjectTitle->ShadowOffset = {0, -7};
    RectTransform* stars = Node(t, "Stars", {0.5f, 1.0f}, {900, 300}, {0, -430});
    for (int i = 0; i < STAR_COUNT; ++i) {
        const bool middle = i == 1;
        // Stars sit at x -270, 0 and 270. The middle one is larger (270 against 220) and 50 higher
        // than its neighbours.
        const glm::vec2 at{(i - 1) * 270.0f, middle ? 30.0f : -20.0f};
        const float size = middle ? 270.0f : 220.0f;
        RectTransform* burst = Node(stars->GetTransform(), "Burst", {0.5f, 0.5f}, glm::vec2(size * 1.15f), at);
        Image* burstImage = burst->GetGameObject().AddComponent<Image>();
        burstImage->Shape = Image::SHAPE::CIRCLE;
        // Same tint as the flash in PlayStar but with alpha 0, so the burst stays invisible until
        // its star is revealed.
        burstImage->SetColor(Hex(0xFFE9A0, 0.0f));
        burstImage->RaycastTarget = false;
        // Bursts and stars share one index, which is also the index of the timers; PlayStar and
        // ResetStars count on that.
        win->StarBursts[static_cast<size_t>(i)] = burstImage;
        Image* star = Icon(stars->GetTransform(), ICON_STAR, {0.5f, 0.5f}, glm::vec2(size), at, STAR_DIM);
        star->GetGameObject().SetName("Star_" + std::to_string(i));
        // The outer stars lean by equal and opposite angles: 12, 0 and -12 degrees for i = 0, 1,
        // 2.
        star->GetComponent<RectTransform>()->SetRotation((1 - i) * 12.0f);
        win->ObjectStars[static_cast<size_t>(i)] = star;
    }

    // Score.
    RectTransform* scoreCaption = Node(t, "ScoreCaption", {0.5f, 1.0f}, {600, 60}, {0, -640});
    Label(scoreCaption->GetTransform(), "SCORE", 46, Hex(0xFFFFFF, 0.8f));
    RectTransform* score = Node(t, "Score", {0.5f, 1.0f}, {900, 150}, {0, -740});
    win->ObjectScore = Label(score->GetTransform(), "000000000000", 136, Color::White());
    win->ObjectScore->SetText("0");
    win->ObjectScore->OutlineWidth = 6;
    win->ObjectScore->OutlineColor = Hex(0x2B1A5E, 0.5f);

    // Diamonds won and the multiply offer beside them.
    RectTransform* diamonds = Node(t, "Diamonds", {0.5f, 1.0f}, {330, 120}, {DIAMONDS_BESIDE_MULTIPLY_X, -920});
    Panel(*diamonds, DIM, DIM, 60, false)->RaycastTarget = false;
    // Kept because ShowMultiply moves the pill later.
    win->mDiamondPill = diamonds;
    Diamond(diamonds->GetTransform(), {0.0f, 0.5f}, 62, {68, 0});
    RectTransform* diamondValue = Node(diamonds->GetTransform(), "Value", {0.0f, 0.5f}, {200, 100}, {215, 0});
    win->ObjectDiamond = Label(diamondValue->GetTransform(), "+000000000000", 64, Color::White(), Text::ALIGN::LEFT);
    win->ObjectDiamond->SetText("+0");
    Button* multiply = Pill(t, "Multiply", {0.5f, 1.0f}, {420, 140}, {195, -920}, GOLD_TOP, GOLD_BOTTOM, "");
    Icon(multiply->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {76, 76}, {72, 0}, Color::White());
    RectTransform* multiplyLabel = Node(multiply->GetTransform(), "Label", {0.0f, 0.5f}, {290, 120}, {252, 0});
    // Stays empty until Create writes the multiplier from the config.
    win->ObjectMultiplyText = Label(multiplyLabel->GetTransform(), "", 42, Color::White());
    win->ObjectMultiplyText->OutlineWidth = 4;
    win->ObjectMultiplyText->OutlineColor = Hex(0xC46A00);
    multiply->AddClickListener([] { Send(GameEvents::GET_DIAMOND_MULTIPLY); });
    win->ObjectMultiply = &multiply->GetGameObject();

    // The suggested song: a cell of the song list.
    RectTransform* caption = Node(t, "SuggestCaption", {0.5f, 1.0f}, {900, 60}, {0, -1075});
    Label(caption->GetTransform(), "TRY THIS ONE NEXT", 42, Hex(0xFFFFFF, 0.85f));
    // The cell has no song yet; SetInfo gives it one and connects its buttons.
    win->SuggestSong = SelectSong::Build(t);
    win->SuggestSong->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {940, SelectSong::HEIGHT}, {0, -1220});

    // The way on: one group below three stars, another at three; home and share always.
    RectTransform* flow1 = Node(t, "Flow1", {0.5f, 0.0f}, {1080, 560}, {0, 280});
    // The keys start on the big green way on, whichever group shows.
    ActionPill(flow1->GetTransform(), "Retry", {0, 400}, GREEN_TOP, GREEN_BOTTOM, ICON_RETRY, "RETRY", GameEvents::RETRY)
        ->KeyFocusFirst = true;
    // The small button carries the event that is the big one in the other group: here retry is big
    // and next song small, in Flow2 the other way round.
    IconButton(flow1->GetTransform(), "SkipSong", {0.5f, 0.0f}, 150, {0, 170}, Hex(0x8C6BFF), SKY_TOP, ICON_NEXT,
               GameEvents::NEXT_SONG);
    win->ObjectFlow1 = &flow1->GetGameObject();
    RectTransform* flow2 = Node(t, "Flow2", {0.5f, 0.0f}, {1080, 560}, {0, 280});
    ActionPill(flow2->GetTransform(), "NextSong", {0, 400}, GREEN_TOP, GREEN_BOTTOM, ICON_NEXT, "NEXT SONG",
               GameEvents::NEXT_SONG)->KeyFocusFirst = true;
    IconButton(flow2->GetTransform(), "Replay", {0.5f, 0.0f}, 150, {0, 170}, Hex(0x8C6BFF), SKY_TOP, ICON_RETRY,
               GameEvents::RETRY);
    win->ObjectFlow2 = &flow2->GetGameObject();
    // Home and Share hang on the root and not on a flow group, so switching the groups leaves them
    // in place.
    IconButton(t, "Home", {0.5f, 0.0f}, 150, {-250, 170}, Hex(0x8C6BFF), SKY_TOP, ICON_HOME, GameEvents::HOME_FINISH);
    IconButton(t, "Share", {0.5f, 0.0f}, 150, {250, 170}, Hex(0x8C6BFF), SKY_TOP, ICON_SHARE, GameEvents::SHARE);

    // Must follow the building above: Create fills ObjectMultiplyText and hides ObjectFlow2, and
    // skips whichever is still null.
    win->Create();
    object.SetActive(false);
    return win;
}

void YouWin::Create()
{
    // Composes the offer's wording, for example "X3 DIAMOND" for a multiplier of 3. The number may
    // reach no further than position 16, and the 8 characters of the word then end at 24 at most,
    // well inside the 48.
    if (ObjectMultiplyText) {
        char buffer[48];
        char* end = buffer;
        *end++ = 'X';
        end = std::to_chars(end, buffer + 16, Config::Remote.Diamond.Multiply).ptr;
        constexpr std::string_view WORD = " DIAMOND";
        std::memcpy(end, WORD.data(), WORD.size());
        ObjectMultiplyText->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer) + WORD.size()));
    }
    // Only one group may show at a time; the first stands until SetInfo chooses by the star count.
    if (ObjectFlow2) ObjectFlow2->SetActive(false);
}

// [SECTION] Life cycle

void YouWin::OnEnable()
{
    // The first enable only sets the flag: no tracking, no timers. Each later one counts as a real
    // showing of the result.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    Log::Info("Screens: showing ", NAME);
    GameMgr::Instance()->GetTracking().AddScreen(NAME);
    // Starts a timer for each earned star. With mStar at 2, stars 0 and 1 get 1.0 and 1.5 seconds
    // and star 2 gets none. SetInfo has to come before the view is enabled, because a star count
    // that changes later does not start or stop timers.
    for (int i = 0; i < STAR_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i);
        mHasTimerStars[k] = i < mStar;
        if (mHasTimerStars[k]) mTimerStars[k].SetDuration(FIRST_STAR_DELAY + STAR_DELAY_STEP * static_cast<float>(i));
    }
    // Puts out the stars of the previous result, so that each showing reveals them from dim again.
    ResetStars();
}

// Undoes what outlives a showing: the suggested cell's listeners and the looping count sound.
void YouWin::OnDisable()
{
    // The next SetInfo connects the suggested cell afresh: no doubled plays. Going away with the scene, the
    // cell's children are already gone.
    if (!IsDestroyed()) DisconnectCell();
    // The view can be hidden before the score's two-second count is over, and the loop must not
    // play on over the next screen.
    SoundEffects::StopLoop();
}

void YouWin::Update()
{
    // Adds one diamond per frame, not per unit of time: from 10 to a target of 30 takes 20 frames.
    // A target at or below the shown value changes nothing.
    if (mDiamondDisplay < mDiamondTarget) ShowDiamond(mDiamondDisplay + 1);
    for (int i = 0; i < STAR_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (!mHasTimerStars[k]) continue;
        mTimerStars[k].Update(Time::DeltaTime());
        // The star's flag stays set after the reveal, so a single reveal depends on JustFinished
        // reporting the end just once.
        if (mTimerStars[k].JustFinished()) PlayStar(i);
    }
    if (Input::BackKeyDown()) OnBackKey();
}

// [SECTION] What the session calls

void YouWin::SetInfo(std::string_view title, int score, int star, int diamond, const SongInfoPtr& suggestSongInfo)
{
    // Keeps the count within the three slots: 5 becomes 3 and -1 becomes 0.
    mStar = std::clamp(star, 0, STAR_COUNT);
    mScore = score;
    // Drops the target of an earlier result. With an old target of 60 left in place, a new result
    // of 20 would count on up to 60 by itself.
    mDiamondTarget = 0;
    ShowDiamond(diamond);

    if (ObjectScore) {
        Text* text = ObjectScore;
        // A count still running from an earlier call would write to the same text as the new one.
        Tweens::Kill(text);
        SetNumber(*text, 0);
        // The count ticks while it runs and falls silent with it.
        if (score > 0) SoundEffects::Loop(SoundEffects::SOUND::SCORE_COUNT);
        // Counts from 0 in two seconds, fast at first and slower towards the end: halfway through,
        // a score of 1000 already shows 875. The text is the tween's target, which is how the Kill
        // above finds it.
        Tweens::To([] { return 0.0f; }, [text](float v) { SetNumber(*text, static_cast<int>(std::lround(v))); },
                   static_cast<float>(score), SCORE_COUNT_TIME)
            .SetEase(Ease::OUT_CUBIC)
            .SetTarget(text)
            .SetLink(text->GetGameObject())
            .OnComplete([] { SoundEffects::StopLoop(); });
    }
    if (ObjectTitle) ObjectTitle->SetText(Upper(title));

    // The cell's effect and the multiply offer exclude each other: diamonds won bring the offer,
    // none bring the effect.
    if (SuggestSong) SuggestSong->SetEffect(diamond <= 0);
    ShowMultiply(diamond > 0);

    // The two conditions are exact opposites, so one group always shows: retry comes first below
    // three stars, next song at three.
    if (ObjectFlow1) ObjectFlow1->SetActive(mStar < STAR_COUNT);
    if (ObjectFlow2) ObjectFlow2->SetActive(mStar >= STAR_COUNT);

    // Comes before the early returns, so listeners for an old song go even when there is nothing
    // to suggest now. Without it a second SetInfo would add a second listener and one tap would
    // call Play twice.
    DisconnectCell();
    if (!SuggestSong) return;
    SuggestSong->GetGameObject().SetActive(suggestSongInfo != nullptr);
    if (!suggestSongInfo) return;
    SuggestSong->SetSongInfo(suggestSongInfo);
    SuggestSong->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});      // a PlayFree squeeze is over
    if (suggestSongInfo->Locked) SuggestSong->Lock();
    else SuggestSong->UnLock();
    // The listeners need their own copy, as the parameter is a reference that may be gone by the
    // time of a tap.
    SongInfoPtr song = suggestSongInfo;
    for (Button* play : {SuggestSong->m_Play, SuggestSong->m_Unlock})
        if (play) play->AddClickListener([this, song] { Play(song); });
    // A tap on the cell itself goes through PlayFree's squeeze first, while its play and unlock
    // buttons start Play at once.
    if (SuggestSong->m_Cell) SuggestSong->m_Cell->AddClickListener([this, song] { PlayFree(song); });
    Log::Info("YouWin: suggesting ", song->ID, " at result");
    GameMgr::Instance()->GetTracking().TrackingSongSuggestShow(song, "result");
}

// Raises the diamonds once the offer has been taken: Update counts from the shown value up to this
// one. The offer is hidden, and the cell takes over the effect, as in a result without diamonds.
void YouWin::SetDiamondTarget(int diamond)
{
    mDiamondTarget = diamond;
    ShowMultiply(false);
    if (SuggestSong) SuggestSong->SetEffect(true);
}

// [SECTION] The suggested cell

void YouWin::Play(const SongInfoPtr& songInfo)
{
    // Both ways into the suggested song end here, the buttons directly and the cell by way of
    // PlayFree. A null song is ignored.
    if (!songInfo) return;
    Log::Info("YouWin: suggested song ", songInfo->ID, " chosen at result");
    GameMgr* game = GameMgr::Instance();
    // Only an unlocked song is tracked as a suggestion click here.
    if (!songInfo->Locked) game->GetTracking().TrackingSongSuggestClick(songInfo, "result");
    game->SetSongIndexByInfo(*songInfo);
    if (SuggestSong) {
        SuggestSong->SetTag("hidden");
        SuggestSong->Play(LOCATION);
    }
    game->GetChallenges().StopChallenge();
}

void YouWin::PlayFree(const SongInfoPtr& songInfo)
{
    // Squeezes the cell to 0.8 and then to 0.85, 0.15 seconds each, so Play runs about 0.3 seconds
    // after the tap. Without a cell nothing plays. The scale is left at 0.85 until the next
    // SetInfo resets it.
    RectTransform* cell = SuggestSong ? SuggestSong->GetComponent<RectTransform>() : nullptr;
    if (!cell) return;
    // A second tap during the squeeze starts it over instead of running two chains that would both
    // end in Play.
    Tweens::Kill(&cell->GetGameObject());
    SongInfoPtr song = songInfo;
    UiTweens::Scale(*cell, 0.8f, 0.15f).SetEase(Ease::IN_SINE).OnComplete([this, cell, song] {
        UiTweens::Scale(*cell, 0.85f, 0.15f).SetEase(Ease::IN_SINE).OnComplete([this, song] { Play(song); });
    });
}

// Back closes the last popup first and leaves the result only when none is visible. Leaving sends
// the same event as the Home button, so both take one path.
void YouWin::OnBackKey()
{
    PopupDatabase* popups = GetPopups();
    if (popups && popups->IsAnyVisible()) {
        popups->HideLastOnBack();
        return;
    }
    GameMgr::Instance()->GetTracking().TrackingButtonBack(LOCATION);
    Send(GameEvents::HOME_FINISH);
}

// [SECTION] Helpers

void YouWin::ShowMultiply(bool show)
{
    // Hides or shows the offer and re-centres the pill: x is -215 beside the button and 0 without
    // it, while y is kept.
    if (ObjectMultiply) ObjectMultiply->SetActive(show);
    // Alone, the diamonds stand in the middle.
    if (mDiamondPill) mDiamondPill->SetAnchoredPosition({show ? DIAMONDS_BESIDE_MULTIPLY_X : 0.0f, mDiamondPill->GetAnchoredPosition().y});
}

// Sets the number and its text together. SetInfo and Update both go through here, so
// GetDiamondDisplay agrees with what is on screen.
void YouWin::ShowDiamond(int value)
{
    mDiamondDisplay = value;
    if (ObjectDiamond) SetNumber(*ObjectDiamond, value, "+");
}

void YouWin::PlayStar(int index)
{
    const size_t k = static_cast<size_t>(index);
    // Set even if the star has no image, so IsStarShown tells that the reveal was due and not that
    // something was drawn.
    mStarShown[k] = true;
    SoundEffects::Play(SoundEffects::SOUND::STAR);
    if (Image* star = ObjectStars[k]) {
        star->SetColor(STAR_ON);
        RectTransform* rect = star->GetComponent<RectTransform>();
        // Ends an earlier tween on the star, so that two never work on its scale at once.
        Tweens::Kill(&rect->GetGameObject(), true);
        UiTweens::PunchScale(*rect, 0.45f, 0.5f, 7, 0.3f);
    }
    if (Image* burst = StarBursts[k]) {
        RectTransform* rect = burst->GetComponent<RectTransform>();
        // The flash grows from half size to 1.5 while its alpha falls from 0.85 to 0, both in half
        // a second, so it is invisible again when it ends.
        rect->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
        burst->SetColor(Hex(0xFFE9A0, 0.85f));
        UiTweens::Scale(*rect, 1.5f, 0.5f).SetEase(Ease::OUT_CUBIC);
        // This fade has the Image as its target, apart from the scale tween, which is why
        // ResetStars kills on both the image and its object.
        Tweens::To([burst] { return burst->GetColor(); }, [burst](const Color& color) { burst->SetColor(color); },
                   Hex(0xFFE9A0, 0.0f), 0.5f)
            .SetTarget(burst)
            .SetLink(burst->GetGameObject());
    }
}

// Takes the stars back to the state Build left them in. OnEnable calls it, so a view hidden in the
// middle of a reveal opens clean.
void YouWin::ResetStars()
{
    for (size_t k = 0; k < STAR_COUNT; ++k) {
        mStarShown[k] = false;
        if (Image* star = ObjectStars[k]) {
            Tweens::Kill(&star->GetGameObject(), true);
            star->SetColor(STAR_DIM);
        }
        if (Image* burst = StarBursts[k]) {
            // The fade has to stop before the colour is set, or it would go on writing its own
            // alpha over the zero.
            Tweens::Kill(burst);
            Tweens::Kill(&burst->GetGameObject());
            burst->SetColor(Hex(0xFFE9A0, 0.0f));
        }
    }
}

// Removes every click listener on the cell's three buttons, whoever added it. A listener that
// should outlive a result must be added again after each SetInfo.
void YouWin::DisconnectCell()
{
    if (!SuggestSong) return;
    for (Button* button : {SuggestSong->m_Cell, SuggestSong->m_Play, SuggestSong->m_Unlock})
        if (button) button->RemoveAllClickListeners();
}

// Searches the scene only while the field is unset and keeps what it finds; a search that finds
// nothing is repeated at the next back key.
PopupDatabase* YouWin::GetPopups()
{
    if (!Popups) Popups = SceneManager::FindObjectOfType<PopupDatabase>();
    return Popups;
}
