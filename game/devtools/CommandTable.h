// CommandTable — the console's commands as an explicit table: name, parameter names and types, a detail text for
// the help, and the function. A line runs the first command of its name whose parameter list takes the line's
// parameters (count and conversions); the returned text is what the console prints. Conversions exist for text,
// int, float, bool ("1/yes/on/true", "0/no/off/false") and 2-vectors (a list of two numbers: "(1 2.5)"). A
// command with a parameter of any other type is left out, and named in one warning when registration ends.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <glm/vec2.hpp>
#include "game/core/TypeName.h"
#include "game/devtools/CommandParser.h"

// [SECTION] Conversions of a parameter to a command's argument type

template <typename T> struct ArgConversion {
    static constexpr bool SUPPORTED = false;
    static std::string Name() { return TypeName<T>(); }
};
template <> struct ArgConversion<std::string> {
    static constexpr bool SUPPORTED = true;
    static std::string Name() { return "string"; }
    static std::optional<std::string> From(const CommandArg& arg);
};
template <> struct ArgConversion<int> {
    static constexpr bool SUPPORTED = true;
    static std::string Name() { return "int"; }
    static std::optional<int> From(const CommandArg& arg);
};
template <> struct ArgConversion<float> {
    static constexpr bool SUPPORTED = true;
    static std::string Name() { return "float"; }
    static std::optional<float> From(const CommandArg& arg);
};
template <> struct ArgConversion<bool> {
    static constexpr bool SUPPORTED = true;
    static std::string Name() { return "bool"; }
    static std::optional<bool> From(const CommandArg& arg);
};
template <> struct ArgConversion<glm::vec2> {
    static constexpr bool SUPPORTED = true;
    static std::string Name() { return "Vector2"; }
    static std::optional<glm::vec2> From(const CommandArg& arg);
};

// [SECTION] The table

class CommandTable {
public:
    static constexpr std::string_view EMPTY_LOG = "Input command are empty";
    static constexpr std::string_view UNSUPPORTED_WARNING =
        "WARNING!\n\nThe following console methods contain parameters with no supported conversion:\n\n";

    struct Command {
        std::string name;
        std::vector<std::string> params;          // "int level", for the help
        std::string detail;
        // Nothing when the parameters do not fit this command's list.
        std::function<std::optional<std::string>(const std::vector<CommandArg>&)> invoke;
    };

    // `fn` is any callable returning text; its parameter types make the command's list, `paramNames` name them.
    template <typename F>
    void Add(std::string name, std::vector<std::string> paramNames, std::string detail, F fn)
    {
        AddTyped(std::move(name), std::move(paramNames), std::move(detail), std::move(fn), typename Signature<F>::Types{});
    }
    // The warning naming every command left out, once: nothing when there is none or it was given already. Also
    // written to the log.
    std::optional<std::string> FinishRegistration();

    // The text to print for `line`: the command's answer, or why nothing ran. An empty line logs EMPTY_LOG and
    // answers the empty text. Names match regardless of letter case. Never raises: a command's exception answers
    // "ERROR: " and its message.
    std::string Run(std::string_view line) const;

    std::string Help() const;                        // every command, one line each
    std::string Help(std::string_view name) const;   // the commands of that name
    const std::vector<Command>& Commands() const { return mCommands; }

private:
    template <typename... A> struct TypeList {};
    template <typename F> struct Signature : Signature<decltype(&F::operator())> {};
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...) const> {
        using Types = TypeList<std::decay_t<A>...>;
    };
    template <typename C, typename R, typename... A> struct Signature<R (C::*)(A...)> {
        using Types = TypeList<std::decay_t<A>...>;
    };

    template <typename F, typename... A>
    void AddTyped(std::string name, std::vector<std::string> paramNames, std::string detail, F fn, TypeList<A...>)
    {
        std::vector<std::string> params = {ArgConversion<A>::Name()...};
        for (size_t i = 0; i < params.size() && i < paramNames.size(); ++i) params[i] += " " + paramNames[i];
        if constexpr ((ArgConversion<A>::SUPPORTED && ...)) {
            auto invoke = [fn = std::move(fn)](const std::vector<CommandArg>& args) mutable -> std::optional<std::string> {
                if (args.size() != sizeof...(A)) return std::nullopt;
                return Call<A...>(fn, args, std::index_sequence_for<A...>{});
            };
            mCommands.push_back({std::move(name), std::move(params), std::move(detail), std::move(invoke)});
        } else {
            mUnsupported.push_back(SignatureText(name, params));
        }
    }

    template <typename... A, typename F, size_t... I>
    static std::optional<std::string> Call(F& fn, const std::vector<CommandArg>& args, std::index_sequence<I...>)
    {
        std::tuple<std::optional<A>...> values{ArgConversion<A>::From(args[I])...};
        if (!(std::get<I>(values).has_value() && ...)) return std::nullopt;
        return std::string(fn(*std::get<I>(values)...));
    }

    static std::string SignatureText(const std::string& name, const std::vector<std::string>& params);
    static std::string HelpLine(const Command& command);

    std::vector<Command> mCommands;
    std::vector<std::string> mUnsupported;          // signatures of the commands left out
    bool mWarned = false;
};
