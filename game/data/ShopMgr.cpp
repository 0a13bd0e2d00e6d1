/*
 * Keeps the ball list and answers questions about it by ID or position. LoadBall creates the list;
 * until then index lookups answer 0 and GetBall answers null. ID lookups go through
 * GetBallIndexById, whose 0 means both the first ball and an unknown ID. From there a picture is
 * found by the ball's position in the list, but an object template by its Style. The records are
 * shared, so a lock changed by SetBall shows wherever the same record is held.
 */
#include "game/data/ShopMgr.h"

#include <algorithm>
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/data/BallShopData.h"
#include "game/data/TextResource.h"

BallShopInfoListPtr ShopMgr::LoadBall()
{
    std::optional<BallShopData> data;
    if (std::optional<std::string> text = TextResource::Load(RESOURCE_NAME)) data = BallShopData::FromJson(*text, "ShopMgr");
    mIsStandIn = !data || data->Balls.empty();
    if (mIsStandIn) {
        Log::Error("ShopMgr: the packaged ball list ", TextResource::PathOf(RESOURCE_NAME),
                   data ? " holds no ball" : " cannot be read", "; the shop offers only the ball \"normal\"");
        // emplace also replaces a list that was read but held no ball, so both failures end in the
        // same one-ball list.
        data.emplace();
        data->Balls.push_back(std::make_shared<BallShopInfo>(BallShopInfo{std::string(DEFAULT_BALL_ID), 0, false}));
    } else if (std::none_of(data->Balls.begin(), data->Balls.end(), [](const BallShopInfoPtr& b) { return b->ID == DEFAULT_BALL_ID; })) {
        Log::Warning("ShopMgr: the ball list has no ball \"normal\"; the default selection falls back to the first ball");
    }
    // Each load makes a new list object; a pointer kept from an earlier load still refers to the
    // old one.
    mBallShop = std::make_shared<BallShopInfoList>(std::move(data->Balls));
    return mBallShop;
}

void ShopMgr::SetBall(int index, const BallShopInfo& ball)
{
    // The negative test comes before the cast, which would turn -1 into a huge size.
    if (!mBallShop || index < 0 || static_cast<size_t>(index) >= mBallShop->size()) {
        Log::Error("ShopMgr: no ball at index ", index);
        return;
    }
    (*mBallShop)[static_cast<size_t>(index)]->Locked = ball.Locked;
}

int ShopMgr::GetBallIndexById(std::string_view id) const
{
    if (!mBallShop) return 0;
    for (size_t i = 0; i < mBallShop->size(); ++i)
        if ((*mBallShop)[i]->ID == id) return static_cast<int>(i);
    return 0;
}

BallShopInfoPtr ShopMgr::GetBall(std::string_view id) const
{
    if (!mBallShop || mBallShop->empty()) return nullptr;
    // The list has at least one ball here, so the fallback index 0 is valid.
    return (*mBallShop)[static_cast<size_t>(GetBallIndexById(id))];
}

BallSprite ShopMgr::GetBallSprite(std::string_view id) const
{
    const size_t index = static_cast<size_t>(GetBallIndexById(id));
    // There may be fewer pictures than balls: with 5 pictures, the ball at position 5 gets the
    // empty name.
    if (index >= BallSprites.size()) {
        Log::Warning("ShopMgr: no picture for ball \"", id, "\"");
        return {};
    }
    return BallSprites[index];
}

const Scene::Template* ShopMgr::GetBallTemplate(std::string_view id) const
{
    const BallShopInfoPtr ball = GetBall(id);
    // Style comes from the ball's record and is used as an index, so it is held to the vector's
    // bounds; an empty template counts as a missing one.
    if (!ball || ball->Style < 0 || static_cast<size_t>(ball->Style) >= BallTemplates.size() || !BallTemplates[static_cast<size_t>(ball->Style)]) {
        Log::Warning("ShopMgr: no object template for ball \"", id, "\"", ball ? " of style " + std::to_string(ball->Style) : "");
        return nullptr;
    }
    // Points into BallTemplates, so it is valid only until that vector is resized.
    return &BallTemplates[static_cast<size_t>(ball->Style)];
}

int ShopMgr::GetLockedBall() const
{
    if (!mBallShop) return 0;
    return static_cast<int>(std::count_if(mBallShop->begin(), mBallShop->end(), [](const BallShopInfoPtr& b) { return b->Locked; }));
}

std::string ShopMgr::GetRandomUnlockBallId() const
{
    if (!mBallShop || mBallShop->empty()) return {};
    std::vector<const BallShopInfo*> locked;
    for (const BallShopInfoPtr& ball : *mBallShop)
        if (ball->Locked) locked.push_back(ball.get());
    if (locked.empty()) return mBallShop->front()->ID;
    // The size is passed as the upper end, which relies on Range never returning that end itself.
    return locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))]->ID;
}
