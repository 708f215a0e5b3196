/*
 * Cuts a Windows command line into arguments, following its quote and backslash rules.
 * AfterProgramName removes the leading program name, which has simpler quoting, and
 * SplitWindowsCommandLine handles what follows, treating every word alike. The caller's takesPath
 * alters one rule, for a quoted path that ends in a backslash.
 */
#include "WindowsCommandLine.h"

namespace kelvra {
namespace {

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}

}  // namespace

std::u16string_view AfterProgramName(std::u16string_view line) {
    std::size_t at = 0;
    if (!line.empty() && line.front() == u'"') {
        at = line.find(u'"', 1);
        // Without a closing quote the whole line is the name and nothing is left.
        at = at == std::u16string_view::npos ? line.size() : at + 1;
    }
    // Text joined to the closing quote still belongs to the name. The result is a view into `line`
    // and keeps its leading blanks.
    while (at < line.size() && !IsBlank(line[at])) {
        ++at;
    }
    return line.substr(at);
}

std::vector<std::u16string> SplitWindowsCommandLine(std::u16string_view line,
                                                    const TakesPath& takesPath) {
    std::vector<std::u16string> arguments;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        // Checked after skipping blanks, so trailing ones add no empty argument; a pair of quotes
        // does add one.
        if (at >= line.size()) {
            return arguments;
        }
        std::u16string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            if (line[at] == u'\\') {
                std::size_t backslashes = 0;
                while (at < line.size() && line[at] == u'\\') {
                    ++backslashes;
                    ++at;
                }
                // Backslashes not followed by a quote are literal, as in C:\dir.
                if (at >= line.size() || line[at] != u'"') {
                    argument.append(backslashes, u'\\');
                    continue;
                }
                // 2n backslashes and a quote: n backslashes, and the quote
                // opens or closes; 2n + 1: n backslashes and a quote.
                argument.append(backslashes / 2, u'\\');
                // The quote is left unread, for the quote branch to handle on the next turn.
                if (backslashes % 2 == 0) {
                    continue;
                }
                const bool ends = at + 1 >= line.size() || IsBlank(line[at + 1]);
                // By the plain rule the last quote of "C:\my dir\" would be literal and the
                // argument would run on into the next words. When takesPath agrees, it closes
                // instead and the backslash is kept. takesPath sees the earlier arguments and this
                // one without that backslash.
                if (quoted && ends && takesPath(arguments, argument)) {
                    argument += u'\\';
                    quoted = false;
                } else {
                    argument += u'"';
                }
                ++at;
                continue;
            }
            if (line[at] == u'"') {
                // Two quotes inside quotes: one quote, still inside.
                if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
                    argument += u'"';
                    at += 2;
                    continue;
                }
                // Quotes may open or close inside a word: a" b"c is the one argument "a bc". One
                // never closed runs to the end of the line.
                quoted = !quoted;
                ++at;
                continue;
            }
            argument += line[at++];
        }
        arguments.push_back(std::move(argument));
    }
}

}  // namespace kelvra
