/*
 * Walks the argument list once from left to right, so an option given twice keeps its last value.
 * Numbers go through two strict helpers that refuse text left over after the number, and the
 * seconds options then apply their own ranges. Bad input leaves as std::invalid_argument with a
 * finished message, so no half-filled result is returned.
 */
#include "app/pinpull/pinpull_options.h"

#include <cmath>
#include <stdexcept>

namespace zq::app {

namespace {

long long integer(const std::string& name, const std::string& v, long long least) {
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(v, &used);
    } catch (const std::exception&) {
        // Zero makes the length check below fail when the text does not parse or overflows. Empty
        // text has length zero as well, which is why that check tests for it separately.
        used = 0;
    }
    // stoll stops at the first character it cannot use: "12x" gives used 2 against a size of 3 and
    // is refused.
    if (used != v.size() || v.empty() || n < least)
        throw std::invalid_argument(name + " wants a whole number of at least " + std::to_string(least) + ", not \"" +
                                    v + "\"");
    return n;
}

// A finite number of seconds, else NaN (which no range check lets through).
double seconds(const std::string& v) {
    std::size_t used = 0;
    double s = 0;
    try {
        s = std::stod(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod also accepts "inf" and "nan", so a full parse alone does not prove a usable number.
    return used == v.size() && !v.empty() && std::isfinite(s) ? s : std::nan("");
}

} // namespace

PinpullOptions parsePinpullOptions(const std::vector<std::string>& args) {
    PinpullOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value so that the loop does not read it as an option; a still refers to
        // the option, for the messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " wants a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--level") {
            o.level = static_cast<int>(integer(a, value(), 1));
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint32_t>(integer(a, value(), 0));
        } else if (a == "--frames") {
            o.frames = integer(a, value(), 1);
        } else if (a == "--fixed-step") {
            const std::string& v = value();
            const double s = seconds(v);
            // Written as a negated range because comparisons with NaN are false, so unreadable
            // text is refused here too.
            if (!(s > 0 && s <= 1))
                throw std::invalid_argument("--fixed-step wants seconds above 0, at most 1, not \"" + v + "\"");
            o.fixedStep = s;
        } else if (a == "--battle-end") {
            const std::string& v = value();
            const double s = seconds(v);
            if (!(s >= 0 && s <= 60))
                throw std::invalid_argument("--battle-end wants seconds from 0 to 60, not \"" + v + "\"");
            o.battleEnd = s;
        } else if (a == "--input") {
            o.input = value();
        } else if (a == "--persistent") {
            o.persistentDir = value();
        } else {
            throw std::invalid_argument("unknown argument " + a);
        }
    }
    return o;
}

std::string pinpullUsage() {
    return "zq_pinpull [--level N] [--seed S] [--fixed-step SECONDS] [--frames N] [--input SCRIPT]\n"
           "           [--persistent DIR] [--battle-end SECONDS]\n"
           "Runs the pin-pull mini-game alone, from its menu or straight in level N, frames of a\n"
           "fixed length back to back, and prints its \"pinpull: ...\" lines with their frame numbers.\n"
           "A battle level's battle is the host's: --battle-end stands in for it, locking the pins\n"
           "when it starts (9103) and winning it (9104) SECONDS later; the chest then opened (9105)\n"
           "ends the level.\n";
}

} // namespace zq::app
