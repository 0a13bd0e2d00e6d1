// SongMgr — the song list the player chooses from: the catalogue merged with the player's progress and preceded
// by the imported songs, plus a second, untouched reading of the catalogue. Answers the result screens' choice of
// the next and the suggested song.
#pragma once
#include <string_view>
#include "engine/Component.h"
#include "game/data/SongInfo.h"

class SongMgr : public Component {
public:
    // Reads the catalogue text into SongList, and the same records again into SongListDefault: two separate sets. A
    // text that cannot be read leaves both empty, logs why (and writes it to `why` when given) and answers false.
    // `standIn`: the text is a fallback for a catalogue that could not be read (the packaged list after an
    // unreadable remote one).
    bool LoadSong(std::string_view data, bool standIn = false, std::string* why = nullptr);
    // Whether the list stands in for a catalogue that could not be read: before any text was read, after a failed
    // read, or when loaded as a fallback. The profile then keeps its stored text as it is through start-up.
    bool IsStandIn() const { return mIsStandIn; }

    const SongInfoListPtr& GetSongs() const { return SongList; }
    // Null, with a log line, for an index outside the list.
    SongInfoPtr GetSong(int index) const;
    // Copies the player's state of `song` (lock, score, star, percent, completion, and the tag when not empty)
    // into the record at `index`; the other fields keep the catalogue's values.
    void SetSong(int index, const SongInfo& song);
    SongInfoPtr GetSongDefaultById(std::string_view id) const;
    int GetSongIndexById(std::string_view id) const;        // 0 when no song has that ID
    bool IsMySong(std::string_view id) const;               // of the song GetSongIndexById finds
    // A song the player imported: one of "my songs" that no catalogue song shares the ID of, so a catalogue
    // entry cannot pass for one by its category.
    bool IsImportedSong(std::string_view id) const;
    SongInfoPtr GetNextSong(int currentSongIndex) const;
    SongInfoPtr GetSuggestSongs(int currentSongIndex) const;
    int GetCompleteSongCount() const;

    // The live list: after the profile's start-up the same list object as the profile's Songs.
    SongInfoListPtr SongList = std::make_shared<SongInfoList>();
    // Never merged with the profile: a catalogue song's own lock and price.
    SongInfoListPtr SongListDefault = std::make_shared<SongInfoList>();

private:
    bool mIsStandIn = true;
};
