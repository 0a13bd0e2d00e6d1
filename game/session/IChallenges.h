// IChallenges — what the session asks of the running challenge: its values for a run, its success at a win and
// its end when the player gives up. The challenges implement it; until they exist no challenge is ever active.
#pragma once
#include <string>

class IChallenges {
public:
    virtual ~IChallenges() = default;

    virtual bool IsActive() const { return false; }
    virtual void Apply() {}                            // writes the challenge's values into the live tuning
    virtual void Success() {}                          // a won run completes a running challenge
    virtual void StopChallenge() {}
    // The running challenge's type as the analytics name it ("Speed", "Basket"…).
    virtual std::string TypeName() const { return "None"; }
};
