#pragma once

// The one guard of the commands a user starts.
//
// Every handler that input reaches (a button, an action, a menu, a list, a
// timer, the animation) runs through runCommand: a KestruneError or any
// std::exception that leaves it is shown once, with the notifier's error
// box, and the program goes on. Handlers need no try/catch of their own;
// what they call throws and the guard at the edge reports it. Paint and
// timer paths only log (a modal box from a paint event or a running timer
// would stack up), see CommandReport::Log.
//
// connectCommand is QObject::connect with the guard around the slot, for
// the connections of user input: a member function or a functor, which
// receives as many of the signal's arguments as it takes.
//
// FlagScope sets a guard flag (IsUpdating, ViewsEnabled, a busy flag) for
// the scope and puts back the value it had, on every way out.

#include "platform/KestruneError.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// A flag set for a scope and restored to its previous value when the scope
// ends, or earlier by restore():
//   FlagScope updating(DM().IsUpdating);  FlagScope paused(DM().ViewsEnabled, false);
class FlagScope {
public:
    explicit FlagScope(bool& flag, bool value = true) : m_flag(&flag), m_saved(flag)
    {
        flag = value;
        if (raisedHook()) [[unlikely]] {
            try {
                raisedHook()(flag);
            } catch (...) {
                flag = m_saved;
                throw;
            }
        }
    }
    ~FlagScope() { restore(); }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    // Puts the previous value back now; the end of the scope then does nothing.
    void restore()
    {
        if (m_flag)
            *m_flag = m_saved;
        m_flag = nullptr;
    }
    // Keeps the flag as it is now: the work that set it went through.
    void keep() { m_flag = nullptr; }

    // Tests: runs each time a scope has set its flag (given by address); a
    // test throws from it to make the work the flag guards fail right there.
    static void setRaisedHookForTests(std::function<void(const bool& flag)> hook)
    {
        raisedHook() = std::move(hook);
    }

private:
    static std::function<void(const bool&)>& raisedHook()
    {
        static std::function<void(const bool&)> hook;
        return hook;
    }

    bool* m_flag;
    bool m_saved;
};

enum class CommandReport {
    Show, // the error box
    Log,  // standard error only (paint and timer paths)
};

// What a failed command says: shown with the notifier's error box, or
// written to standard error. Counted for tests (commandFailures).
void ReportCommandFailure(const QString& text, CommandReport report);
// The failures reported since the program started (tests read it).
int CommandFailureCount();
// The text of a failure that is not one of the program's own errors.
QString UnexpectedFailureText(const char* what);

// Runs work; an exception that leaves it is reported and swallowed.
// Returns false when work failed.
template <class Work>
bool runCommand(Work&& work, CommandReport report = CommandReport::Show)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const KestruneError& e) {
        ReportCommandFailure(e.text(), report);
    } catch (const std::exception& e) {
        ReportCommandFailure(UnexpectedFailureText(e.what()), report);
    } catch (...) {
        ReportCommandFailure(UnexpectedFailureText(nullptr), report);
    }
    return false;
}

namespace command_detail {

template <class F, class Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

template <class F, class Tuple, std::size_t... I>
void invokeWith(F& f, Tuple& args, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(args)...);
}

// Calls f with the longest leading part of args it accepts, as Qt does
// for a slot that takes fewer arguments than its signal.
template <std::size_t N, class F, class Tuple>
void invokePrefix(F& f, Tuple& args)
{
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        invokeWith(f, args, std::make_index_sequence<N>{});
    else if constexpr (N > 0)
        invokePrefix<N - 1>(f, args);
    else
        static_assert(N > 0, "the slot takes arguments the signal does not give");
}

template <class Receiver, class Method>
auto bindMember(Receiver* receiver, Method method)
{
    return [receiver, method](auto&&... args) -> decltype(std::invoke(method, receiver, args...)) {
        return std::invoke(method, receiver, args...);
    };
}

// A private signal's tag (the empty QPrivateSignal a class's own signals
// end with) is no argument: the guard never takes it, so Qt passes only the
// arguments before it (a queued connection has no tag to pass).
template <class... A>
inline constexpr bool noSignalTag =
    !(... || (std::is_class_v<std::remove_cvref_t<A>> && std::is_empty_v<std::remove_cvref_t<A>>));

template <class F>
auto guarded(F f, CommandReport report)
{
    return [ f = std::move(f), report ](auto&&... args) mutable requires noSignalTag<decltype(args)...>
    {
        auto tuple = std::forward_as_tuple(args...);
        runCommand([&] { invokePrefix<sizeof...(args)>(f, tuple); }, report);
    };
}

} // namespace command_detail

// QObject::connect with the command guard around slot (a member function
// of context, or a functor run in context's thread).
template <class Sender, class Signal, class Context, class Slot>
QMetaObject::Connection connectCommand(const Sender* sender, Signal signal, Context* context, Slot slot,
                                       CommandReport report = CommandReport::Show)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        return QObject::connect(sender, signal, context,
                                command_detail::guarded(command_detail::bindMember(context, slot), report));
    } else {
        return QObject::connect(sender, signal, context, command_detail::guarded(std::move(slot), report));
    }
}
