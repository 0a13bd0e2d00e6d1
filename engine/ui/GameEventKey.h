// GameEventKey — names one game event. Keys are made only from text known at compile time (the game lists its
// events as constants and looks a read name up among them), so a plain string never reaches the bus and a key's
// text lives as long as the program.
#pragma once
#include <string_view>

class GameEventKey {
public:
    // consteval: a key cannot be made from text read at run time, and an empty name does not compile.
    consteval explicit GameEventKey(std::string_view name) : mName(name)
    {
        if (name.empty()) throw "a game event needs a name";
    }

    constexpr std::string_view Name() const { return mName; }
    // Compared by text, exactly, letter case included.
    friend constexpr bool operator==(GameEventKey a, GameEventKey b) { return a.mName == b.mName; }

private:
    std::string_view mName;
};
