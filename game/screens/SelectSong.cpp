/*
 * Runs one song's cell in a list: it builds the nodes, paints them from a SongInfo, and turns
 * presses into a chosen song, a purchase or a short sound preview. Build comes first, then
 * SetReferenceObject and SetSongInfo, and then Lock or UnLock, since Lock reads the price from the
 * song. A preview goes from StartListen through the asset loader to OnClipLoaded and ends in
 * StopListen; the loading mark blocks both another preview and Play in the meantime. The audio
 * source is shared with the run, so the code checks who holds it before starting or stopping
 * sound.
 */
#include "game/screens/SelectSong.h"

#include <algorithm>
#include <cctype>
#include <string>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/StreamingAssetLoader.h"
#include "game/core/GameEvents.h"
#include "game/core/Utils.h"
#include "game/data/ProfileMgr.h"
#include "game/data/SongCategory.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/session/GameMgr.h"

using namespace ScreenKit;

// Both notifications belong to the class and not to one cell, so a listener subscribes once and
// hears them all, including cells built later.
Notification<const SongInfo&> SelectSong::onImpression;
Notification<const SongInfoPtr&, std::string_view> SelectSong::onNoDiamond;

namespace {

constexpr const char* AUDIO_FOLDER = "Audios";
// Play compares its location with this text to tell the menu from the result screen, so callers in
// the menu must pass exactly this spelling.
constexpr const char* MAIN_MENU = "Main Menu";
constexpr float TITLE_SIZE = 46.0f;
constexpr float TITLE_MIN_SIZE = 30.0f;
constexpr float TITLE_WIDTH = 500.0f;         // canvas units between the preview disc and the play button

// Cuts blanks, tabs and line ends from both ends: "  new " has its first letter at 2 and its last
// at 4, so 3 characters are kept. Text made only of such characters gives an empty string.
std::string Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // of non-English letters are where char is signed. It works byte by byte, so it cannot raise
    // letters that take several bytes.
    for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

bool IsMySong(const SongInfo& song) { return SongCategory::IsMySong(song.Category); }

// The preview disc's colour: one of a few bright hues, the same for a song every time.
Color DiscHue(std::string_view id)
{
    static const uint32_t HUES[] = {0xFF6F91, 0x6C8CFF, 0xFFB547, 0x4FD1A5, 0xB57BFF, 0x3FC8F0};
    // A running hash picks the hue, so it depends on the id alone and not on the cell or the order
    // of the list. For "ab" it is 97 * 31 + 98 = 3105, and 3105 % 6 = 3 picks the fourth hue; an
    // empty id gives the first. Overflow just wraps, as the type is unsigned.
    size_t hash = 0;
    for (char ch : id) hash = hash * 31u + static_cast<unsigned char>(ch);
    return Hex(HUES[hash % (sizeof(HUES) / sizeof(HUES[0]))]);
}

Image* Disc(RectTransform& rect, const Color& top, const Color& bottom)
{
    Image* image = rect.GetGameObject().AddComponent<Image>();
    image->Shape = Image::SHAPE::CIRCLE;
    image->SetColor(top);
    image->HasGradient = true;
    image->GradientBottom = bottom;
    return image;
}

// Scales the three colour parts and keeps the alpha; `by` is a share, so 0.78 leaves 78 percent of
// the brightness.
Color Darker(const Color& c, float by) { return {c.r * by, c.g * by, c.b * by, c.a}; }

} // namespace

// [SECTION] Building

SelectSong* SelectSong::Build(Transform& parent)
{
    RectTransform* cell = Canvas::CreateNode("Song", parent);
    cell->SizeDelta = {0.0f, HEIGHT};
    GameObject& object = cell->GetGameObject();
    SelectSong* song = object.AddComponent<SelectSong>();
    song->m_Background = Panel(*cell, Color::White(), Hex(0xF1ECFF), 48.0f, true);
    song->m_Cell = object.AddComponent<Button>();
    song->m_Cell->PressedScale = 1.0f;        // PlayFree gives the cell its own squeeze

    // The ring is a panel with no visible fill, only an outline. The negative inset makes it reach
    // 10 units past the cell on each side, and its radius of 58 is the cell's 48 plus those 10, so
    // the two curves run parallel. SetEffect switches it on.
    RectTransform* glow = Canvas::CreateNode("SuggestEffect", cell->GetTransform());
    glow->Stretch(-10.0f);
    Image* ring = Panel(*glow, Hex(0xFFFFFF, 0.0f), Hex(0xFFFFFF, 0.0f), 58.0f, false);
    ring->OutlineWidth = 10.0f;
    ring->OutlineColor = GOLD_TOP;
    ring->RaycastTarget = false;
    song->m_ObjectSuggestEffect = &glow->GetGameObject();
    glow->GetGameObject().SetActive(false);

    // The preview disc on the left: a record with a play, pause or loading sign.
    RectTransform* listen = Node(cell->GetTransform(), "Listen", {0.0f, 0.5f}, {140, 140}, {100, 0});
    Disc(*listen, Color::White(), Color::White())->DropShadow = {Hex(0x1E0B4A, 0.25f), {0, -6}, 10, 0};
    song->m_Listen = listen->GetGameObject().AddComponent<Button>();
    RectTransform* label = Node(listen->GetTransform(), "Record", {0.5f, 0.5f}, {124, 124});
    song->mRecord = Disc(*label, Hex(0x6C8CFF), Hex(0x4A5FD8));
    song->mRecord->RaycastTarget = false;
    song->m_Icon = Icon(listen->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {58, 58}, {0, 0}, Color::White());
    // The sprite shown in m_Icon doubles as a state: Update turns the icon for as long as it
    // equals the loading sprite. The three numbers must therefore stay different from one another.
    song->m_SpriteIconPlay = ICON_PLAY;
    song->m_SpriteIconPause = ICON_PAUSE;
    song->m_SpriteIconLoading = ICON_SPINNER;

    // The title over the stars or the locked label.
    RectTransform* texts = Node(cell->GetTransform(), "Texts", {0.0f, 0.5f}, {520, 150}, {196 + 260, 0});
    song->m_Title = Label(texts->GetTransform(), "", TITLE_SIZE, INK, Text::ALIGN::LEFT);
    // The title takes the upper half of the block and sits at the bottom of that half, so a
    // shrunken title still rests just above the stars.
    song->m_Title->GetComponent<RectTransform>()->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    song->m_Title->VAlign = Text::VALIGN::BOTTOM;
    RectTransform* stars = Node(texts->GetTransform(), "Stars", {0.0f, 0.0f}, {200, 64}, {100, 36});
    // Each star is a pair on one spot, centred at 27, 87 and 147: the pale one stays, and the gold
    // one laid over it is what SetStar shows or hides.
    for (int s = 0; s < 3; ++s) {
        song->mStarsOff[s] = Icon(stars->GetTransform(), ICON_STAR, {0.0f, 0.5f}, {54, 54}, {27.0f + s * 60.0f, 0}, STAR_OFF);
        song->m_ObjectStars[s] =
            &Icon(stars->GetTransform(), ICON_STAR, {0.0f, 0.5f}, {54, 54}, {27.0f + s * 60.0f, 0}, STAR_ON)
                 ->GetGameObject();
    }
    song->m_ObjectStarContainer = &stars->GetGameObject();
    RectTransform* locked = Node(texts->GetTransform(), "Locked", {0.0f, 0.0f}, {480, 60}, {240, 36});
    Icon(locked->GetTransform(), ICON_LOCK, {0.0f, 0.5f}, {40, 40}, {20, 2}, INK_SOFT);
    // Lock and UnLock reach the "Locked" node as this label's parent, so the label must stay its
    // direct child; with a node in between, the lock icon would no longer be switched along with
    // the text.
    song->m_ObjectWatchAds = Label(locked->GetTransform(), "", 30.0f, INK_SOFT, Text::ALIGN::LEFT);
    // The label gets 52 units narrower and moves right by half of that, 26, so the whole cut falls
    // on the left, where the lock icon stands.
    song->m_ObjectWatchAds->GetComponent<RectTransform>()->SizeDelta = {-52, 0};
    song->m_ObjectWatchAds->GetComponent<RectTransform>()->SetAnchoredPosition({26, 0});

    // The play button on the right: green, gold while this is the song the menu stands on.
    RectTransform* play = Node(cell->GetTransform(), "Play", {1.0f, 0.5f}, {136, 136}, {-96, 0});
    // A fully transparent image serves as the press target; the green and the gold disc inside
    // only show the state and let presses through.
    play->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    song->m_Play = play->GetGameObject().AddComponent<Button>();
    RectTransform* normal = Canvas::CreateNode("Normal", play->GetTransform());
    normal->Stretch();
    Image* green = Disc(*normal, GREEN_TOP, GREEN_BOTTOM);
    green->OutlineWidth = 6.0f;
    green->OutlineColor = Hex(0xFFFFFF, 0.7f);
    green->DropShadow = {SHADOW, {0, -8}, 14, 0};
    green->RaycastTarget = false;
    Icon(normal->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {60, 60}, {5, 0}, Color::White());
    song->m_ObjectPlay = &normal->GetGameObject();
    // Both discs hang under the one play button, so hiding the button hides whichever is on. The
    // gold one reaches 8 units further on each side: 152 across against 136.
    RectTransform* lit = Canvas::CreateNode("Highlight", play->GetTransform());
    lit->Stretch(-8.0f);
    Image* gold = Disc(*lit, GOLD_TOP, GOLD_BOTTOM);
    gold->OutlineWidth = 8.0f;
    gold->OutlineColor = Color::White();
    gold->DropShadow = {Hex(0xFF9A1F, 0.5f), {0, 0}, 26, 0};
    gold->RaycastTarget = false;
    Icon(lit->GetTransform(), ICON_PLAY, {0.5f, 0.5f}, {66, 66}, {5, 0}, Color::White());
    song->m_ObjectPlayHighlight = &lit->GetGameObject();
    lit->GetGameObject().SetActive(false);

    // The price on a locked cell: diamonds, or a video.
    RectTransform* unlock = Node(cell->GetTransform(), "Unlock", {1.0f, 0.5f}, {236, 112}, {-148, 0});
    // One button carries two faces, diamonds and video, on the same spot. Both are active when
    // created, and it takes the Lock call at the end of Build to leave just one showing.
    unlock->GetGameObject().AddComponent<Image>()->SetAlpha(0.0f);
    song->m_Unlock = unlock->GetGameObject().AddComponent<Button>();
    RectTransform* byDiamond = Canvas::CreateNode("Diamond", unlock->GetTransform());
    byDiamond->Stretch();
    Image* pink = Panel(*byDiamond, PINK_TOP, PINK_BOTTOM, 56.0f, true);
    pink->OutlineWidth = 6.0f;
    pink->OutlineColor = Hex(0xFFFFFF, 0.55f);
    pink->RaycastTarget = false;
    Diamond(byDiamond->GetTransform(), {0.0f, 0.5f}, 44, {60, 0});
    song->m_ObjectDiamondCount = Label(byDiamond->GetTransform(), "", 48.0f, Color::White(), Text::ALIGN::LEFT);
    // Narrowed by 104 and moved right by 46, the text starts 52 + 46 = 98 units from the left,
    // past the diamond, and ends 52 - 46 = 6 units from the right.
    song->m_ObjectDiamondCount->GetComponent<RectTransform>()->SizeDelta = {-104, 0};
    song->m_ObjectDiamondCount->GetComponent<RectTransform>()->SetAnchoredPosition({46, 0});
    song->m_ObjectDiamondCount->ShadowColor = Hex(0x000000, 0.25f);
    song->m_ObjectDiamondCount->ShadowOffset = {0, -3};
    song->m_ObjectDiamond = &byDiamond->GetGameObject();
    RectTransform* byVideo = Canvas::CreateNode("Video", unlock->GetTransform());
    byVideo->Stretch();
    Image* violet = Panel(*byVideo, Hex(0x9D7BFF), Hex(0x6B45E8), 56.0f, true);
    violet->OutlineWidth = 6.0f;
    violet->OutlineColor = Hex(0xFFFFFF, 0.55f);
    violet->RaycastTarget = false;
    Icon(byVideo->GetTransform(), ICON_VIDEO, {0.0f, 0.5f}, {60, 60}, {62, 0}, Color::White());
    Text* free = Label(byVideo->GetTransform(), "FREE", 44.0f, Color::White(), Text::ALIGN::LEFT);
    free->GetComponent<RectTransform>()->SizeDelta = {-110, 0};
    free->GetComponent<RectTransform>()->SetAnchoredPosition({52, 0});
    free->ShadowColor = Hex(0x000000, 0.25f);
    free->ShadowOffset = {0, -3};
    song->m_ObjectUnlock = &byVideo->GetGameObject();

    // The tag badge over the top right corner.
    RectTransform* tag = Node(cell->GetTransform(), "Tag", {1.0f, 1.0f}, {124, 56}, {-210, 8});
    Panel(*tag, GOLD_TOP, GOLD_BOTTOM, 28.0f, true)->RaycastTarget = false;
    song->m_TagText = Label(tag->GetTransform(), "", 32.0f, Color::White());
    song->m_TagText->OutlineWidth = 3.0f;
    song->m_TagText->OutlineColor = Hex(0xC46A00);
    song->m_Tag = &tag->GetGameObject();

    // Brings the cell into a defined state. There is no song yet, so the price counts as 0 and the
    // video face shows; once the song is set, Lock or UnLock has to be called again.
    song->Lock();
    return song;
}

// [SECTION] Life cycle

void SelectSong::Update()
{
    // Without an icon the whole update is left out, the count towards an impression included.
    if (!m_Icon) return;
    RectTransform* icon = m_Icon->GetComponent<RectTransform>();
    // The turn is a fixed angle per frame, not per second. When the sprite changes back, the other
    // branch sets the angle to zero once, since a play or pause sign must not stay tilted.
    if (m_Icon->Sprite == m_SpriteIconLoading) icon->SetRotation(icon->GetRotation() + LOADING_TURN);
    else if (icon->GetRotation() != 0.0f) icon->SetRotation(0.0f);

    // Imported songs are not reported, and the flag ends the counting after one report. The count
    // uses unscaled time, so a slowed or halted game clock does not hold it up.
    if (mImpressionSent || !mSongInfo || IsMySong(*mSongInfo)) return;
    mTrackerImpression.Update(Time::UnscaledDeltaTime());
    if (mTrackerImpression.JustFinished()) {
        mImpressionSent = true;
        onImpression.Raise(*mSongInfo);
    }
}

void SelectSong::FixedUpdate()
{
    // Keeps the preview to its first PREVIEW_TIME seconds: when the timer ends, the sound jumps
    // back to the start and the timer begins again. A clip shorter than that is repeated by the
    // source's own loop setting.
    if (!mIsListen || !mPlayTime) return;
    mPlayTime->Update(Time::FixedDeltaTime());
    if (mPlayTime->JustFinished()) {
        if (mAudio) mAudio->SetTime(0.0f);
        mPlayTime->Reset();
    }
}

void SelectSong::OnDisable()
{
    // Going away with the scene, the icon and the shared source may be gone already.
    if (!IsDestroyed()) StopListen();
}

void SelectSong::OnDestroy()
{
    *mAlive = false;
    if (mIsLoadingHere) mIsSongLoading = false;     // nobody is left to clear the mark when the clip comes
}

// [SECTION] Presentation

void SelectSong::SetSongInfo(const SongInfoPtr& songInfo)
{
    // A null song is stored and the cell keeps its former look; Play and StartListen then do
    // nothing. Whether the cell is locked, and the price it shows, are not touched here, so a
    // reused cell needs Lock or UnLock after this call.
    mSongInfo = songInfo;
    if (!songInfo) return;
    GetGameObject().SetName("Song_" + songInfo->ID);
    if (m_Title) {
        m_Title->SetText(Upper(songInfo->Name));
        // A long name (imported files have them) shrinks to fit beside the play button rather than run under it.
        const float width = Text::Metrics().Width(m_Title->Font, m_Title->GetText(), static_cast<int>(TITLE_SIZE));
        // The width was measured at the full size of 46, not at the current one, so a reused cell
        // does not keep shrinking. A name 575 units wide gets 46 * 500 / 575 = 40; one of 920
        // would get 25 and is held at the minimum of 30.
        m_Title->FontSize = width > TITLE_WIDTH ? std::max(TITLE_MIN_SIZE, TITLE_SIZE * TITLE_WIDTH / width) : TITLE_SIZE;
    }
    SetStar(songInfo->Star);
    SetTag(songInfo->Tag);
    const bool mine = IsMySong(*songInfo);
    if (m_Background) {
        // An imported song stands out in violet; the catalogue's cells are white.
        m_Background->SetColor(mine ? Utils::HexToColor("#8E00FF") : Color::White());
        // The gradient's lower colour is the near white set in Build, so it has to be off under
        // violet or the cell would fade to white.
        m_Background->HasGradient = !mine;
    }
    if (m_Title) m_Title->SetColor(mine ? Color::White() : INK);
    for (Image* off : mStarsOff)
        if (off) off->SetColor(mine ? Hex(0xFFFFFF, 0.28f) : STAR_OFF);
    if (mRecord) {
        const Color hue = DiscHue(songInfo->ID);
        mRecord->SetColor(hue);
        mRecord->GradientBottom = Darker(hue, 0.78f);
    }
    // The time gathered for the previous song must not count for the new one.
    ResetTrackerImpression();
}

void SelectSong::SetStar(int star)
{
    // Two stars light the places 0 and 1; zero or less lights none, and anything above three
    // lights all three.
    for (int i = 0; i < 3; ++i)
        if (m_ObjectStars[i]) m_ObjectStars[i]->SetActive(i < star);
}

void SelectSong::SetTag(std::string_view tag)
{
    const std::string trimmed = Trim(tag);
    if (!m_Tag) return;
    // The word is compared after trimming but before the capitals are applied, so " hidden " hides
    // the badge while "Hidden" is shown as a tag.
    if (trimmed == "hidden") {
        m_Tag->SetActive(false);
        return;
    }
    if (m_TagText) m_TagText->SetText(Upper(trimmed));
    m_Tag->SetActive(true);
}

void SelectSong::SetEffect(bool value)
{
    if (m_ObjectSuggestEffect) m_ObjectSuggestEffect->SetActive(value);
}

void SelectSong::SetReferenceObject(AudioSource* audio, ParticleSystem* particle)
{
    // Both are borrowed and may be null: without a source a preview still runs through its states,
    // only silently.
    mAudio = audio;
    mParticle = particle;
}

void SelectSong::ResetTrackerImpression() { mTrackerImpression.SetDuration(IMPRESSION_TIME); }

void SelectSong::Lock()
{
    if (m_Play) m_Play->GetGameObject().SetActive(false);
    if (m_ObjectStarContainer) m_ObjectStarContainer->SetActive(false);
    if (m_ObjectWatchAds) m_ObjectWatchAds->GetTransform().GetParent()->GetGameObject().SetActive(true);
    if (m_Unlock) m_Unlock->GetGameObject().SetActive(true);
    // The price decides the face: 300 shows the diamond with "300", while 0, a negative price or a
    // missing song shows the video.
    const int price = mSongInfo ? mSongInfo->Diamond : 0;
    if (price > 0) {
        if (m_ObjectDiamond) m_ObjectDiamond->SetActive(true);
        if (m_ObjectDiamondCount) m_ObjectDiamondCount->SetText(std::to_string(price));
        if (m_ObjectWatchAds) m_ObjectWatchAds->SetText("UNLOCK WITH DIAMOND");
        if (m_ObjectUnlock) m_ObjectUnlock->SetActive(false);
    } else {
        if (m_ObjectUnlock) m_ObjectUnlock->SetActive(true);
        if (m_ObjectWatchAds) m_ObjectWatchAds->SetText("WATCH A VIDEO");
        if (m_ObjectDiamond) m_ObjectDiamond->SetActive(false);
    }
    if (m_Icon) m_Icon->Sprite = m_SpriteIconPlay;
    mIsLocked = true;
}

// Undoes what Lock shows, and both price faces go off whichever was on. The highlight is left
// alone, so the play button returns with the disc it last had.
void SelectSong::UnLock()
{
    if (m_ObjectUnlock) m_ObjectUnlock->SetActive(false);
    if (m_ObjectDiamond) m_ObjectDiamond->SetActive(false);
    if (m_Unlock) m_Unlock->GetGameObject().SetActive(false);
    if (m_ObjectWatchAds) m_ObjectWatchAds->GetTransform().GetParent()->GetGameObject().SetActive(false);
    if (m_ObjectStarContainer) m_ObjectStarContainer->SetActive(true);
    if (m_Play) m_Play->GetGameObject().SetActive(true);
    if (m_Icon) m_Icon->Sprite = m_SpriteIconPlay;
    mIsLocked = false;
}

void SelectSong::SetHighlight(bool isHighlight)
{
    // On a locked cell the request is dropped and not remembered, so the highlight has to be set
    // after UnLock.
    if (mIsLocked) return;
    if (m_ObjectPlay) m_ObjectPlay->SetActive(!isHighlight);
    if (m_ObjectPlayHighlight) m_ObjectPlayHighlight->SetActive(isHighlight);
}

// Asks for the disc's own switch and not whether it can be seen: the answer stays true while the
// menu or the play button around it is hidden.
bool SelectSong::IsHighlighted() const { return m_ObjectPlayHighlight && m_ObjectPlayHighlight->IsActiveSelf(); }

// [SECTION] Play and preview

void SelectSong::Play(std::string_view location)
{
    // Presses are ignored while a preview loads. Past this point there are three ways: an open
    // song is chosen, a priced one is paid for with diamonds, and one without a price asks for a
    // video.
    if (mIsSongLoading || !mSongInfo) return;
    GameMgr& game = *GameMgr::Instance();
    ISessionTracking& tracking = game.GetTracking();
    const bool fromMenu = location == MAIN_MENU;
    if (!mIsLocked) {
        // The location is stored before the event goes out, so it is already in place for whatever
        // the event sets off.
        game.SetSongLocation(location);
        game.GetViews().SendGameEvent(GameEvents::SELECT_SONG);
        if (fromMenu) {
            tracking.Track1st("new_song");
        } else {
            tracking.Track1st("suggest_song");
            tracking.TrackingButtonClick("Free song at Result");
        }
        return;
    }
    if (mSongInfo->Diamond > 0) {
        // The purchase is tried straight away, and its result alone tells whether the diamonds
        // were enough; there is no separate check of the balance here.
        if (game.BuySongWithDiamond(*mSongInfo, location)) {
            tracking.TrackingButtonClick("Diamond song at " + std::string(location));
        } else {
            // Raise before ShowPopup: ScreenViews stores the song and location from this
            // notification and hands them to the popup while showing it. The other way round, the
            // popup would offer the song of an earlier press.
            onNoDiamond.Raise(mSongInfo, location);
            game.GetViews().ShowPopup("NoDiamond");
        }
    } else {
        game.ShowRewardVideoForUnlock(mSongInfo, location);
        tracking.TrackingButtonClick("Video song at " + std::string(location));
    }
    // Reached on each locked path, also when the diamonds fell short; the open song returned above
    // with its own event.
    tracking.Track1st(fromMenu ? "new_song_ads" : "suggest_song_ads");
}

// A press while the clip is still loading goes to StartListen, because mIsListen is not set yet,
// and ends there at the loading mark.
void SelectSong::Listen()
{
    if (mIsListen) StopListen();
    else StartListen();
}

void SelectSong::StartListen()
{
    if (mIsListen || mIsSongLoading || !mSongInfo) return;
    // Both marks are set before the request: if the loader answers at once, OnClipLoaded clears
    // them, and setting them afterwards would leave them stuck.
    mIsSongLoading = true;
    mIsLoadingHere = true;
    if (m_Icon) m_Icon->Sprite = m_SpriteIconLoading;
    std::weak_ptr<bool> alive = mAlive;
    // The song's path is kept without its extension, which is added here.
    StreamingAssetLoader::Instance()->LoadAudioClip(mSongInfo->Path + ".mp3", AUDIO_FOLDER, nullptr,
                                                    [this, alive](AudioClipPtr clip) {
                                                        if (alive.expired()) return;
                                                        OnClipLoaded(std::move(clip));
                                                    });
}

void SelectSong::OnClipLoaded(AudioClipPtr clip)
{
    // From here on OnDestroy no longer has a load of this cell to account for.
    mIsLoadingHere = false;
    // A clip that never came leaves the mark set, so nothing starts over a silent preview; a failed load does
    // answer, though, and then the cell gives the list back.
    mIsSongLoading = false;
    // The menu went (or is going) away while the preview loaded: a run was asked for, and the shared source is
    // the run's now.
    const bool runAsked = GameMgr::HasInstance() && GameMgr::Instance()->GetState() != GameMgr::STATE::NULL_;
    if (!IsActiveAndEnabled() || runAsked) {
        if (m_Icon) m_Icon->Sprite = m_SpriteIconPlay;
        return;
    }
    // The marks are already cleared, so pressing again after a failed load makes a new attempt.
    if (!clip) {
        Log::Warning("SelectSong: no preview for ", mSongInfo ? mSongInfo->ID : std::string());
        if (m_Icon) m_Icon->Sprite = m_SpriteIconPlay;
        return;
    }
    mPlayTime.emplace();
    mPlayTime->SetDuration(PREVIEW_TIME);
    if (mAudio) {
        mAudio->SetLoop(true);
        mAudio->Stop();
        // Taken before the move below, which empties `clip`. It is a weak reference: StopListen
        // can recognise its own sound by it without keeping the samples in memory.
        mPreviewClip = clip;
        mAudio->SetClip(std::move(clip));       // the previous clip's samples go with its last holder
        mAudio->SetTime(0.0f);
        mAudio->Play();
    }
    if (mParticle) mParticle->Play();
    if (m_Icon) m_Icon->Sprite = m_SpriteIconPause;
    // Set only once the preview really runs; until then FixedUpdate and StopListen leave
    // everything alone.
    mIsListen = true;
}

void SelectSong::StopListen()
{
    // During a load there is nothing to stop yet, and this does not cancel the load: if the cell
    // is still active when the clip comes, the preview starts.
    if (!mIsListen) return;
    if (m_Icon) m_Icon->Sprite = m_SpriteIconPlay;
    // Only the preview's own sound: a run that took the source since (the menu fading out as it starts) plays on.
    if (mAudio && mAudio->GetClip() == mPreviewClip.lock()) mAudio->Stop();
    // Only after the comparison above, which needs the reference to know whose sound is on the
    // source.
    mPreviewClip.reset();
    if (mParticle) mParticle->Stop();
    mPlayTime.reset();
    mIsListen = false;
}

void SelectSong::RestartListen()
{
    // The clip is asked for again, so the sound comes back only when the loader answers. Called
    // during a load, both steps return at once and the running load simply goes on.
    StopListen();
    StartListen();
}

// False only when the cell is locked and a preview is loading at the same time; either one alone
// still answers true.
bool SelectSong::IsCanPlay() const { return !(mIsLocked && mIsSongLoading); }
