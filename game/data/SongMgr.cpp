/*
 * Holds the song list and chooses from it. LoadSong fills two lists with separate records: a live
 * one, which SetSong updates with the player's progress, and a reference one. Index and ID lookups
 * use the live list, where index 0 also stands for an unknown ID; GetSongDefaultById searches the
 * reference. The next song is drawn at random from the unlocked ones, preferring those not
 * completed, while the suggestion follows the configured order of groups before it falls back to a
 * random draw.
 */
#include "game/data/SongMgr.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/data/SongCategory.h"
#include "game/data/SongData.h"

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // tolower is undefined for negative values, so each byte goes in as an unsigned char; a plain
    // char above 127 may be negative.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept and blanks are
// not trimmed: "video,,diamond" gives three parts, the middle one empty, and an empty text gives
// one empty part.
std::vector<std::string_view> SplitAtCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Whether `song` belongs to the suggestion group `group`; an unknown group matches nothing.
bool MatchesGroup(const SongInfo& song, std::string_view group)
{
    // The groups do not overlap: a locked song with Diamond 0 and the tag "New" is in "video_new"
    // but not in "video". Only the tag ignores case; a group name must match exactly.
    const bool isNew = Lower(song.Tag) == "new";
    if (group == "video_new") return song.Locked && song.Diamond == 0 && isNew;
    if (group == "diamond_new") return song.Locked && song.Diamond > 0 && isNew;
    if (group == "video") return song.Locked && song.Diamond == 0 && !isNew;
    if (group == "diamond") return song.Locked && song.Diamond > 0 && !isNew;
    if (group == "uncomplete") return !song.Locked && !song.Completed;
    return false;
}

// Needs at least one candidate. The result refers into the vector, so a caller with a local vector
// must return a copy of the pointer, as GetNextSong does.
const SongInfoPtr& PickOne(const std::vector<SongInfoPtr>& candidates)
{
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

} // namespace

bool SongMgr::LoadSong(std::string_view data, bool standIn, std::string* why)
{
    std::optional<SongData> live = SongData::FromJson(data, "SongMgr", why);
    // A failed reading also replaces the list, so songs of an earlier load do not stay behind.
    SongList = std::make_shared<SongInfoList>(live ? std::move(live->List) : SongInfoList{});
    // The reference set: copies of every record, as a second reading of the text would make, minus its log lines.
    SongListDefault = std::make_shared<SongInfoList>();
    SongListDefault->reserve(SongList->size());
    // Sharing the pointers instead would let SetSong change the reference records too.
    for (const SongInfoPtr& song : *SongList) SongListDefault->push_back(std::make_shared<SongInfo>(*song));
    if (!live) Log::Warning("SongMgr: the catalogue cannot be read; the song list is empty");
    mIsStandIn = standIn || !live;
    return live.has_value();
}

SongInfoPtr SongMgr::GetSong(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= SongList->size()) {
        Log::Error("SongMgr: no song at index ", index, " of ", SongList->size());
        return nullptr;
    }
    return (*SongList)[static_cast<size_t>(index)];
}

void SongMgr::SetSong(int index, const SongInfo& song)
{
    const SongInfoPtr target = GetSong(index);
    // GetSong has already logged the bad index.
    if (!target) return;
    target->Locked = song.Locked;
    target->Score = song.Score;
    target->Star = song.Star;
    target->Percent = song.Percent;
    target->Completed = song.Completed;
    if (!song.Tag.empty()) target->Tag = song.Tag;
}

SongInfoPtr SongMgr::GetSongDefaultById(std::string_view id) const
{
    for (const SongInfoPtr& song : *SongListDefault)
        if (song->ID == id) return song;
    return nullptr;
}

int SongMgr::GetSongIndexById(std::string_view id) const
{
    for (size_t i = 0; i < SongList->size(); ++i)
        if ((*SongList)[i]->ID == id) return static_cast<int>(i);
    return 0;
}

bool SongMgr::IsMySong(std::string_view id) const
{
    // Index 0 needs a song to exist. In a filled list an unknown ID is answered by the first
    // song's category.
    if (SongList->empty()) return false;
    return SongCategory::IsMySong((*SongList)[static_cast<size_t>(GetSongIndexById(id))]->Category);
}

bool SongMgr::IsImportedSong(std::string_view id) const { return IsMySong(id) && !GetSongDefaultById(id); }

SongInfoPtr SongMgr::GetNextSong(int currentSongIndex) const
{
    const SongInfoList& songs = *SongList;
    if (songs.empty()) {
        Log::Warning("SongMgr: no next song in an empty list");
        return nullptr;
    }
    // With songs 0 to 3 unlocked, song 1 completed and song 2 current, the draw is between 0 and
    // 3.
    std::vector<SongInfoPtr> candidates;
    for (size_t i = 0; i < songs.size(); ++i)
        if (!songs[i]->Locked && static_cast<int>(i) != currentSongIndex && !songs[i]->Completed) candidates.push_back(songs[i]);
    // Nothing is left to finish, so completed songs are offered again.
    if (candidates.empty()) {
        for (size_t i = 0; i < songs.size(); ++i)
            if (!songs[i]->Locked && static_cast<int>(i) != currentSongIndex && songs[i]->Completed) candidates.push_back(songs[i]);
        // The first song always joins the draw here, even when it is locked, completed or the current one.
        candidates.push_back(songs.front());
    }
    return PickOne(candidates);
}

SongInfoPtr SongMgr::GetSuggestSongs(int /*currentSongIndex*/) const
{
    const SongInfoList& songs = *SongList;
    if (songs.empty()) {
        Log::Warning("SongMgr: no song to suggest in an empty list");
        return nullptr;
    }
    // The test is for "mysongs" without the blank, so imported songs ("all,my songs") stay candidates.
    std::vector<SongInfoPtr> candidates;
    for (const SongInfoPtr& song : songs)
        if (Lower(song->Category).find("mysongs") == std::string::npos) candidates.push_back(song);
    // The order of groups outranks the order of songs: with "video_new,diamond", a "video_new"
    // song at the end of the list wins over a "diamond" song at its start. Within one group the
    // earliest song wins.
    for (std::string_view group : SplitAtCommas(Config::Remote.SuggestSong.Order))
        for (const SongInfoPtr& song : candidates)
            if (MatchesGroup(*song, group)) return song;
    // Drawn from the whole list, because `candidates` may be empty here.
    return PickOne(songs);
}

int SongMgr::GetCompleteSongCount() const
{
    return static_cast<int>(std::count_if(SongList->begin(), SongList->end(), [](const SongInfoPtr& s) { return s->Completed; }));
}
