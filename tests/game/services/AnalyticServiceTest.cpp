/*
 * Checks how an analytics event is routed, reshaped and logged on its way to four destinations. A
 * module number resolves to an ordered list of destinations, and LogEvent writes a dump to the log
 * and hands the event to each of them in its own format. The fixture gives the service a fresh
 * folder, and the tests read back the lines each destination wrote there. A destination that is
 * not ready or rejects a name loses the event without holding up the others, while the service's
 * own switch stops everything, the dump included.
 */
#include "game/services/AnalyticService.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/services/AnalyticsFixture.h"

namespace {

using D = ANALYTIC_DESTINATION;

} // namespace

// The vectors are compared element by element, so order counts as well as membership: sets 10 and
// 11 put the social destination before the cloud, while the full set has it after. The numbers 12
// and -1, on either side of 0 to 11, give the full set.
TEST(AnalyticModule, EachSetCallsItsDestinationsInOrder)
{
    struct Case { int module; std::vector<D> destinations; };
    const std::vector<D> ALL = {D::ENGINE, D::CLOUD, D::SOCIAL, D::ATTRIBUTION};
    const Case CASES[] = {
        {0, ALL},
        {1, {D::ENGINE}},
        {2, {D::CLOUD}},
        {3, {D::ATTRIBUTION}},
        {4, ALL},
        {5, {D::ENGINE, D::CLOUD}},
        {6, {D::ENGINE, D::ATTRIBUTION}},
        {7, {D::SOCIAL}},
        {8, {D::ENGINE, D::CLOUD, D::ATTRIBUTION}},
        {9, {D::ENGINE, D::SOCIAL, D::ATTRIBUTION}},
        {10, {D::ENGINE, D::SOCIAL, D::CLOUD}},
        {11, {D::ENGINE, D::SOCIAL, D::CLOUD}},
        {12, ALL},
        {-1, ALL},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.module);
        const auto got = AnalyticModule::Destinations(static_cast<ANALYTIC_MODULE>(c.module));
        EXPECT_EQ(std::vector<D>(got.begin(), got.end()), c.destinations);
    }
}

// With parameters the dump is a header, a rule, a line for each parameter and a closing rule.
// Without them it is the header alone, with no rules.
TEST(AnalyticService, EventDumpNamesTheEventAndEachParameterBetweenRules)
{
    const std::string RULE(72, '*');
    const AnalyticParams params = {{"name", std::string("Meadow Jig")}, {"level", 7}};
    EXPECT_EQ(AnalyticService::EventDump("song_start", &params),
              (std::vector<std::string>{"==========EVENT NAME: song_start=========", RULE,
                                        "PARA NAME: name - PARA VALUE: Meadow Jig", "PARA NAME: level - PARA VALUE: 7", RULE}));
    const AnalyticParams none;
    // A null pointer and an empty set must give the same dump. The cast gives both list entries
    // one type, without which the loop's list could not be deduced.
    for (const AnalyticParams* empty : {static_cast<const AnalyticParams*>(nullptr), &none})
        EXPECT_EQ(AnalyticService::EventDump("first_session_dead_1", empty),
                  std::vector<std::string>{"==========EVENT NAME: first_session_dead_1========="});
}

class AnalyticServiceTest : public AnalyticsFixture {};

TEST_F(AnalyticServiceTest, EachDestinationGetsTheParametersInItsOwnForm)
{
    // The fixture leaves the attribution SDK not started, so it is made ready here before the
    // event; otherwise that destination would have no line to compare.
    AnalyticService::Instance()->SetInitAttributionSuccess(true);
    AttributionSdk::Start("");
    // One parameter for each kind of value. 1 << 40 is 1099511627776, too wide for 32 bits, and
    // 0.5 and 2.25 are exact in binary, so their text has no rounding tail. The spaces and the
    // dash are there for the cloud's name cleaning.
    const AnalyticParams params = {{"song name", std::string("Meadow Jig")}, {"level", int32_t{7}},
                                   {"big", int64_t{1} << 40}, {"ratio", 0.5f}, {"mean", 2.25}};
    AnalyticService::Instance()->LogEvent("song start-now", params, ANALYTIC_MODULE::ALL);

    struct Case { const char* destination; const char* name; const char* parameters; };
    const Case CASES[] = {
        {"engine", "song start-now", R"({"song name":"Meadow Jig","level":7,"big":1099511627776,"ratio":0.5,"mean":2.25})"},
        // Cleaned names; 32-bit integers as text, wide integers and floating values typed.
        {"cloud", "song_start_now", R"({"song_name":"Meadow Jig","level":"7","big":1099511627776,"ratio":0.5,"mean":2.25})"},
        {"social", "song start-now", R"({"song name":"Meadow Jig","level":7,"big":1099511627776,"ratio":0.5,"mean":2.25})"},
        {"attribution", "song start-now", R"({"song name":"Meadow Jig","level":"7","big":"1099511627776","ratio":"0.5","mean":"2.25"})"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.destination);
        std::vector<nlohmann::ordered_json> lines = Lines(c.destination);
        // Session and user property lines share the files with events, so they are dropped before
        // the count.
        std::erase_if(lines, [](const auto& line) { return line["name"] == "open_session" || line["name"] == "user_property"; });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["destination"], c.destination);
        EXPECT_EQ(lines[0]["name"], c.name);
        // The ordered JSON type keeps the keys as they were written, so comparing the dumps checks
        // order, and a quoted "7" differs from a bare 7.
        EXPECT_EQ(lines[0]["parameters"].dump(), c.parameters);
        // The time changes from run to run, so only its type is checked.
        EXPECT_TRUE(lines[0]["time"].is_string());
    }
    EXPECT_EQ(Lines("social")[0]["value"], 1.0);                  // the value to sum
    EXPECT_FALSE(Files::Exists(mDir.File("outbox.jsonl")));       // no collector set: nothing waits to be sent
}

TEST_F(AnalyticServiceTest, WithoutParametersTheAttributionGetsItsTestPair)
{
    AnalyticService::Instance()->SetInitAttributionSuccess(true);
    AttributionSdk::Start("");
    // The two sets overlap only at the engine: the first event also goes to the attribution, the
    // second to the cloud and the social destination. The cloud's first line is therefore the
    // second event, with an empty object where the attribution gets a test pair.
    AnalyticService::Instance()->LogEvent("first_session_dead_1", ANALYTIC_MODULE::ENGINE_ATTRIBUTION);
    AnalyticService::Instance()->LogEvent("first_session_dead_2", ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION);
    const auto attribution = Lines("attribution");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["parameters"].dump(), R"({"test":"test"})");
    EXPECT_EQ(Names("engine"), (std::vector<std::string>{"first_session_dead_1", "first_session_dead_2"}));
    EXPECT_EQ(Lines("cloud")[0]["parameters"].dump(), "{}");
}

TEST_F(AnalyticServiceTest, ADestinationThatIsNotReadyDropsTheEventAndTheSwitchStopsAll)
{
    // Undoes the readiness set by the fixture, so the cloud is the destination that must drop the
    // event.
    CloudServicesManager::Instance()->isAnalyticInitSuccess = false;
    AnalyticService& service = *AnalyticService::Instance();
    service.LogEvent("button_click", AnalyticParams{{"name", std::string("Retry at Result")}}, ANALYTIC_MODULE::ALL);
    EXPECT_EQ(Names("engine"), std::vector<std::string>{"button_click"});
    EXPECT_TRUE(Names("cloud").empty());                          // its SDK is not ready yet
    EXPECT_TRUE(Names("attribution").empty());                    // not started yet

    std::vector<std::string> log;
    // The sink writes to a local vector by reference, so it must be removed before the test
    // returns. Removing it ahead of the checks holds even if one of them ends the test early.
    const int sink = Log::AddSink([&](LogSeverity, std::string_view line) { log.emplace_back(line); });
    service.isEnableAnalytics = false;
    service.LogEvent("song_start", ANALYTIC_MODULE::ALL);
    Log::RemoveSink(sink);
    // Still only the first event: the switch stopped the second before it reached the engine.
    EXPECT_EQ(Names("engine"), std::vector<std::string>{"button_click"});
    // Not even the event's dump is logged while the switch is off.
    EXPECT_TRUE(log.empty());
}

TEST_F(AnalyticServiceTest, ACloudErrorIsLoggedAndTheOtherDestinationsStillGetTheEvent)
{
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::ERROR) errors.emplace_back(line);
    });
    // The cloud's cleaning replaces spaces and dashes but does not mend a leading digit, so this
    // name is an error there and valid elsewhere.
    AnalyticService::Instance()->LogEvent("1st_step", ANALYTIC_MODULE::ALL_EXCLUDE_ATTRIBUTION);  // no digit first
    Log::RemoveSink(sink);
    // Exactly one error, and it must name the event so that the log shows which one was lost.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("1st_step"), std::string::npos);
    EXPECT_TRUE(Names("cloud").empty());
    EXPECT_EQ(Names("engine"), std::vector<std::string>{"1st_step"});
    EXPECT_EQ(Names("social"), std::vector<std::string>{"1st_step"});
}

TEST_F(AnalyticServiceTest, TheDumpGoesToTheLogBeforeTheSend)
{
    std::vector<std::string> log;
    const int sink = Log::AddSink([&](LogSeverity, std::string_view line) { log.emplace_back(line); });
    const AnalyticParams params = {{"screen", std::string("Shop")}};
    AnalyticService::Instance()->LogEvent("back_button", params, ANALYTIC_MODULE::ENGINE);
    Log::RemoveSink(sink);
    // The whole log is compared, so a successful send may add no line of its own to the dump.
    EXPECT_EQ(log, AnalyticService::EventDump("back_button", &params));
}
