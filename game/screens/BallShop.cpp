/*
 * Builds one cell of the ball shop and switches its looks. Whether the cell is locked or selected
 * is kept in no flag of its own: the active state of the "Lock" and "Select" nodes is the record,
 * and the queries read it back. Two sets of tweens stay apart, those on the cell's own transform
 * and the shake on the ball's picture, and each has its own stop method. Lock must come before
 * Best, because the shake ends at once on a ball that is not locked.
 */
#include "game/screens/BallShop.h"

#include "engine/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"

using namespace ScreenKit;

BallShop* BallShop::Build(Transform& parent)
{
    RectTransform* rect = Node(parent, "Ball", {0.5f, 0.5f}, {SIZE, SIZE});
    GameObject& object = rect->GetGameObject();
    // A soft glass disc behind the ball, so locked and open balls alike sit on something.
    Image* disc = object.AddComponent<Image>();
    disc->Shape = Image::SHAPE::CIRCLE;
    disc->SetColor(Hex(0xFFFFFF, 0.26f));
    disc->HasGradient = true;
    disc->GradientBottom = Hex(0xFFFFFF, 0.12f);
    disc->OutlineWidth = 5.0f;
    disc->OutlineColor = Hex(0xFFFFFF, 0.45f);
    BallShop* cell = object.AddComponent<BallShop>();
    cell->ButtonCell = object.AddComponent<Button>();
    cell->ButtonCell->PressedScale = 0.94f;

    // The selection: a gold ring round the disc and a green badge with a check.
    RectTransform* select = Node(rect->GetTransform(), "Select", {0.5f, 0.5f}, {SIZE + 16, SIZE + 16});
    Image* ring = select->GetGameObject().AddComponent<Image>();
    ring->Shape = Image::SHAPE::CIRCLE;
    // Alpha 0 leaves the fill invisible, so only the gold outline shows and the ball stays in
    // view.
    ring->SetColor(Hex(0xFFFFFF, 0.0f));
    ring->OutlineWidth = 14.0f;
    ring->OutlineColor = GOLD_TOP;
    ring->RaycastTarget = false;
    RectTransform* check = Node(select->GetTransform(), "Check", {0.85f, 0.15f}, {92, 92});
    Image* checkDisc = check->GetGameObject().AddComponent<Image>();
    checkDisc->Shape = Image::SHAPE::CIRCLE;
    checkDisc->SetColor(GREEN_TOP);
    checkDisc->HasGradient = true;
    checkDisc->GradientBottom = GREEN_BOTTOM;
    checkDisc->OutlineWidth = 5.0f;
    checkDisc->OutlineColor = Color::White();
    checkDisc->RaycastTarget = false;
    Icon(check->GetTransform(), ICON_CHECK, {0.5f, 0.5f}, {54, 54}, {0, 0}, Color::White());
    cell->ObjectSelect = &select->GetGameObject();

    cell->ObjectBall = Icon(rect->GetTransform(), ICON_BALL, {0.5f, 0.5f}, {210, 210}, {0, 0}, Color::White());
    // The cell node is also called "Ball" until the caller renames it.
    cell->ObjectBall->GetGameObject().SetName("Ball");

    // The lock: a white padlock on a dark disc over the darkened ball.
    RectTransform* lock = Node(rect->GetTransform(), "Lock", {0.5f, 0.5f}, {112, 112});
    Image* lockDisc = lock->GetGameObject().AddComponent<Image>();
    lockDisc->Shape = Image::SHAPE::CIRCLE;
    lockDisc->SetColor(Hex(0x2B1A5E, 0.8f));
    lockDisc->OutlineWidth = 5.0f;
    lockDisc->OutlineColor = Hex(0xFFFFFF, 0.8f);
    lockDisc->RaycastTarget = false;
    Icon(lock->GetTransform(), ICON_LOCK, {0.5f, 0.5f}, {62, 62}, {0, 2}, Color::White());
    cell->ObjectLock = &lock->GetGameObject();

    // The new cell goes through the same methods the shop uses, which hide both marks: it starts
    // as an open ball, not in use.
    cell->UnSelect();
    cell->Unlock();
    return cell;
}

// [SECTION] Looks

void BallShop::Select()
{
    if (ObjectSelect) ObjectSelect->SetActive(true);
}

void BallShop::UnSelect()
{
    if (ObjectSelect) ObjectSelect->SetActive(false);
}

void BallShop::Lock()
{
    if (ObjectBall) ObjectBall->SetColor(LOCKED_TINT);
    if (ObjectLock) ObjectLock->SetActive(true);
}

// Hiding the lock also breaks the shake's chain, since DoShake checks IsLocked before each round.
void BallShop::Unlock()
{
    if (ObjectBall) ObjectBall->SetColor(Color::White());
    if (ObjectLock) ObjectLock->SetActive(false);
    StopBallTweens();
}

void BallShop::Best() { DoShake(); }

void BallShop::SetStyle(int sprite)
{
    if (ObjectBall) ObjectBall->Sprite = sprite;
}

bool BallShop::IsLocked() const { return ObjectLock && ObjectLock->IsActiveSelf(); }
bool BallShop::IsSelected() const { return ObjectSelect && ObjectSelect->IsActiveSelf(); }

// Shakes for BEST_SHAKE_TIME and then calls itself again, so the ball keeps moving until it is
// unlocked or its tweens are killed. Stopping first keeps two shakes off the same ball and starts
// each round from the centre.
void BallShop::DoShake()
{
    StopBallTweens();
    if (!IsLocked() || !ObjectBall) return;
    Transform& ball = ObjectBall->GetTransform();
    Tweens::ShakePosition(ball, BEST_SHAKE_TIME, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, false, true)
        .SetEase(Ease::IN_SINE)
        .SetTarget(&ball)
        .SetLink(ObjectBall->GetGameObject())
        .OnComplete([this] { DoShake(); });
}

// [SECTION] Place and motion

void BallShop::SetHome(glm::vec2 position)
{
    mHome = position;
    // While a tween moves the cell only the new home is stored; StopTweens will put the cell
    // there.
    if (!Tweens::IsTweening(&GetTransform())) GetComponent<RectTransform>()->SetAnchoredPosition(position);
}

// The kill comes before the reset, or a live tween could move the cell again. The ball's shake has
// another target and goes on.
void BallShop::StopTweens()
{
    Tweens::Kill(&GetTransform());
    GetComponent<RectTransform>()->SetAnchoredPosition(mHome);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void BallShop::StopBallTweens()
{
    if (!ObjectBall) return;
    Tweens::Kill(&ObjectBall->GetTransform());
    // Zero is the place Build gave the picture, the centre of the cell.
    ObjectBall->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
}
