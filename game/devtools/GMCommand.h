// GMCommand — the developer console's commands, each a public operation returning the text the console prints,
// registered in the command table under its own name: the help, the graphics quality and the ad requests.
#pragma once
#include <string>
#include "game/devtools/CommandTable.h"
#include "game/devtools/IConsoleAds.h"

class GMCommand {
public:
    GMCommand();                                       // registers the commands below
    GMCommand(const GMCommand&) = delete;
    GMCommand& operator=(const GMCommand&) = delete;

    // The ad orchestration the ad commands go to; null puts back the one with no provider. Not owned.
    void SetAds(IConsoleAds* ads);
    // The console's line: what to print (CommandTable::Run).
    std::string Run(std::string_view line) const { return mTable.Run(line); }
    CommandTable& GetTable() { return mTable; }

    // [SECTION] Commands
    std::string Help() const;
    std::string Help(const std::string& command) const;
    std::string Quality(int level);
    std::string CheckQuality() const;
    std::string InitAds();
    std::string AdsFull();
    std::string AdsReward();
    std::string AdsBanner();

private:
    static std::string MediationKey();     // of the start-up settings; empty without them

    CommandTable mTable;
    IConsoleAds* mAds;
};
