/*
 * Converts the player's record to and from one JSON text. The plain members go through a single
 * field walk used in both directions, and the two record lists through ReadList and WriteList,
 * which leave each record's own form to SongInfo and BallShopInfo. Writing joins the listed and
 * set-aside records into one array; reading does not separate them again, which is left to the
 * merge in ProfileMgr.
 */
#include "game/data/Profiles.h"

#include <memory>
#include "engine/JsonValue.h"
#include "engine/Log.h"

namespace {

constexpr std::string_view CONTEXT = "Profiles";

// The plain members, in declaration order; the two lists are handled apart.
template <typename P, typename V> void VisitFields(P& p, V&& v)
{
    // These strings are the keys in the stored text: changing one makes existing profiles fall
    // back to the default for that field. A new plain field needs a line here to be saved at all.
    v("RewardProgressCount", p.RewardProgressCount);
    v("RewardCompleteCount", p.RewardCompleteCount);
    v("ImportSongCount", p.ImportSongCount);
    v("LuckyEventStartSongCount", p.LuckyEventStartSongCount);
    v("LuckyEventImportSongCount", p.LuckyEventImportSongCount);
    v("LuckyEventShow", p.LuckyEventShow);
    v("LuckyEventClick", p.LuckyEventClick);
    v("ChallengeTime", p.ChallengeTime);
    v("Diamond", p.Diamond);
    v("RateForUsSongCount", p.RateForUsSongCount);
    v("LastSongId", p.LastSongId);
    v("BallID", p.BallID);
    v("IsAlreadyRate", p.IsAlreadyRate);
    v("FirstLaunch", p.FirstLaunch);
    v("ImportSongFree", p.ImportSongFree);
    v("IsTutorial", p.IsTutorial);
}

// Reads an array member of records; null or absent leaves the list absent.
template <typename ListPtr, typename ReadOne>
void ReadList(const JsonValue::Json& root, const char* name, ListPtr& out, bool& clean, ReadOne readOne)
{
    const auto member = root.find(name);
    if (member == root.end() || member->is_null()) return;
    if (!member->is_array()) {
        Log::Warning(CONTEXT, ": ", name, " should be an array, not ", JsonValue::Describe(*member), "; leaving it out");
        clean = false;
        return;
    }
    // Created even for an empty array, so an empty list stays distinct from an absent one.
    out = std::make_shared<typename ListPtr::element_type>();
    out->reserve(member->size());
    for (const JsonValue::Json& value : *member)
        if (auto record = readOne(value, CONTEXT, clean)) out->push_back(std::move(record));
}

// The listed records, then those kept aside; null while there are neither.
template <typename ListPtr, typename WriteOne>
JsonValue::Json WriteList(const ListPtr& listed, const typename ListPtr::element_type& aside, WriteOne writeOne)
{
    // A null here becomes JSON null, which ReadList takes as absent. With no listed records but
    // some set aside, an array is still written so those are not lost.
    if (!listed && aside.empty()) return nullptr;
    JsonValue::Json out = JsonValue::Json::array();
    if (listed)
        for (const auto& record : *listed)
            if (record) out.push_back(writeOne(*record));
    for (const auto& record : aside)
        if (record) out.push_back(writeOne(*record));
    return out;
}

} // namespace

std::string Profiles::ToJson(const Profiles& profiles)
{
    JsonValue::MemberWriter members;
    VisitFields(profiles, members);
    JsonValue::Json root = members.Take();
    root["Songs"] = WriteList(profiles.Songs, profiles.SongsAside, SongInfo::ToJsonValue);
    root["ShopBalls"] = WriteList(profiles.ShopBalls, profiles.ShopBallsAside, BallShopInfo::ToJsonValue);
    return JsonValue::Dump(root);
}

// The caller must start `clean` at true, since it is only ever lowered here. When nothing is
// returned the flag is left as it was, so check the result first.
std::optional<Profiles> Profiles::FromJson(std::string_view text, bool& clean)
{
    std::string error;
    const std::optional<JsonValue::Json> root = JsonValue::Parse(text, error);
    if (!root) {
        Log::Warning(CONTEXT, ": the stored profile ", error);
        return std::nullopt;
    }
    if (!root->is_object()) {
        Log::Warning(CONTEXT, ": the stored profile should be an object, not ", JsonValue::Describe(*root));
        return std::nullopt;
    }
    Profiles profiles;
    JsonValue::MemberReader members(*root, CONTEXT);
    VisitFields(profiles, members);
    if (!members.IsClean()) clean = false;
    // A list of the wrong type stays absent and a bad record is skipped, so one damaged part does
    // not cost the player the rest.
    ReadList(*root, "Songs", profiles.Songs, clean, SongInfo::FromJsonValue);
    ReadList(*root, "ShopBalls", profiles.ShopBalls, clean, BallShopInfo::FromJsonValue);
    return profiles;
}
