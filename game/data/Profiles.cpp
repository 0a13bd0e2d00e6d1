#include "game/data/Profiles.h"

#include <memory>
#include "engine/Log.h"
#include "game/data/RecordJson.h"

namespace {

constexpr std::string_view CONTEXT = "Profiles";

// The plain members, in declaration order; the two lists are handled apart.
template <typename P, typename V> void VisitFields(P& p, V&& v)
{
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
void ReadList(const RecordJson::Json& root, const char* name, ListPtr& out, bool& clean, ReadOne readOne)
{
    const auto member = root.find(name);
    if (member == root.end() || member->is_null()) return;
    if (!member->is_array()) {
        Log::Warning(CONTEXT, ": ", name, " should be an array, not ", RecordJson::Describe(*member), "; leaving it out");
        clean = false;
        return;
    }
    out = std::make_shared<typename ListPtr::element_type>();
    out->reserve(member->size());
    for (const RecordJson::Json& value : *member)
        if (auto record = readOne(value, CONTEXT, clean)) out->push_back(std::move(record));
}

// The listed records, then those kept aside; null while there are neither.
template <typename ListPtr, typename WriteOne>
RecordJson::Json WriteList(const ListPtr& listed, const typename ListPtr::element_type& aside, WriteOne writeOne)
{
    if (!listed && aside.empty()) return nullptr;
    RecordJson::Json out = RecordJson::Json::array();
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
    RecordJson::Json root = RecordJson::Json::object();
    VisitFields(profiles, [&](const char* name, const auto& field) { root[name] = RecordJson::Value(field); });
    root["Songs"] = WriteList(profiles.Songs, profiles.SongsAside, SongInfo::ToJsonValue);
    root["ShopBalls"] = WriteList(profiles.ShopBalls, profiles.ShopBallsAside, BallShopInfo::ToJsonValue);
    return RecordJson::Dump(root);
}

std::optional<Profiles> Profiles::FromJson(std::string_view text, bool& clean)
{
    RecordJson::Json root;
    std::string error;
    if (!RecordJson::Parse(text, root, error)) {
        Log::Warning(CONTEXT, ": the stored profile is not JSON: ", error);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Log::Warning(CONTEXT, ": the stored profile should be an object, not ", RecordJson::Describe(root));
        return std::nullopt;
    }
    Profiles profiles;
    VisitFields(profiles, [&](const char* name, auto& field) {
        if (!RecordJson::ReadMember(root, name, field, CONTEXT)) clean = false;
    });
    ReadList(root, "Songs", profiles.Songs, clean, SongInfo::FromJsonValue);
    ReadList(root, "ShopBalls", profiles.ShopBalls, clean, BallShopInfo::FromJsonValue);
    return profiles;
}
